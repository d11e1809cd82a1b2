// The arena hub: the player's side and the twenty rows (places, stars, swords), the tickets and
// their countdown, the purchase popup, the division table, the daily reward taken once, and the
// start into the matching screen.
#include "tests/views/ViewsTestSupport.h"

#include "engine/ui/ListView.h"
#include "views/ArenaMatchOppLayer.h"
#include "views/HallArenaLayer.h"

namespace {

using namespace viewtest;

// The values are chosen to reach the edges the tests check: a pet level above the five stars, one
// of 0, a third pet left out, and tickets below their maximum.
__L2E_SHOW_HALL_ARENA arenaRecord() {
    __L2E_SHOW_HALL_ARENA r;
    r.place = 7;
    r.score = 1230;
    r.force = 4500;
    r.divisionIcon = "division3.png";
    r.divisionIcon2 = "division3_2.png";
    r.petIcon[0] = "pet1.png";
    r.petLevel[0] = 7;
    r.petIcon[1] = "pet2.png";
    r.petLevel[1] = 0;
    r.tickets = 3;
    r.maxTickets = 5;
    for (int i = 0; i < kArenaHubRows; ++i) {
        r.rowPlace[i] = i + 1;
        r.rowLevel[i] = 30 - i;
        r.rowJobIcon[i] = "head1.png";
        r.rowName[i] = "Rival " + std::to_string(i + 1);
        r.rowScore[i] = 3000 - 10 * i;
        r.rowForce[i] = 9000 - 100 * i;
        r.rowPetIcon[i][0] = "pet3.png";
        // Levels repeat from 0 to 5, so row 2 has two stars and row 5 has all five.
        r.rowPetLevel[i][0] = i % 6;
    }
    // Only the first row gets a sword; the others must hide their icon.
    r.rowSwordIcon[0] = "sword1.png";
    return r;
}

// Also asks the parents, so a node under a hidden one counts as hidden, as does a missing node.
bool shown(eng::Node* n) { return n != nullptr && n->isVisibleInTree(); }

int starsShown(eng::Node* slot) {
    int n = 0;
    // The stars carry the tags 1 to 5, and each visible one adds 1.
    for (int j = 1; j <= 5; ++j) n += shown(slot->getChildByTag(j));
    return n;
}

class HallArenaLayerTest : public ViewsTest {
protected:
    HallArenaLayer* open(const __L2E_SHOW_HALL_ARENA& record = arenaRecord()) {
        showHall(openHallSnapshot());
        settle();  // the hall's own opening requests
        clearSent();
        answer(record);
        settle();
        return findInScene<HallArenaLayer>();
    }
    // Null both when the list is missing and when the index lies past its end, which is how the
    // test proves that there is no 21st row.
    eng::Node* row(int i) {
        auto* list = dynamic_cast<eng::ui::ListView*>(node("bg_img/left_bg/rank_list"));
        return list != nullptr ? list->getItem(i) : nullptr;
    }
    // Returns whether the tap hit something; the frame after it lets the screen react before the
    // next check.
    bool tap(const std::string& path) {
        const bool hit = tapPath(path);
        step();
        return hit;
    }
    // Counts since the last clearSent, not since the start of the test.
    std::size_t count(int id) {
        const std::vector<int> ids = sentIds();
        return static_cast<std::size_t>(std::count(ids.begin(), ids.end(), id));
    }
};

TEST_F(HallArenaLayerTest, ThePlayerAndTheRowsShowPlacesStarsAndSwords) {
    HallArenaLayer* arena = open();
    ASSERT_NE(arena, nullptr);
    // Opening the hub sends exactly these two, in this order; the hall's earlier requests were
    // cleared by open().
    EXPECT_EQ(sentIds(), (std::vector<int>{94, 106}));
    EXPECT_EQ(sent()[1].word(1), 16);
    EXPECT_EQ(textAt("bg_img/right_bg/place_bg/place_text"), "7");
    EXPECT_EQ(textAt("bg_img/right_bg/ticket_text"), "3/5");
    EXPECT_EQ(starsShown(node("bg_img/right_bg/pet1_bg")), 5) << "level 7 shows all five";
    EXPECT_EQ(starsShown(node("bg_img/right_bg/pet2_bg")), 0) << "level 0 shows none";
    EXPECT_FALSE(shown(node("bg_img/right_bg/pet3_bg/icon")));
    EXPECT_FALSE(shown(node("bg_img/right_bg/sword_bg/icon")));

    ASSERT_NE(row(19), nullptr);
    EXPECT_EQ(row(20), nullptr);
    struct Case {
        int row;
        bool icon;
        std::string text;
    };
    // Rows count from 0: row 1 is place 2 and shows an icon, row 3 is place 4 and shows its number
    // as text.
    for (const Case& c : {Case{1, true, ""}, Case{3, false, "4"}}) {
        eng::Node* r = row(c.row);
        EXPECT_EQ(shown(r->getChildByName("place_icon")), c.icon) << "place " << c.row + 1;
        EXPECT_EQ(shown(r->getChildByName("place_text")), !c.icon) << "place " << c.row + 1;
        if (!c.icon) {
            EXPECT_EQ(dynamic_cast<eng::ui::Text*>(r->getChildByName("place_text"))->getString(), c.text);
        }
    }
    EXPECT_TRUE(shown(row(0)->getChildByPath("sword_bg/icon")));
    EXPECT_FALSE(shown(row(1)->getChildByPath("sword_bg/icon")));
    EXPECT_EQ(starsShown(row(5)->getChildByName("pet1_bg")), 5);
    EXPECT_EQ(starsShown(row(2)->getChildByName("pet1_bg")), 2);
}

TEST_F(HallArenaLayerTest, TicketsAtTheirMaximumHideTheCountdownAndThePurchase) {
    auto record = arenaRecord();
    // Equal to maxTickets, so nothing is left to wait for or to buy.
    record.tickets = 5;
    HallArenaLayer* arena = open(record);
    ASSERT_NE(arena, nullptr);
    EXPECT_FALSE(shown(node("bg_img/right_bg/cd_text")));
    EXPECT_FALSE(shown(node("bg_img/right_bg/add_button")));
    // Negative seconds stand for no countdown and must not bring the text back.
    answer(__L2E_UPDATE_ARENA_TICKET_CD{.id = 111, .seconds = -1});
    EXPECT_FALSE(shown(node("bg_img/right_bg/cd_text")));

    // With 4 of 5 a ticket is missing again, so the countdown that follows has something to run
    // for.
    answer(__L2E_UPDATE_ARENA_TICKET{.id = 109, .tickets = 4, .maxTickets = 5});
    // 125 seconds are 2 minutes and 5 seconds, shown as 02:05.
    answer(__L2E_UPDATE_ARENA_TICKET_CD{.id = 111, .seconds = 125});
    EXPECT_EQ(textAt("bg_img/right_bg/ticket_text"), "4/5");
    EXPECT_EQ(textAt("bg_img/right_bg/cd_text"), "02:05");
    // After 1.5 seconds 123.5 are left, and the text drops the fraction: 02:03, not 02:04.
    stepSeconds(1.5);
    EXPECT_EQ(textAt("bg_img/right_bg/cd_text"), "02:03");
    // Longer than the 123.5 seconds left, so the countdown runs out on the way.
    stepSeconds(130);
    EXPECT_EQ(arena->ticketSeconds() <= 0.f, true);
    EXPECT_EQ(textAt("bg_img/right_bg/cd_text"), "00:00") << "the text stays at its last value";
}

TEST_F(HallArenaLayerTest, ThePurchasePopupBuysOnceAndStaysOnARefusal) {
    HallArenaLayer* arena = open();
    ASSERT_TRUE(tap("bg_img/right_bg/add_button"));
    ASSERT_NE(arena->ticketPopup(), nullptr);
    settle();
    EXPECT_EQ(textAt("bg_img/price_text"), "50");
    EXPECT_FALSE(shown(node("bg_img/count_text")));
    clearSent();
    ASSERT_TRUE(tap("buy/bg_img/buy_button"));
    EXPECT_EQ(sentIds(), std::vector<int>{100});
    // Result 1 refuses and leaves the popup usable; only the result 0 below starts its closing.
    answer(__L2E_BUY_ARENA_TICKET{.id = 110, .result = 1});
    settle();
    EXPECT_NE(arena->ticketPopup(), nullptr) << "too few diamonds: the popup stays";
    answer(__L2E_BUY_ARENA_TICKET{.id = 110, .result = 0});
    tap("buy/bg_img/buy_button");  // during its "out"
    settle();
    EXPECT_EQ(arena->ticketPopup(), nullptr);
    // Covers both taps since clearSent: the first bought, the second met a popup already on its
    // way out.
    EXPECT_EQ(count(100), 1u) << "a closing popup buys nothing";
}

TEST_F(HallArenaLayerTest, TheDailyRewardIsTakenOnce) {
    auto record = arenaRecord();
    // State 1 makes the hub open the reward popup by itself, without a tap.
    record.rewardState = 1;
    record.rewardGold = 800;
    record.rewardFame = 30;
    HallArenaLayer* arena = open(record);
    ASSERT_NE(arena->rewardPopup(), nullptr);
    EXPECT_EQ(textAt("bg_img/gold_count"), "800");
    answer(__L2E_SHOW_ARENA_REWARD{.id = 112, .rewardGold = 900, .rewardFame = 40, .icon = "d.png", .icon2 = "d2.png"});
    EXPECT_EQ(textAt("bg_img/gold_count"), "900") << "the open popup is refilled";
    // Counts the popups among the hub's direct children, since the refilled text alone would not
    // show a second one lying beneath.
    int popups = 0;
    for (eng::Node* c : arena->getChildren()) popups += dynamic_cast<views::DimPopup*>(c) != nullptr;
    EXPECT_EQ(popups, 1);
    clearSent();
    // Three taps on the same point: the first takes the reward, and the other two must not send
    // request 101 again.
    for (int i = 0; i < 3; ++i) eng::EngineFixture::tapAt({480.f, 320.f});
    settle();
    EXPECT_EQ(sentIds(), std::vector<int>{101});
    EXPECT_EQ(arena->rewardPopup(), nullptr);
}

TEST_F(HallArenaLayerTest, TheDivisionTableAndTheStart) {
    HallArenaLayer* arena = open();
    clearSent();
    ASSERT_TRUE(tap("bg_img/right_bg/division_button"));
    ASSERT_TRUE(tap("bg_img/right_bg/start_button"));
    EXPECT_EQ(sentIds(), (std::vector<int>{95, 96}));
    __L2E_SHOW_ARENA_DIVISION table;
    for (int d = 0; d < kArenaDivisions; ++d) {
        table.minScore[d] = 100 * d;
        // Each range ends one below the next division's start: division 0 covers 0 to 99, division
        // 1 covers 100 to 199. The last one gets 0, which stands for no upper limit.
        table.maxScore[d] = d + 1 < kArenaDivisions ? 100 * (d + 1) - 1 : 0;
    }
    answer(table);
    settle();
    ASSERT_NE(arena->divisionPopup(), nullptr);
    auto* list = arena->divisionPopup()->find<eng::ui::ListView>("division_list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 30u);
    EXPECT_TRUE(shown(list->getItem(0)->getChildByName("max_score_text")));
    EXPECT_FALSE(shown(list->getItem(29)->getChildByName("max_score_text"))) << "the top division has no ceiling";
    ASSERT_TRUE(tap("division/bg_img/close_button"));
    settle();
    EXPECT_EQ(arena->divisionPopup(), nullptr);

    // Any result but 0 has to keep the hub; the answer with 0 after it replaces the hub by the
    // matching screen.
    answer(__L2E_ARENA_START_MATCH_OPP{.id = 107, .result = 2});
    EXPECT_EQ(findInScene<ArenaMatchOppLayer>(), nullptr) << "a refusal opens no matching";
    answer(__L2E_ARENA_START_MATCH_OPP{.id = 107, .result = 0});
    settle();
    EXPECT_EQ(findInScene<HallArenaLayer>(), nullptr);
    EXPECT_NE(findInScene<ArenaMatchOppLayer>(), nullptr);
}

}  // namespace
