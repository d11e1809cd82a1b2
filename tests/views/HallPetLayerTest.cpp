// The pets screen: the cells and fight slots from the opening record, the detail panel and its
// fragment bar, the requests of the cells, slots and level-up button, the story guide, and the
// answers that name a pet without a cell.
#include "tests/views/ViewsTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "views/HallPetLayer.h"

namespace {

using namespace viewtest;

// Feeds the pets screen an opening record and later answers, and checks cells, fight slots, detail
// panel and requests against them. petRecord() gives pets 1 to 4 level 2 and the others level 0,
// puts pet 3 in the first fight slot and focuses pet 1. That keeps a focused, a fighting, an idle
// and a locked pet apart, so one record covers the looks of a cell. Taps are judged by the ids and
// arguments they send; the screen itself moves when an answer names a pet that has a cell.
__L2E_SHOW_HALL_PET petRecord() {
    __L2E_SHOW_HALL_PET r;
    for (int i = 0; i < kPetPlaces; ++i) {
        r.petId[i] = i + 1;
        r.level[i] = i < 4 ? 2 : 0;
        r.icon[i] = "pet" + std::to_string(i + 1) + ".png";
        r.name[i] = "Pet " + std::to_string(i + 1);
    }
    r.fightPet[0] = 3;
    r.pet = 1;
    r.image = "pet1_big.png";
    r.skillName = "Bite";
    // 6 of 12 fragments fill the bar to 50 percent.
    r.fragmentCount = 6;
    r.nextCost = 12;
    r.petLevel = 2;
    r.nextHp = 30;
    r.nextAttack = 4;
    r.nextDefence = 2;
    r.totalHp = 120;
    r.totalAttack = 15;
    r.totalDefence = 9;
    // Index 0 is pet 1, whose tip also shows on the upgrade button because it is focused; index 9
    // is pet 10.
    r.tips = {1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    return r;
}

// Needs the parents visible as well; a node that isn't found counts as hidden.
bool shown(eng::Node* n) { return n != nullptr && n->isVisible() && n->isVisibleInTree(); }

// Cells stand two to a row, so the row is (pet + 1) / 2 in whole numbers: pets 1 and 2 give row 1,
// pet 7 gives 4, pet 10 gives 5.
std::string cellPath(int pet, const std::string& child) {
    return "monster_list/#" + std::to_string((pet + 1) / 2) + "/#" + std::to_string(pet) + "/" + child;
}

class HallPetLayerTest : public ViewsTest {
protected:
    HallPetLayer* open(const __L2E_SHOW_HALL_PET& record = petRecord()) {
        showHall(openHallSnapshot());
        clearSent();
        answer(record);
        settle();
        return layer();
    }
    HallPetLayer* layer() { return findLayer<HallPetLayer>(); }
    std::string title(const std::string& path) {
        auto* b = dynamic_cast<eng::ui::Button*>(node(path));
        return b != nullptr ? b->getTitleText() : "<no button " + path + ">";
    }
    float barPercent() {
        auto* bar = dynamic_cast<eng::ui::LoadingBar*>(node("detail_bg/max_flag_text/bar"));
        // -1 for a missing bar, because 0 is a real value that the tests expect.
        return bar != nullptr ? bar->getPercent() : -1.f;
    }
    bool marked(int pet) {
        eng::Node* icon = node(cellPath(pet, "icon"));
        // The focus marker is the icon's child with tag 1000.
        return icon != nullptr && icon->getChildByTag(1000) != nullptr;
    }
};

TEST_F(HallPetLayerTest, OpeningFillsTheCellsSlotsAndDetail) {
    HallPetLayer* pets = open();
    ASSERT_NE(pets, nullptr);
    ASSERT_NE(lastSent(106), nullptr);
    EXPECT_EQ(lastSent(106)->word(1), 8);
    EXPECT_EQ(pets->getFocusPos(), 1);
    EXPECT_TRUE(marked(1));
    EXPECT_EQ(textAt(cellPath(2, "name_text")), "Pet 2");
    EXPECT_FALSE(shown(node(cellPath(2, "lock"))));
    EXPECT_TRUE(shown(node(cellPath(7, "lock")))) << "a pet of level 0 is locked";
    // Level 2 lights stars up to the second.
    EXPECT_TRUE(shown(node(cellPath(2, "star2"))));
    EXPECT_FALSE(shown(node(cellPath(2, "star3"))));
    // The title depends on the fight slots: pet 3 stands in slot 1 and can rest, pet 2 is free and
    // can go.
    EXPECT_EQ(title(cellPath(3, "fight_button")), views::text("relax"));
    EXPECT_EQ(title(cellPath(2, "fight_button")), views::text("pet_go_fight"));
    EXPECT_TRUE(shown(node("fight_bg/#1/remove_button")));
    EXPECT_FALSE(shown(node("fight_bg/#2/remove_button")));
    EXPECT_TRUE(shown(node(cellPath(10, "sel_button/tip"))));
    EXPECT_TRUE(shown(node("max_flag_text/upgrade_button/tip"))) << "the focused pet can level up";
    EXPECT_EQ(textAt("bg_img/value_bg/hp_text"), "120");
    EXPECT_EQ(textAt("max_flag_text/hp_text"), "30");
    EXPECT_EQ(textAt("max_flag_text/bar/count"), "6/12");
    EXPECT_FLOAT_EQ(barPercent(), 50.f);
    EXPECT_EQ(title("max_flag_text/upgrade_button"), views::text("pet_upstar"));
}

TEST_F(HallPetLayerTest, CellsSlotsAndLevelUpSendTheirRequests) {
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(tapSends(cellPath(1, "sel_button")).empty()) << "the focused pet sends nothing";
    EXPECT_EQ(tapSends(cellPath(4, "sel_button")), std::vector<int>{54});
    EXPECT_EQ(lastSent(54)->word(1), 4);

    struct Case {
        std::string path;
        int id;
        int value;
    };
    // Request 57 carries a slot and 56 carries a pet: pet 3 leaves by slot 1, while pet 2 enters
    // under its own number.
    const Case cases[] = {
        {cellPath(3, "fight_button"), 57, 1},  // a fighting pet leaves its slot
        {cellPath(2, "fight_button"), 56, 2},
        {"fight_bg/#1/remove_button", 57, 1},
    };
    // No answer comes between the taps, so pet 3 is still in slot 1 for the last case.
    for (const Case& c : cases) {
        EXPECT_EQ(tapSends(c.path), std::vector<int>{c.id}) << c.path;
        EXPECT_EQ(lastSent(c.id)->word(1), c.value) << c.path;
    }
    EXPECT_EQ(tapSends("max_flag_text/upgrade_button"), std::vector<int>{55});

    // The answer replaces the whole set of slots. Slot 1 is left empty here, so pet 3 drops out
    // although nothing names it.
    auto slots = __L2E_UPDATE_FIGHT_PET{};
    slots.fightPet[1] = 2;
    slots.icon[1] = "pet2.png";
    answer(slots);
    EXPECT_EQ(title(cellPath(3, "fight_button")), views::text("pet_go_fight"));
    EXPECT_EQ(title(cellPath(2, "fight_button")), views::text("relax"));
    EXPECT_FALSE(shown(node("fight_bg/#1/remove_button")));
    EXPECT_EQ(tapSends(cellPath(2, "fight_button")), std::vector<int>{57});
    // The argument is now 2 because pet 2 sits in the second slot, not because of its number.
    EXPECT_EQ(lastSent(57)->word(1), 2);
}

TEST_F(HallPetLayerTest, TheFragmentBarFollowsTheNextCostAndIsEmptyWithoutOne) {
    struct Case {
        int fragments;
        int cost;
        float percent;
    };
    // 3 / 12 gives 25 and 12 / 12 gives 100. A cost of 0 must give an empty bar and not a
    // division, while the text still reads 5/0.
    const Case cases[] = {{3, 12, 25.f}, {12, 12, 100.f}, {5, 0, 0.f}};
    ASSERT_NE(open(), nullptr);
    for (const Case& c : cases) {
        __L2E_SEL_PET_POS sel;
        sel.pet = 2;
        sel.petLevel = 1;
        sel.fragmentCount = c.fragments;
        sel.nextCost = c.cost;
        answer(sel);
        EXPECT_FLOAT_EQ(barPercent(), c.percent) << c.fragments << "/" << c.cost;
        EXPECT_EQ(textAt("max_flag_text/bar/count"), std::to_string(c.fragments) + "/" + std::to_string(c.cost));
    }
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(1)) << "the marker moved";

    __L2E_SEL_PET_POS top;
    top.pet = 2;
    top.petLevel = 5;
    top.maxLevel = true;
    answer(top);
    EXPECT_EQ(node("detail_bg/max_flag_text"), nullptr) << "hidden at the highest level";
}

TEST_F(HallPetLayerTest, ALevelUpFromNothingKeepsTheMaskAndRefusalsAreToasts) {
    ASSERT_NE(open(), nullptr);
    __L2E_SEL_PET_POS sel;
    sel.pet = 7;
    // At level 0 the button offers to unlock rather than to add a star.
    sel.petLevel = 0;
    sel.nextCost = 10;
    answer(sel);
    EXPECT_TRUE(shown(node("detail_bg/icon/mask_node")));
    EXPECT_EQ(title("max_flag_text/upgrade_button"), views::text("pet_unlock"));
    EXPECT_TRUE(shown(node(cellPath(7, "lock"))));

    __L2E_UPDATE_PET_LEVEL up;
    up.pet = 7;
    // Going from 0 to 1 is the moment the pet is obtained. Lock, star and title change at once,
    // but the mask stays up so that the fade has something to start from; no step runs before the
    // checks.
    up.petLevel = 1;
    up.nextCost = 20;
    up.totalHp = 150;
    answer(up);
    EXPECT_TRUE(shown(node("detail_bg/icon/mask_node"))) << "the just obtained pet keeps its mask for the fade";
    EXPECT_EQ(title("max_flag_text/upgrade_button"), views::text("pet_upstar"));
    EXPECT_FALSE(shown(node(cellPath(7, "lock"))));
    EXPECT_TRUE(shown(node(cellPath(7, "star1"))));
    EXPECT_EQ(textAt("bg_img/value_bg/hp_text"), "150");

    __L2E_UPDATE_PET_LEVEL refused;
    refused.result = 3;
    answer(refused);
    EXPECT_EQ(textAt("tips/Image_1/Text_1"), views::text("pet_uplevel_err3"));
}

TEST_F(HallPetLayerTest, GuidedButtonsSendTheirStepsFirstAndBlockTheOthers) {
    // Each round opens a new screen and guides one of its three buttons, with guide ids 41, 42 and
    // 43.
    for (int button = 1; button <= 3; ++button) {
        ASSERT_NE(open(), nullptr);
        answer(guideStep(8, button, 40 + button));
        const std::string targets[] = {"max_flag_text/upgrade_button", cellPath(1, "fight_button"),
                                       "bg_img/close_button"};
        EXPECT_NE(node(targets[button - 1])->getChildByTag(1000), nullptr) << "finger on button " << button;
        EXPECT_TRUE(tapSends(cellPath(4, "sel_button")).empty()) << "cells wait for the guide";
        // Step 2 targets the fight button of focused pet 1, so the same button in another cell
        // stays blocked.
        EXPECT_TRUE(tapSends(cellPath(2, "fight_button")).empty()) << "another pet's fight button waits";
        EXPECT_TRUE(tapSends("fight_bg/#1/remove_button").empty());
        // The close button sends no request of its own, so its row ends after the guide's two.
        const std::vector<int> expected[] = {{114, 112, 55}, {114, 112, 56}, {114, 112}};
        EXPECT_EQ(tapSends(targets[button - 1]), expected[button - 1]) << "button " << button;
        EXPECT_EQ(sent()[0].word(1), 40 + button);
        EXPECT_EQ(sent()[1].word(1), 8);
        EXPECT_EQ(sent()[1].word(2), button);
        settle();
        // In the third round the close button has already ended the layer, so it may be gone here;
        // the other rounds remove it by hand before the next open().
        if (HallPetLayer* pets = layer()) pets->removeFromParent();
        step();
    }
    ASSERT_NE(open(), nullptr);
    answer(guideStep(8, 4));
    EXPECT_EQ(tapSends(cellPath(4, "sel_button")), std::vector<int>{54}) << "a step without a target blocks nothing";
}

TEST_F(HallPetLayerTest, PetsWithoutACellAreSkipped) {
    auto record = petRecord();
    record.petId[9] = 12;  // no cell for it
    // Pet 11 has no cell either, so the second slot is kept as 0 instead of holding its number.
    record.fightPet[1] = 11;
    HallPetLayer* pets = open(record);
    ASSERT_NE(pets, nullptr);
    EXPECT_FALSE(shown(node("fight_bg/#2/remove_button")));
    EXPECT_EQ(pets->fightPets()[1], 0);

    __L2E_SEL_PET_POS sel;
    sel.pet = 11;
    sel.skillName = "Nothing";
    // The answer is dropped whole: neither the focus nor the skill name may change.
    answer(sel);
    EXPECT_EQ(pets->getFocusPos(), 1);
    EXPECT_EQ(textAt("detail_bg/skill_name"), "Bite");
    __L2E_UPDATE_PET_LEVEL up;
    // 0 names no pet, so the empty skill name of this record must not reach the panel.
    up.pet = 0;
    answer(up);
    EXPECT_EQ(textAt("detail_bg/skill_name"), "Bite");
    EXPECT_TRUE(marked(1));
}

}  // namespace
