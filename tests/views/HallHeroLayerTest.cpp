// The hero screen: what the opening record shows (stats, armature, positions, the selected piece,
// item counts and their colours, red dots), the position marker, the requests of its buttons and
// the story guide on its five targets, the answers that redraw it, its two popups, and one walk on
// the real rules.
#include "tests/views/ViewsTestSupport.h"

#include "data/Account.h"
#include "data/Equip.h"
#include "engine/anim/Armature.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "views/HallHeroLayer.h"
#include "views/ItemSweepLayer.h"
#include "views/ItemWayLayer.h"

namespace {

using namespace viewtest;

// These are plain character pointers, so a path built on one starts with std::string(...), as
// adding two pointers does not compile.
constexpr const char* kLeft = "hero/bg_img/left_bg/armature_bg";
constexpr const char* kRight = "hero/bg_img/right_bg";

// posPath(4, "level_text") ends in "armature_bg/#4/level_text", and an empty child gives the
// position's own node. Positions count from 1 while the record's arrays count from 0.
std::string posPath(int pos, const std::string& child = "") {
    return std::string(kLeft) + "/#" + std::to_string(pos) + (child.empty() ? "" : "/" + child);
}
// Slots count from 1 like the positions: itemPath(2) is the node fed by itemIcon[1].
std::string itemPath(int slot, const std::string& child = "") {
    return std::string(kRight) + "/upgrade_bg/#" + std::to_string(slot) + (child.empty() ? "" : "/" + child);
}
// Both buttons sit below a text node, so hiding "uplevel_text" takes the level-up button and its
// red dot out of sight too.
const std::string kUplevel = std::string(kRight) + "/uplevel_text/uplevel_button";
const std::string kUpgrade = std::string(kRight) + "/upgrade_bg/tip_text/upgrade_button";
const std::string kClose = "hero/bg_img/close_button";

// The values are chosen so that each rule gives a distinct result: 30 of 120 is a bar of 25
// percent, 250000 gold is 25 units of ten thousand, and the selected position 2 has one star.
__L2E_SHOW_HALL_HERO heroRecord() {
    __L2E_SHOW_HALL_HERO r;
    r.playerLevel = 12;
    r.expProgress = 30;
    r.expSpan = 120;
    r.force = 1500;
    r.armature = "hero_knight";
    r.playerHp = 900;
    r.playerAttack = 80;
    r.playerDefence = 60;
    r.playerCrit = 7;
    r.playerDeCrit = 3;
    r.gold = 250000;
    // i % 4 covers every star count from 0 to 3: positions 1 to 6 get 0, 1, 2, 3, 0 and 1 stars.
    for (int i = 0; i < kEquipPositions; ++i) {
        r.equipId[i] = i + 1;
        r.pieceIcon[i] = GameUtils::format("equip%d.png", i + 1);
        r.pieceLevel[i] = i + 1;
        r.pieceStar[i] = i % 4;
    }
    r.pos = 2;
    r.level = 2;
    r.icon = "equip2.png";
    r.name = "Iron helm";
    r.star = 1;
    r.hp = 120;
    r.nextHp = 12;
    r.attack = 0;
    r.nextAttack = 0;
    r.defence = 30;
    r.nextDefence = 3;
    r.cost = 400;
    r.itemIcon[0] = "item1.png";
    r.itemIcon[1] = "item2.png";
    // Slot 1 is short, with 1 of 3, and slot 2 has exactly enough, 2 of 2, which gives one count
    // of each colour. The other slots get no icon.
    r.itemNeeded[0] = 3;
    r.itemOwned[0] = 1;
    r.itemNeeded[1] = 2;
    r.itemOwned[1] = 2;
    // Entry 0 belongs to position 1. Position 2 has no dot of its own here but has a level-up tip,
    // which shows that the lists are read independently.
    r.anyTips = {true, false, true, false, false, false};
    r.uplevelTips = {false, true, false, false, false, false};
    r.starTips = {false, false, false, false, false, false};
    return r;
}

bool shown(eng::Node* n) { return n != nullptr && n->isVisibleInTree(); }

// The replacement text cannot equal an expected number, so a missing node fails the comparison and
// does not crash.
std::string atlasText(eng::Node* n) {
    auto* t = dynamic_cast<eng::ui::TextAtlas*>(n);
    return t != nullptr ? t->getString() : "<no atlas>";
}

// The odd colour returned for a missing text matches neither the red nor the green that the tests
// expect.
eng::Color4B colourOf(eng::Node* n) {
    auto* t = dynamic_cast<eng::ui::Text*>(n);
    return t != nullptr ? t->getTextColor() : eng::Color4B{1, 2, 3, 4};
}

class HallHeroLayerTest : public ViewsTest {
protected:
    // The sent messages are cleared after opening, so lastSent() in the tests finds what their own
    // taps caused. The opening test needs message 106 and therefore does not use this helper.
    HallHeroLayer* open(const __L2E_SHOW_HALL_HERO& record = heroRecord()) {
        showHall(openHallSnapshot());
        answer(record);
        settle();
        clearSent();
        return findLayer<HallHeroLayer>();
    }
};

TEST_F(HallHeroLayerTest, OpeningShowsTheHeroThePositionsAndTheSelectedPiece) {
    HallScene::autoPopLayerId = 6;
    showHall(openHallSnapshot());
    // The value is set again after the hall is up, so it is certainly 6 when the record arrives.
    // The 0 found below can then be credited to the opening.
    HallScene::autoPopLayerId = 6;
    answer(heroRecord());
    settle();
    HallHeroLayer* hero = findLayer<HallHeroLayer>();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(lastSent(106), nullptr);
    EXPECT_EQ(lastSent(106)->word(1), 6);
    EXPECT_EQ(HallScene::autoPopLayerId, 0);
    EXPECT_EQ(countEffect("open.mp3"), 1u);
    EXPECT_EQ(hero->getFocusPos(), 2);

    EXPECT_EQ(textAt("hero/bg_img/left_bg/force_text"), "1500");
    EXPECT_EQ(textAt("hero/bg_img/left_bg/value_bg/hp_bg/value_text"), "900");
    EXPECT_EQ(textAt("hero/bg_img/left_bg/value_bg/decrit_bg/value_text"), "3");
    // 250000 is shown as 25 in the "price_wan" text, while the 99000 of a later test keeps all its
    // digits.
    EXPECT_EQ(textAt(std::string(kRight) + "/gold_bg/gold/count_text"),
              GameUtils::format(views::text("price_wan").c_str(), 25));
    auto* bar = dynamic_cast<eng::ui::LoadingBar*>(node(std::string(kLeft) + "/exp_bg/exp_bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 25.f);

    eng::Node* platform = node(std::string(kLeft) + "/platform_img");
    ASSERT_NE(platform, nullptr);
    // Exactly one child is required, which makes getChildren()[0] below the armature and nothing
    // else.
    ASSERT_EQ(platform->getChildrenCount(), 1u);
    auto* armature = dynamic_cast<eng::Armature*>(platform->getChildren()[0]);
    ASSERT_NE(armature, nullptr) << "the job's armature stands on the platform";
    EXPECT_FLOAT_EQ(armature->getScale(), 0.7f);
    EXPECT_EQ(armature->getLocalZOrder(), 10);

    // Positions: level, stars up to the piece's star, the marker on the selected one only.
    EXPECT_EQ(textAt(posPath(4, "level_text")), "4");
    // Position 4 has three stars and position 1 none, so one loop covers both ends of the range.
    for (int j = 1; j <= 3; ++j) {
        EXPECT_TRUE(shown(node(posPath(4, "star" + std::to_string(j))))) << j;
        EXPECT_FALSE(shown(node(posPath(1, "star" + std::to_string(j))))) << j;
    }
    EXPECT_TRUE(shown(node(posPath(2, "star1"))));
    EXPECT_FALSE(shown(node(posPath(2, "star2"))));
    // The marker is a child with tag 100. The check is on its existence and not its visibility, so
    // the five other positions must not even hold a hidden one.
    for (int pos = 1; pos <= 6; ++pos) EXPECT_EQ(node(posPath(pos, "#100")) != nullptr, pos == 2) << pos;

    // The piece, its panels, the item counts in their colours, empty slots hidden.
    EXPECT_EQ(textAt(std::string(kRight) + "/name_text"), "Iron helm");
    EXPECT_EQ(textAt(std::string(kRight) + "/uplevel_text/cost_gold/count_text"), "400");
    // The plus text shows nextHp, 12, which is the gain and not the new total of 132.
    EXPECT_EQ(textAt(std::string(kRight) + "/uplevel_text/plus_hp_text"), "12");
    // The count reads owned/needed. Too few is red, and an exact match, as in slot 2, is already
    // green.
    EXPECT_EQ(textAt(itemPath(1, "count_text")), "1/3");
    EXPECT_EQ(colourOf(node(itemPath(1, "count_text"))), eng::Color4B::RED);
    EXPECT_EQ(textAt(itemPath(2, "count_text")), "2/2");
    EXPECT_EQ(colourOf(node(itemPath(2, "count_text"))), (eng::Color4B{0, 223, 40, 255}));
    // The record names no icon for these slots, and the path lookup then finds no node at all.
    for (int slot = 3; slot <= 6; ++slot) EXPECT_EQ(node(itemPath(slot)), nullptr) << slot;

    // Red dots: each position's own flag, the two buttons' flags of the focused position.
    EXPECT_TRUE(shown(node(posPath(1, "sel_button/tip"))));
    EXPECT_FALSE(shown(node(posPath(2, "sel_button/tip"))));
    EXPECT_TRUE(shown(node(kUplevel + "/tip")));
    EXPECT_FALSE(shown(node(kUpgrade + "/tip")));
}

TEST_F(HallHeroLayerTest, TheExpBarIsAPercentOfTheSpanAndEmptyForASpanOf0) {
    ASSERT_NE(open(), nullptr);
    struct Case {
        int progress, span;
        float percent;
    };
    // The percent is progress * 100 / span, so 30 of 120 gives 25. A span of 0 would divide by
    // zero, so it has to give an empty bar, even with a progress of 7.
    const Case cases[] = {{30, 120, 25.f}, {100, 100, 100.f}, {0, 50, 0.f}, {7, 0, 0.f}, {0, 0, 0.f}};
    for (const Case& c : cases) {
        __L2E_UPDATE_EXP exp;
        exp.expProgress = c.progress;
        exp.expSpan = c.span;
        exp.level = 13;
        exp.force = 1600;
        exp.crit = 9;
        answer(exp);
        auto* bar = dynamic_cast<eng::ui::LoadingBar*>(node(std::string(kLeft) + "/exp_bg/exp_bar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.percent) << c.progress << "/" << c.span;
    }
    // Every update in the loop carried the same level, force and crit, so one look after it is
    // enough. They differ from the opening record's 12, 1500 and 7.
    EXPECT_EQ(atlasText(node(std::string(kLeft) + "/level_atlas")), "13");
    EXPECT_EQ(textAt("hero/bg_img/left_bg/force_text"), "1600");
    EXPECT_EQ(textAt("hero/bg_img/left_bg/value_bg/crit_bg/value_text"), "9");
}

TEST_F(HallHeroLayerTest, APositionTapMovesTheMarkerAndAsksForItsDetailUnlessItIsFocused) {
    HallHeroLayer* hero = open();
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(tapSends(posPath(2, "sel_button")).empty()) << "the focused position sends nothing";
    // A tap on the focused position must not toggle the marker away.
    EXPECT_NE(node(posPath(2, "#100")), nullptr) << "and keeps its marker";

    EXPECT_EQ(tapSends(posPath(5, "sel_button")), std::vector<int>{47});
    EXPECT_EQ(lastSent(47)->word(1), 5);
    // No answer has been given yet, so the focus comes from the tap itself. The detail that
    // follows is then drawn for position 5.
    EXPECT_EQ(hero->getFocusPos(), 5) << "the tap moves the focus before any answer";
    EXPECT_EQ(node(posPath(2, "#100")), nullptr);
    EXPECT_NE(node(posPath(5, "#100")), nullptr);

    // The answer redraws the detail; the tips follow the focused position.
    __L2E_SEL_EQUIP_POS detail;
    detail.pos = 5;
    detail.level = 5;
    detail.icon = "equip5.png";
    detail.name = "Ring";
    detail.maxLevel = true;
    detail.itemIcon[0] = "item9.png";
    detail.itemNeeded[0] = 1;
    detail.itemOwned[0] = 4;
    // Entry 1 is position 2 and entry 4 is position 5. With the focus on 5, the upgrade button
    // gets its dot from starTips and the level-up tip of position 2 does not count.
    detail.uplevelTips = {false, true, false, false, false, false};
    detail.starTips = {false, false, false, false, true, false};
    answer(detail);
    EXPECT_EQ(textAt(std::string(kRight) + "/name_text"), "Ring");
    EXPECT_EQ(textAt(std::string(kRight) + "/icon_img/level_text"), "5");
    EXPECT_FALSE(shown(node(std::string(kRight) + "/uplevel_text"))) << "at the highest level";
    // The owned number is not cut down to the needed one: 4 of 1 stays "4/1".
    EXPECT_EQ(textAt(itemPath(1, "count_text")), "4/1");
    // Slot 2 held an item in the opening record. This answer names no icon for it, so the old item
    // has to go.
    EXPECT_EQ(node(itemPath(2)), nullptr);
    EXPECT_TRUE(shown(node(kUpgrade + "/tip")));
    EXPECT_EQ(hero->getFocusPos(), 5);
}

TEST_F(HallHeroLayerTest, ButtonsSendTheirRequestsWithTheClickSound) {
    ASSERT_NE(open(), nullptr);
    // Counting from here leaves out any click made while opening, so the three taps must add
    // exactly three.
    const std::size_t clicks = countEffect("click.mp3");
    EXPECT_EQ(tapSends(kUplevel), std::vector<int>{48});
    EXPECT_EQ(tapSends(kUpgrade), std::vector<int>{49});
    EXPECT_EQ(tapSends(itemPath(2)), std::vector<int>{50});
    // The item request carries the slot as the path counts it, from 1.
    EXPECT_EQ(lastSent(50)->word(1), 2);
    EXPECT_EQ(countEffect("click.mp3"), clicks + 3);

    // Closing sends no request and has its own sound, which is why it comes after the click count.
    EXPECT_TRUE(tapSends(kClose).empty());
    settle();
    EXPECT_EQ(findLayer<HallHeroLayer>(), nullptr);
    EXPECT_EQ(countEffect("close.mp3"), 1u);
}

TEST_F(HallHeroLayerTest, AGuideStepBlocksTheOtherButtonsUntilItsTargetIsTapped) {
    struct Case {
        int button;
        std::string target;    // where the finger goes
        std::string tap;       // the tap that follows it
        std::vector<int> own;  // the tap's own request after 114 and 112
    };
    // Any position's button follows a guide on the focused position: the tap then goes on as
    // usual (position 4 is not the focused one, so it is asked for).
    const Case cases[] = {{1, posPath(2), posPath(4, "sel_button"), {47}},
                          {2, kUplevel, kUplevel, {48}},
                          {3, kClose, kClose, {}},
                          {4, kUpgrade, kUpgrade, {49}},
                          {5, itemPath(1), itemPath(1), {50}}};
    for (const Case& c : cases) {
        // Each case opens a fresh screen, as the case before has used up its guide step and may
        // have closed the screen.
        HallHeroLayer* hero = open();
        ASSERT_NE(hero, nullptr);
        // The mission differs in each case, for example 43 for button 3, so a number left over
        // from an earlier case would be noticed.
        answer(guideStep(6, c.button, 40 + c.button));
        eng::Node* target = node(c.target);
        ASSERT_NE(target, nullptr) << c.button;
        EXPECT_NE(target->getChildByTag(1000), nullptr) << "finger on the target of button " << c.button;
        EXPECT_EQ(hero->getPlotButtonId(), c.button);

        // Every other guidable button is dead meanwhile.
        for (const std::string& other : {posPath(4, "sel_button"), kUplevel, kUpgrade, itemPath(1), itemPath(2)}) {
            // The guided tap has to work, so it is left out here. For button 3 nothing is skipped,
            // since the close button is not in the list. For button 5 slot 2 is still checked: the
            // guide frees slot 1 alone.
            if (other == c.tap) continue;
            EXPECT_TRUE(tapSends(other).empty()) << "button " << c.button << ", tap on " << other;
        }
        // The order matters: 114 with the mission, then 112 with the layer and the button, then
        // the button's own request. Slot 1 gives 114, 112, 50, and the close button just 114, 112.
        std::vector<int> expected = {114, 112};
        expected.insert(expected.end(), c.own.begin(), c.own.end());
        EXPECT_EQ(tapSends(c.tap), expected) << c.button;
        EXPECT_EQ(lastSent(114)->word(1), 40 + c.button);
        EXPECT_EQ(lastSent(112)->word(1), 6);
        EXPECT_EQ(lastSent(112)->word(2), c.button);
        EXPECT_EQ(hero->getPlotButtonId(), 0);
        settle();
        // The close button's case removes the screen and its target with it, so the target pointer
        // may be read only while the layer is still found.
        if (HallHeroLayer* left = findLayer<HallHeroLayer>()) {
            EXPECT_EQ(target->getChildByTag(1000), nullptr) << "the finger goes with the tap";
            // The old screen is taken away so that findLayer in the next round cannot return it in
            // place of the new one.
            left->removeFromParent();
        }
        step();
    }
}

TEST_F(HallHeroLayerTest, GuideStepsWithoutATargetHereAreIgnored) {
    HallHeroLayer* hero = open();
    ASSERT_NE(hero, nullptr);
    // Buttons 0 and 6 lie just outside the valid 1 to 5, and layers 7 and 8 are not this screen's
    // 6. The loop variable hides the fixture's step() inside the body.
    for (const __L2E_START_PLOT& step : {guideStep(6, 0), guideStep(6, 6), guideStep(7, 2), guideStep(8, 2)}) {
        answer(step);
        EXPECT_EQ(hero->getPlotButtonId(), 0);
    }
    EXPECT_EQ(node(kUplevel + "/#1000"), nullptr);
    EXPECT_EQ(tapSends(kUplevel), std::vector<int>{48}) << "nothing is blocked";
}

TEST_F(HallHeroLayerTest, AnswersRedrawTheScreenAndRefusalsAreToasts) {
    ASSERT_NE(open(), nullptr);
    // The result stays at its default, which the screen takes as success.
    __L2E_UPDATE_EQUIP_LEVEL up;
    up.pos = 2;
    up.level = 12;
    up.hp = 240;
    up.maxLevel = true;
    up.force = 1700;
    up.playerHp = 1020;
    answer(up);
    EXPECT_EQ(textAt(std::string(kRight) + "/icon_img/level_text"), "12");
    EXPECT_EQ(textAt(std::string(kRight) + "/hp_text"), "240");
    EXPECT_EQ(textAt(posPath(2, "level_text")), "12");
    EXPECT_FALSE(shown(node(std::string(kRight) + "/uplevel_text"))) << "the highest level hides the panel";
    EXPECT_EQ(textAt("hero/bg_img/left_bg/force_text"), "1700");
    EXPECT_EQ(textAt("hero/bg_img/left_bg/value_bg/hp_bg/value_text"), "1020");

    // A position naming no image is skipped; the rest still draws.
    up.pos = 9;
    up.level = 13;
    answer(up);
    // The panel on the right does not depend on the position, so it moves from 12 to 13 even
    // though position 9 has no node.
    EXPECT_EQ(textAt(std::string(kRight) + "/icon_img/level_text"), "13");

    __L2E_UPDATE_EQUIP_STAR star;
    star.pos = 3;
    star.icon = "equip7.png";
    star.name = "Steel helm";
    // Position 3 opened with two stars, so a hidden first star proves that the answer redrew it.
    star.star = 0;
    star.itemIcon[0] = "item4.png";
    star.itemNeeded[0] = 5;
    star.itemOwned[0] = 0;
    answer(star);
    EXPECT_EQ(textAt(std::string(kRight) + "/name_text"), "Steel helm");
    EXPECT_FALSE(shown(node(posPath(3, "star1"))));
    EXPECT_EQ(textAt(itemPath(1, "count_text")), "0/5");
    EXPECT_EQ(node(itemPath(2)), nullptr) << "a slot without an item is hidden";

    // Items arrived: the slot's count turns green; a refusal changes nothing.
    answer(__L2E_UPDATE_ITEM_COUNT{.id = 60, .result = 0, .slot = 1, .owned = 5, .needed = 5, .diamond = 3});
    // The count was 0/5 in red before. Slot 1 now reaches the needed 5, which is enough for green.
    EXPECT_EQ(textAt(itemPath(1, "count_text")), "5/5");
    EXPECT_EQ(colourOf(node(itemPath(1, "count_text"))), (eng::Color4B{0, 223, 40, 255}));
    // This refusal and the next answer, for slot 7 of 6, both carry a needed count of 9. Had
    // either been drawn in slot 1, its text would end in "/9".
    answer(__L2E_UPDATE_ITEM_COUNT{.id = 60, .result = 1, .slot = 1, .owned = 0, .needed = 9, .diamond = 0});
    answer(__L2E_UPDATE_ITEM_COUNT{.id = 60, .result = 0, .slot = 7, .owned = 1, .needed = 9, .diamond = 0});
    EXPECT_EQ(textAt(itemPath(1, "count_text")), "5/5");

    // None of the answers so far may have raised a toast, so the next one found belongs to the
    // refusal.
    EXPECT_EQ(node("tips"), nullptr);
    // The result number picks the text: 3 here gives "equip_uplevel_err3", and 2 for the star
    // answer gives "equip_upgrade_err2".
    answer(__L2E_UPDATE_EQUIP_LEVEL{.id = 58, .result = 3});
    EXPECT_EQ(textAt("tips/Image_1/Text_1"), views::text("equip_uplevel_err3"));
    EXPECT_EQ(textAt(std::string(kRight) + "/icon_img/level_text"), "13") << "a refusal changes nothing";
    // The long wait gives the first toast time to leave, because the second is read from the same
    // path.
    settle(200);
    __L2E_UPDATE_EQUIP_STAR refused;
    refused.result = 2;
    answer(refused);
    EXPECT_EQ(textAt("tips/Image_1/Text_1"), views::text("equip_upgrade_err2"));
    // The refused record has no name set, so the old name proves that nothing of it was drawn.
    EXPECT_EQ(textAt(std::string(kRight) + "/name_text"), "Steel helm");

    answer(__L2E_UPDATE_GOLD{.id = 113, .gold = 99000});
    EXPECT_EQ(textAt(std::string(kRight) + "/gold_bg/gold/count_text"), "99000");
}

TEST_F(HallHeroLayerTest, RedDotsFollowTheTipListsAndShortListsChangeNothing) {
    ASSERT_NE(open(), nullptr);
    __L2E_UPDATE_EQUIP_TIP tips;
    // Entries 1 and 5 are positions 2 and 6. Position 1 had a dot when the screen opened, so this
    // answer must also switch dots off.
    tips.anyTips = {false, true, false, false, false, true};
    tips.uplevelTips = {false, false, false, false, false, false};
    tips.starTips = {false, true, false, false, false, false};
    answer(tips);
    EXPECT_FALSE(shown(node(posPath(1, "sel_button/tip"))));
    EXPECT_TRUE(shown(node(posPath(2, "sel_button/tip"))));
    EXPECT_TRUE(shown(node(posPath(6, "sel_button/tip"))));
    // The focus is still on position 2, whose level-up tip has gone and whose star tip is new, so
    // the two buttons swap their dots.
    EXPECT_FALSE(shown(node(kUplevel + "/tip")));
    EXPECT_TRUE(shown(node(kUpgrade + "/tip")));

    // Each list has one entry at most, so position 1 alone can change. The focused position 2 has
    // no entry in starTips, and the upgrade button keeps its dot instead of losing it.
    answer(__L2E_UPDATE_EQUIP_TIP{.id = 64, .anyTips = {true}, .uplevelTips = {}, .starTips = {true}});
    EXPECT_TRUE(shown(node(posPath(1, "sel_button/tip"))));
    EXPECT_TRUE(shown(node(posPath(2, "sel_button/tip")))) << "positions past the list keep their dots";
    EXPECT_TRUE(shown(node(kUpgrade + "/tip")));
}

TEST_F(HallHeroLayerTest, TheItemWayAndSweepOpenAsChildrenOfTheHeroScreen) {
    HallHeroLayer* hero = open();
    ASSERT_NE(hero, nullptr);
    answer(__L2E_SHOW_ITEM_WAY{.id = 61, .slot = 1, .count = 2, .price = 10, .diamond = 50});
    auto* way = findLayer<ItemWayLayer>();
    ASSERT_NE(way, nullptr);
    // The parent matters because removing the hero screen has to take its popups along, as the end
    // of the test checks.
    EXPECT_EQ(way->getParent(), hero);
    __L2E_SHOW_ITEM_SWEEP sweep;
    sweep.slot = 1;
    sweep.icon = "item1.png";
    answer(sweep);
    auto* popup = findLayer<ItemSweepLayer>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), hero);
    hero->removeFromParent();
    step();
    EXPECT_EQ(findLayer<ItemWayLayer>(), nullptr) << "the popups die with the hero screen";
}

TEST_F(HallHeroLayerTest, OnTheRealRulesAPositionAndALevelUpRedrawTheScreen) {
    ASSERT_NE(showRealHall(), nullptr);
    Equip* equip = Singleton<Equip>::instance();
    views::sendId(31);
    settle();
    HallHeroLayer* hero = findLayer<HallHeroLayer>();
    ASSERT_NE(hero, nullptr) << "E2L 31 opens the screen through the hall's table";
    EXPECT_EQ(hero->getFocusPos(), 1);
    // The piece worn at position 3 leads to its row in the equipment table, so the expected name
    // follows the content and is not written into the test.
    const auto& row = equip->equipConfigMap.at(equip->wearDataMap.at(3).equip_id);
    ASSERT_TRUE(tapPath(posPath(3, "sel_button")));
    step();
    EXPECT_EQ(textAt(std::string(kRight) + "/name_text"), row.name);

    // A hero above the piece's level with gold to spare: the level-up goes through.
    Account* account = Singleton<Account>::instance();
    // Adding the difference between the threshold and the present exp lands exactly on the
    // threshold, whatever the new game starts with.
    account->addExp(account->uplevelConfigMap.at(4).exp_thres - account->getData().exp);
    account->changeGold(100000);
    // The level is copied before the tap, since the level-up changes the entry in the map.
    const int level = equip->wearDataMap.at(3).level;
    ASSERT_TRUE(tapPath(kUplevel));
    step();
    // The rules' own data is asserted first. If the level-up was refused, the test stops here and
    // does not blame the drawing.
    ASSERT_EQ(equip->wearDataMap.at(3).level, level + 1);
    EXPECT_EQ(textAt(posPath(3, "level_text")), std::to_string(level + 1));
    EXPECT_EQ(textAt(std::string(kRight) + "/icon_img/level_text"), std::to_string(level + 1));
    EXPECT_EQ(textAt("hero/bg_img/left_bg/force_text"), std::to_string(account->getForce()));
    // moneyText formats the expected sum just as large amounts are shown on the screen, so the
    // check works for short and for shortened numbers.
    EXPECT_EQ(textAt(std::string(kRight) + "/gold_bg/gold/count_text"), views::moneyText(account->getData().gold));
    // A log line with both parts would mean that the screen asked the hero layout for a widget it
    // does not have. Either part alone is accepted.
    for (const std::string& line : logLines())
        EXPECT_FALSE(line.find("csb/hero/") != std::string::npos && line.find("no widget") != std::string::npos) << line;
}

}  // namespace
