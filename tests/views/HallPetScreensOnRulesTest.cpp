// The pets, pet work offer and holy sword screens on the real rules and the sample content: the
// hall's request opens each screen, taps go to the rules, and their answers redraw the screen.
#include "tests/views/ViewsTestSupport.h"

#include "data/Account.h"
#include "data/HolySword.h"
#include "data/Pet.h"
#include "data/PetOffer.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextAtlas.h"
#include "views/HallHolySwordLayer.h"
#include "views/HallPetLayer.h"
#include "views/HallPetOfferLayer.h"

namespace {

using namespace viewtest;

// A null node counts as not shown, so a false result covers both a hidden node and a path that
// finds nothing.
bool shown(eng::Node* n) { return n != nullptr && n->isVisible() && n->isVisibleInTree(); }

// The screens and the checks work on the same rule singletons: a tap changes them through the
// screen, and the test then reads both the singleton and the redrawn nodes.
class HallPetScreensOnRulesTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
        // runs with pets still null.
        ASSERT_NE(showRealHall(), nullptr);
        pets = Singleton<Pet>::instance();
    }
    // The layer is looked up by type only after settle(), once the request has been answered. The
    // result is null if no such layer is open, so callers assert on it first.
    template <class Layer>
    Layer* openScreen(int request) {
        views::sendId(request);
        settle();
        return findLayer<Layer>();
    }
    // A missed tap is recorded with its path but does not end the test. The single step lets the
    // scene process the tap before the next check.
    void tap(const std::string& path) {
        EXPECT_TRUE(tapPath(path)) << path;
        step();
    }
    // Fragments for the pet's next level, then the level-up through the screen.
    void levelUpThroughTheScreen(int pet, const std::string& cellPrefix) {
        // The cost must be read before the level-up, because getNextLevelId() depends on the pet's
        // present level.
        const int cost = pets->levelConfigMap.at(pets->getNextLevelId(pet)).cost_fragment;
        pets->addFragment(pet, cost);
        // The upgrade button's path names no pet, so the cell has to be selected first to make
        // this pet the focused one.
        tap(cellPrefix + "sel_button");
        tap("max_flag_text/upgrade_button");
    }
    // Pending writes are flushed first; otherwise the read could return the content from before
    // the last change.
    std::string saved(const std::string& name) {
        eng::flushPendingWrites();
        return eng::FileUtils::getInstance().getStringFromFile(eng::FileUtils::getInstance().getWritablePath() + name);
    }

    Pet* pets = nullptr;
};

TEST_F(HallPetScreensOnRulesTest, PetsLevelUpAndFight) {
    auto* screen = openScreen<HallPetLayer>(32);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(textAt("monster_list/#1/#2/name_text"), pets->petConfigMap.at(2).name);
    const std::string before = saved("pets.json");
    levelUpThroughTheScreen(2, "monster_list/#1/#2/");
    EXPECT_EQ(screen->getFocusPos(), 2);
    EXPECT_EQ(textAt("detail_bg/skill_name"), pets->petConfigMap.at(2).skill_name);
    // Fatal, because the star, the lock and the fight button below are only worth checking once
    // the pet has reached level 1.
    ASSERT_EQ(pets->petDataMap.at(2).level, 1);
    EXPECT_TRUE(shown(node("monster_list/#1/#2/star1")));
    EXPECT_FALSE(shown(node("monster_list/#1/#2/lock")));
    EXPECT_NE(saved("pets.json"), before);

    tap("monster_list/#1/#2/fight_button");
    EXPECT_EQ(screen->fightPets()[0], 2);
    EXPECT_TRUE(shown(node("fight_bg/#1/remove_button")));
    tap("fight_bg/#1/remove_button");
    // Pet 2 took the first fight slot above; 0 is the value of an empty slot.
    EXPECT_EQ(screen->fightPets()[0], 0);
    tap("bg_img/close_button");
    settle();
    EXPECT_EQ(findLayer<HallPetLayer>(), nullptr);
}

