// The tower screen: the column of floors and its markers, the floor card, the sweep popup by
// state with its countdown, the answers that redraw without rebuilding, and the requests sent.
#include "tests/views/ViewsTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "views/HallTowerLayer.h"

namespace {

using namespace viewtest;

// The speed-up price is 5 for each floor between the current and the open one, and not below 0: 11
// open with floor 1 current gives 50, 4 open with floor 4 current gives 0.
__L2E_SHOW_HALL_TOWER towerRecord(int openCount, int current, int sweepState = 0) {
    __L2E_SHOW_HALL_TOWER r;
    r.floors = 10;
    r.openCount = openCount;
    r.currentFloor = current;
    r.name = "Floor monster";
    r.animation = "tower_floor1";
    r.description = "A guard";
    r.gold = 300;
    r.exp = 40;
    r.gemCount = 2;
    r.gemIcon = "gem1.png";
    r.sweepState = sweepState;
    // Only a running sweep gets time, and just one second of it, so a longer countdown on the
    // screen must come from a later answer.
    r.sweepSeconds = sweepState == 1 ? 1 : 0;
    r.speedupPrice = 5 * std::max(0, openCount - current);
    if (sweepState != 0) r.sweepRewards = {{"drop-16.png", 900}, {"gem1.png", 4}};
    return r;
}

// A missing node counts as not shown, so an EXPECT_FALSE on this also passes when the path is
// wrong. Only the node's own flag is read, not that of its parents.
bool shown(eng::Node* n) { return n != nullptr && n->isVisible(); }

class HallTowerLayerTest : public ViewsTest {
protected:
    // Builds a fresh hall, then lets the record open the tower. The result is null if no tower
    // layer appeared, which the tests assert before using it.
    HallTowerLayer* open(const __L2E_SHOW_HALL_TOWER& record) {
        showHall(openHallSnapshot());
        clearSent();
        answer(record);
        settle();
        return layer();
    }
    HallTowerLayer* layer() {
        // Searches the running scene depth first and returns the first tower found. The lambda
        // calls itself, which is why it is held in a std::function and captured by reference.
        const std::function<HallTowerLayer*(eng::Node*)> walk = [&](eng::Node* n) -> HallTowerLayer* {
            if (auto* t = dynamic_cast<HallTowerLayer*>(n)) return t;
            for (eng::Node* c : n->getChildren())
                if (HallTowerLayer* t = walk(c)) return t;
            return nullptr;
        };
        return walk(eng::Director::getInstance().getRunningScene());
    }
    eng::ui::ScrollView* column() {
        return dynamic_cast<eng::ui::ScrollView*>(node("bg_img/left_bg/tower_scroll"));
    }
    std::string actionTitle() {
        auto* b = dynamic_cast<eng::ui::Button*>(node("bg_img/start_button"));
        return b != nullptr ? b->getTitleText() : "<no action button>";
    }
};

TEST_F(HallTowerLayerTest, TheColumnGrowsWithTheOpenFloors) {
    struct Case {
        int openCount;
        std::size_t floors;
        float innerHeight;
    };
    // Four floors are the least the column holds: 1 and 4 open floors give the same four markers
    // and the same height. With 9 open it grows to ten.
    const Case cases[] = {{1, 4, 486.f}, {4, 4, 486.f}, {9, 10, 1095.f}};
    for (const Case& c : cases) {
        HallTowerLayer* tower = open(towerRecord(c.openCount, 1));
        ASSERT_NE(tower, nullptr);
        EXPECT_EQ(tower->floorMarkers().size(), c.floors) << "open count " << c.openCount;
        ASSERT_NE(column(), nullptr);
        EXPECT_FLOAT_EQ(column()->getInnerContainerSize().height, c.innerHeight) << "open count " << c.openCount;
        // The tower is taken away before the next case because layer() returns the first one it
        // meets, which could otherwise be that of the previous case.
        tower->removeFromParent();
        step();
    }
}

TEST_F(HallTowerLayerTest, MarkersLabelFloorOneAndEveryFifthAndFocusTheCurrentFloor) {
    auto record = towerRecord(9, 7);
    HallTowerLayer* tower = open(record);
    ASSERT_NE(tower, nullptr);
    // Markers are looked up by floor number, not by a position from 0: floor 10 is valid in a
    // column of ten. at() throws for a floor that has no marker.
    const auto child = [&](int floor, const char* name) {
        return views::lookupNode(tower->floorMarkers().at(floor), name, "test");
    };
    for (int floor : {1, 5, 10}) EXPECT_TRUE(shown(child(floor, "title_text"))) << floor;
    for (int floor : {2, 3, 9}) EXPECT_FALSE(shown(child(floor, "title_text"))) << floor;
    EXPECT_TRUE(shown(child(7, "focus")));
    EXPECT_TRUE(shown(child(7, "guang")));
    EXPECT_FALSE(shown(child(5, "focus")));
    EXPECT_FALSE(shown(child(7, "title_text"))) << "an empty stage label shows nothing on the current floor";
}

TEST_F(HallTowerLayerTest, OpeningSendsTheLayerAndTheButtonsTheirRequests) {
    HallTowerLayer* tower = open(towerRecord(4, 2));
    ASSERT_NE(tower, nullptr);
    ASSERT_NE(lastSent(106), nullptr);
    // The opening request carries 14 as its first word, the number this screen reports for itself.
    EXPECT_EQ(lastSent(106)->word(1), 14);
    EXPECT_EQ(textAt("bg_img/right_bg/monster_name_bg/name_text"), "Floor monster");
    EXPECT_EQ(textAt("bg_img/right_bg/bounds_bg/gold_bg/gold_count"), "300");
    const std::pair<const char*, int> buttons[] = {
        {"bg_img/left_bg/start_button", 89}, {"bg_img/left_bg/reset_button", 90}, {"bg_img/left_bg/sweep_button", 87}};
    for (const auto& [path, id] : buttons) {
        // The list is emptied before each tap so that the comparison with a one-element vector
        // also catches an extra request, not just a missing one.
        clearSent();
        ASSERT_TRUE(tapPath(path)) << path;
        step();
        EXPECT_EQ(sentIds(), std::vector<int>{id}) << path;
    }
}

TEST_F(HallTowerLayerTest, TheSweepPopupActsByItsState) {
    HallTowerLayer* tower = open(towerRecord(11, 1));
    ASSERT_NE(tower, nullptr);
    // State 0 is a sweep not yet started: the popup opens without a countdown. The same start
    // button sends 88 in this state, 92 while the sweep runs and 91 once it is complete.
    __L2E_SHOW_TOWER_SWEEP preview{.id = 99, .result = 0, .sweepState = 0, .sweepSeconds = 0, .speedupPrice = 50,
                                   .sweepRewards = {{"drop-16.png", 900}}};
    answer(preview);
    settle();
    ASSERT_NE(tower->sweepPopup(), nullptr);
    EXPECT_FALSE(shown(node("bg_img/sweep_cd_text")));
    clearSent();
    ASSERT_TRUE(tapPath("bg_img/start_button"));
    step();
    EXPECT_EQ(sentIds(), std::vector<int>{88});

    answer(__L2E_START_TOWER_SWEEP{.id = 101, .result = 0, .sweepState = 1, .sweepSeconds = 200, .speedupPrice = 50});
    EXPECT_EQ(tower->sweepState(), 1);
    EXPECT_TRUE(shown(node("bg_img/sweep_cd_text")));
    // 200 seconds are 3 * 60 + 20, written with hours as 00:03:20.
    EXPECT_EQ(textAt("bg_img/sweep_cd_text/cd_text"), "00:03:20");
    EXPECT_EQ(textAt("bg_img/start_button/price_text"), "50");
    clearSent();
    ASSERT_TRUE(tapPath("bg_img/start_button"));
    step();
    EXPECT_EQ(sentIds(), std::vector<int>{92});

    // The countdown reaching 0 turns the state, not the button.
    const std::string speedUpTitle = actionTitle();
    // One second more than the 200 of the answer, so that the last tick has surely passed.
    stepSeconds(201);
    EXPECT_EQ(tower->sweepState(), 2);
    EXPECT_EQ(actionTitle(), speedUpTitle);
    answer(__L2E_COMPLETE_TOWER_SWEEP{.id = 102, .result = 0, .sweepState = 2});
    // The button's title and the hidden countdown follow the completion answer; the state had
    // already become 2 without it.
    EXPECT_NE(actionTitle(), speedUpTitle);
    EXPECT_FALSE(shown(node("bg_img/sweep_cd_text")));
    clearSent();
    ASSERT_TRUE(tapPath("bg_img/start_button"));
    step();
    EXPECT_EQ(sentIds(), std::vector<int>{91});

    auto taken = __L2E_TOWER_TAKE_REWARD{.id = 103, .result = 0, .sweepState = 0, .currentFloor = 11};
    taken.name = "Top floor";
    answer(taken);
    settle();
    EXPECT_EQ(tower->sweepPopup(), nullptr) << "the take closes the popup";
    // The count is 12 although the record names 10 floors: the column follows the 11 open floors
    // and is not cut at r.floors.
    EXPECT_EQ(tower->floorMarkers().size(), 12u) << "redrawn without rebuilding the column";
    EXPECT_EQ(textAt("bg_img/right_bg/monster_name_bg/name_text"), "Top floor");
}

TEST_F(HallTowerLayerTest, ReopeningDuringASweepShowsThePopupAndAsksForTheCountdown) {
    // A record that already has sweep state 1 is enough to open the popup; no preview answer is
    // sent here.
    HallTowerLayer* tower = open(towerRecord(5, 1, 1));
    ASSERT_NE(tower, nullptr);
    ASSERT_NE(tower->sweepPopup(), nullptr);
    EXPECT_EQ(tower->sweepState(), 1);
    EXPECT_NE(lastSent(93), nullptr) << "the popup's opening asks for the true seconds";
    answer(__L2E_UPDATE_TOWER_SWEEP_SEC{.id = 105, .seconds = 61});
    // The answer's 61 seconds replace the single second of the record: 1 * 60 + 1.
    EXPECT_EQ(textAt("bg_img/sweep_cd_text/cd_text"), "00:01:01");

    // While sweeping, the popup's close closes the whole screen.
    ASSERT_TRUE(tapPath("tower_get/bg_img/close_button"));
    settle();
    EXPECT_EQ(layer(), nullptr);
}

TEST_F(HallTowerLayerTest, RefusalsAreToastsAndChangeNothing) {
    HallTowerLayer* tower = open(towerRecord(4, 4));
    ASSERT_NE(tower, nullptr);
    // With result 2 the answer must stop at its toast; going on as for result 0 would create the
    // popup.
    answer(__L2E_SHOW_TOWER_SWEEP{.id = 99, .result = 2});
    EXPECT_EQ(tower->sweepPopup(), nullptr);
    answer(__L2E_RESET_TOWER{.id = 100, .result = 2});
    // Four open floors gave four markers on opening, and the refused reset must leave them there.
    EXPECT_EQ(tower->floorMarkers().size(), 4u);
}

}  // namespace
