// The holy sword screen: the cells' looks and marks, the selected sword's block, the gold rule,
// the answers that redraw it, the requests and the story guide.
#include "tests/views/ViewsTestSupport.h"

#include "engine/ui/Button.h"
#include "views/HallHolySwordLayer.h"

namespace {

using namespace viewtest;

// Plays the holy sword screen through records and taps. open() shows the hall, clears the sent
// list and answers with swordRecord(); each test then answers further records or taps widgets, and
// reads back texts, marks and sent ids. The screen changes on answers, so a tap is checked by its
// request and the redraw by the record that follows. swordRecord() keeps swords 1 and 2 unlocked,
// lets 1 fight and selects 2, so that the fight mark and the selected look fall on different
// cells.
__L2E_SHOW_HOLY_SWORD swordRecord() {
    __L2E_SHOW_HOLY_SWORD r;
    for (int i = 0; i < kHolySwords; ++i) {
        r.name[i] = "Sword " + std::to_string(i + 1);
        r.locked[i] = i >= 2;
    }
    r.fightSword = 1;
    r.selected = 2;
    r.image = "sword2.png";
    r.level = 3;
    r.lockLevel = 5;
    r.totalHp = 300;
    r.totalAttack = 40;
    r.totalDefence = 20;
    r.gold = 100000;
    r.stoneCount = 7;
    r.nextHp = 10;
    r.nextAttack = 2;
    r.nextDefence = 1;
    r.nextGold = 500;
    r.nextStone = 3;
    r.tip = 2;
    return r;
}

// A node that isn't found counts as not shown, so an EXPECT_FALSE on it also holds when the path
// finds nothing.
bool shown(eng::Node* n) { return n != nullptr && n->isVisible() && n->isVisibleInTree(); }

class HallHolySwordLayerTest : public ViewsTest {
protected:
    HallHolySwordLayer* open(const __L2E_SHOW_HOLY_SWORD& record = swordRecord()) {
        showHall(openHallSnapshot());
        // Showing the hall comes first, so lastSent() later sees just what this screen sent.
        clearSent();
        answer(record);
        settle();
        return layer();
    }
    HallHolySwordLayer* layer() { return findLayer<HallHolySwordLayer>(); }
    // Width and normal image of a sword cell.
    std::pair<float, std::string> look(int sword) {
        auto* b = dynamic_cast<eng::ui::Button*>(node("list_bg/#" + std::to_string(sword)));
        // A missing cell gives a pair equal to neither kSelected nor kPlain, so the comparison
        // fails instead of reading through null.
        if (b == nullptr) return {0.f, "<no cell>"};
        return {b->getContentSize().width, b->getNormalTexturePath()};
    }
};

const std::pair<float, std::string> kSelected{180.f, "ui/common/guanqia_1.png"};
const std::pair<float, std::string> kPlain{160.f, "ui/common/guanqia.png"};

TEST_F(HallHolySwordLayerTest, OpeningShowsTheCellsAndTheSelectedSword) {
    HallHolySwordLayer* swords = open();
    ASSERT_NE(swords, nullptr);
    ASSERT_NE(lastSent(106), nullptr);
    // Word 0 of a request is its id, so word 1 is the first argument, here the layer's number, the
    // same 11 the guide steps use.
    EXPECT_EQ(lastSent(106)->word(1), 11);
    EXPECT_EQ(look(2), kSelected);
    EXPECT_EQ(look(1), kPlain);
    auto* cell = dynamic_cast<eng::ui::Button*>(node("list_bg/#4"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getTitleText(), "Sword 4");
    // locked[i] is i >= 2: sword 4 has index 3 and is locked, sword 2 has index 1 and is not.
    EXPECT_TRUE(shown(node("list_bg/#4/lock_flag")));
    EXPECT_FALSE(shown(node("list_bg/#2/lock_flag")));
    EXPECT_TRUE(shown(node("list_bg/#1/fight_flag")));
    EXPECT_FALSE(shown(node("list_bg/#2/fight_flag")));
    EXPECT_TRUE(shown(node("list_bg/#2/tip")));
    EXPECT_TRUE(shown(node("uplevel_button/tip")));
    EXPECT_EQ(textAt("gold/count_text"), "100000");
    EXPECT_EQ(textAt("stone/count_text"), "7");
    EXPECT_EQ(textAt("value_bg/hp_text"), "300");
    EXPECT_EQ(textAt("next_level_text/cost_gold_text"), "500");
    // The line stands while level 3 is below the lock level 5.
    EXPECT_EQ(textAt("sword_bg/uplevel_text"), GameUtils::format(views::text("holy_sword_lock").c_str(), 5));

    // 100000 is still written in full; one more switches to the short form, 100001 / 10000 = 10
    // with the rest dropped.
    answer(__L2E_UPDATE_GOLD{.id = 113, .gold = 100001});
    EXPECT_EQ(textAt("gold/count_text"), GameUtils::format(views::text("price_wan").c_str(), 10));
}

TEST_F(HallHolySwordLayerTest, SelectingMovesTheLookAndRefusalsKeepIt) {
    HallHolySwordLayer* swords = open();
    ASSERT_NE(swords, nullptr);
    EXPECT_EQ(tapSends("list_bg/#1"), std::vector<int>{66});
    EXPECT_EQ(lastSent(66)->word(1), 1);
    __L2E_UPDATE_SWORD sel;
    // The totals are left unset on purpose: this answer must not overwrite the 300 from the
    // opening record.
    sel.sword = 1;
    sel.level = 6;
    sel.lockLevel = 5;
    sel.maxLevel = true;
    sel.tip = 2;
    answer(sel);
    EXPECT_EQ(look(1), kSelected);
    EXPECT_EQ(look(2), kPlain);
    EXPECT_EQ(swords->selectedSword(), 1);
    EXPECT_EQ(node("sword_bg/uplevel_text"), nullptr) << "past its lock level";
    EXPECT_EQ(node("value_bg/next_level_text"), nullptr) << "at the highest level";
    EXPECT_EQ(textAt("value_bg/hp_text"), "300") << "totals stay";

    __L2E_UPDATE_SWORD locked;
    // A refusal carries no usable sword, so the selection has to stay where the accepted answer
    // put it.
    locked.result = 1;
    answer(locked);
    EXPECT_EQ(textAt("tips/Image_1/Text_1"), views::text("holy_sword_err4"));
    EXPECT_EQ(look(1), kSelected);

    // The other fields are still those of the accepted answer, so the number alone makes the
    // screen ignore it.
    sel.sword = 9;  // no such cell
    answer(sel);
    EXPECT_EQ(swords->selectedSword(), 1);
    EXPECT_EQ(look(1), kSelected);
}

TEST_F(HallHolySwordLayerTest, FightAndLevelUpAnswersRedrawTheMarks) {
    HallHolySwordLayer* swords = open();
    ASSERT_NE(swords, nullptr);
    EXPECT_EQ(tapSends("value_bg/fight_button"), std::vector<int>{67});
    answer(__L2E_UPDATE_FIGHT_SWORD{.id = 80, .result = 0, .sword = 2});
    EXPECT_FALSE(shown(node("list_bg/#1/fight_flag")));
    EXPECT_TRUE(shown(node("list_bg/#2/fight_flag")));

    // Counted before the tap, because earlier taps in this test may have clicked too.
    const std::size_t clicks = countEffect("click.mp3");
    EXPECT_EQ(tapSends("next_level_text/uplevel_button"), std::vector<int>{68});
    EXPECT_EQ(countEffect("click.mp3"), clicks + 1);
    __L2E_UPDATE_SWORD_LEVEL up;
    for (int i = 0; i < kHolySwords; ++i) up.locked[i] = i >= 3;  // sword 3 unlocked
    // Level equal to the lock level already counts as reached: 5 of 5 removes the line that 3 of 5
    // showed.
    up.level = 5;
    up.lockLevel = 5;
    up.stoneCount = 4;
    up.totalHp = 310;
    up.nextHp = 12;
    up.tip = 0;
    answer(up);
    EXPECT_FALSE(shown(node("list_bg/#3/lock_flag")));
    EXPECT_TRUE(shown(node("list_bg/#4/lock_flag")));
    EXPECT_FALSE(shown(node("uplevel_button/tip")));
    EXPECT_EQ(textAt("stone/count_text"), "4");
    EXPECT_EQ(textAt("value_bg/hp_text"), "310");
    EXPECT_EQ(textAt("next_level_text/plus_hp_text"), "12");
    EXPECT_EQ(node("sword_bg/uplevel_text"), nullptr);

    __L2E_UPDATE_SWORD_LEVEL refused;
    // Result 5 maps to err5 here, while result 1 of a selection maps to err4, so the key number
    // can't be taken from the result.
    refused.result = 5;
    answer(refused);
    EXPECT_EQ(textAt("tips/Image_1/Text_1"), views::text("holy_sword_err5"));
}

TEST_F(HallHolySwordLayerTest, GuidedButtonsSendTheirStepsFirst) {
    ASSERT_NE(open(), nullptr);
    // Layer 11, button 2, guide id 9: button 2 is the close button, so the level-up button is
    // blocked.
    answer(guideStep(11, 2, 9));
    const std::size_t clicks = countEffect("click.mp3");
    EXPECT_TRUE(tapSends("next_level_text/uplevel_button").empty());
    EXPECT_EQ(countEffect("click.mp3"), clicks) << "no click sound for a blocked tap";
    EXPECT_EQ(tapSends("list_bg/#1"), std::vector<int>{66}) << "cells are not guarded";
    answer(guideStep(11, 1, 9));
    EXPECT_EQ(node("bg_img/close_button")->getChildByTag(1000), nullptr) << "the earlier finger is gone";
    // The guide's two requests must precede the button's own 68.
    EXPECT_EQ(tapSends("next_level_text/uplevel_button"), (std::vector<int>{114, 112, 68}));
    EXPECT_EQ(lastSent(112)->word(1), 11);
    EXPECT_EQ(lastSent(112)->word(2), 1);
    answer(guideStep(11, 3));
    EXPECT_EQ(tapSends("next_level_text/uplevel_button"), std::vector<int>{68}) << "no target, nothing blocked";
}

}  // namespace