TEST_F(HallPetScreensOnRulesTest, AnOfferIsTakenWithOwnedPets) {
    auto* screen = openScreen<HallPetOfferLayer>(33);
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(lastSent(58), nullptr) << "the countdowns asked for";
    PetOffer* offers = Singleton<PetOffer>::instance();
    // A board offer that needs no relation between its pets.
    int cell = 0;
    // Takes the first slot with a known offer, a type other than 4 and state 0. A cell of 0 means
    // none was found, which the assertion after the loop turns into a failure.
    for (const auto& [slot, board] : offers->getBoardMap()) {
        const auto row = offers->getOfferMap().find(board.offer_id);
        if (row != offers->getOfferMap().end() && row->second.type != 4 && board.state == 0) {
            cell = slot;
            break;
        }
    }
    ASSERT_NE(cell, 0) << "the sample board has an offer without relation";
    // A copy, so the expected values stay the same while the taps below change the offers' state.
    const __PET_OFFER_CONFIG row = offers->getOfferMap().at(offers->getBoardMap().at(cell).offer_id);
    EXPECT_EQ(textAt("board_img/#" + std::to_string(cell) + "/cost_time_text"),
              GameUtils::format(views::text("offer_hours").c_str(), row.cost_time));
    // Pets 1 to pet_count are levelled directly through the rules, so there are exactly as many
    // owned pets as the offer takes. uplevel() returns 0 on success.
    for (int pet = 1; pet <= row.pet_count; ++pet) {
        pets->addFragment(pet, pets->levelConfigMap.at(pets->getNextLevelId(pet)).cost_fragment);
        ASSERT_EQ(pets->uplevel(pet), 0) << pet;
    }
    const std::string workBefore = saved("pet_work_offer.json");
    const std::string cellButton = "board_img/#" + std::to_string(cell) + "/sel_button";
    // The same button has two roles: the first tap opens the pet panel, and the second, with the
    // pets chosen, takes the offer and closes the panel.
    tap(cellButton);
    ASSERT_TRUE(shown(node("bg_img/pet_bg")));
    for (int pet = 1; pet <= row.pet_count; ++pet) tap("pet_bg/#" + std::to_string(pet));
    EXPECT_EQ(screen->chosenPets()[0], 1);
    tap(cellButton);
    EXPECT_FALSE(shown(node("bg_img/pet_bg")));
    EXPECT_TRUE(shown(node("board_img/#" + std::to_string(cell) + "/take_text")));
    EXPECT_EQ(offers->getWorkMap().at(1).offer_id, row.id);
    EXPECT_TRUE(shown(node("work_bg/#1/sel_button")));
    // saved() also flushes the writes, so the reload on the next line reads a file that already
    // holds the taken offer.
    EXPECT_NE(saved("pet_work_offer.json"), workBefore);
    offers->readWorkJson();  // what the file holds
    EXPECT_EQ(offers->getWorkMap().at(1).offer_id, row.id);
    EXPECT_EQ(offers->getWorkMap().at(1).pet_id[0], 1);
}

TEST_F(HallPetScreensOnRulesTest, TheFirstSwordLevelsUp) {
    auto* screen = openScreen<HallHolySwordLayer>(34);
    ASSERT_NE(screen, nullptr);
    HolySword* swords = Singleton<HolySword>::instance();
    auto* cell = dynamic_cast<eng::ui::Button*>(node("list_bg/#2"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getTitleText(), swords->swordConfigMap.at(2).name);
    EXPECT_EQ(screen->selectedSword(), 1);
    tap("list_bg/#2");
    EXPECT_EQ(screen->selectedSword(), 1) << "sword 2 is locked";
    EXPECT_EQ(textAt("tips/Image_1/Text_1"), views::text("holy_sword_err4"));

    // The refused tap left sword 1 selected, so the stones and gold added here pay for its step
    // from level 1 to level 2.
    swords->addStone(1000);
    Singleton<Account>::instance()->changeGold(1'000'000);
    tap("next_level_text/uplevel_button");
    EXPECT_EQ(swords->swordDataMap.at(1).level, 2);
    EXPECT_EQ(dynamic_cast<eng::ui::TextAtlas*>(node("sword_bg/level_atlas"))->getString(), "2");
    // The expected count is read from the rules after the payment, so the check does not depend on
    // what the level costs.
    EXPECT_EQ(textAt("stone/count_text"), std::to_string(swords->getInfo().stone_count));
}

}  // namespace
