// The daily campaign panel: the page each answer switches to, the sign-in days, the activity rows
// in state order with their boxes, the box preview, the bound missions' rewards, the first
// purchase's button, and the jumps that remove the panel inside their own tap.
#include "tests/views/ViewsTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "views/CampaignPanel.h"
#include "views/HallTowerLayer.h"

namespace {

using namespace viewtest;

// L2E 137 refills the sign-in page of an open panel; 51 opens a panel.
__L2E_SHOW_EVERYDAY signIn(int day, int state, int id = 137) {
    // Only the id tells the two uses apart: SetUp passes 51 to open the panel, the tests keep the
    // default 137 to refill it. The day and state go in unchanged, and each of the kEverydayDays
    // cells gets a reward.
    __L2E_SHOW_EVERYDAY r;
    r.id = id;
    r.day = day;
    r.state = state;
    for (int i = 0; i < kEverydayDays; ++i) {
        // A plain file name without a folder, which the panel is expected to look up under
        // ui/common/.
        r.icon[i] = "gold.png";
        r.name[i] = "Day " + std::to_string(i + 1);
        // Amounts grow with the day, so day 3 offers 300.
        r.count[i] = 100 * (i + 1);
    }
    // Lights the tip on the activity tab; the bound tab's tip is left at its default, and one test
    // checks that it stays hidden.
    r.activeTip = true;
    return r;
}

// Missions 1 to 4 in the states given.
__L2E_SHOW_CAMPAIGN_ACTIVE activity(std::vector<int> states, int total = 55, int id = 148) {
    // The vectors run in parallel and missionCount follows their length, so a test picks the
    // number of missions by the number of states it passes.
    __L2E_SHOW_CAMPAIGN_ACTIVE r;
    r.id = id;
    r.totalActive = total;
    // The two boxes differ on purpose: the first, in state 2, must show no particle, while the
    // second, in state 1, must show one.
    r.boxState[0] = 2;
    r.boxState[1] = 1;
    r.missionCount = static_cast<int>(states.size());
    for (std::size_t i = 0; i < states.size(); ++i) {
        // Ids start at 1, so states[2] belongs to mission 3, and that id is also the tag of its
        // row.
        r.ids.push_back(static_cast<int>(i) + 1);
        r.descripts.push_back("Mission " + std::to_string(i + 1));
        r.doneCounts.push_back(1);
        r.requiredCounts.push_back(3);
        r.points.push_back(10);
        r.rewardAmounts.push_back(50);
        r.states.push_back(states[i]);
    }
    return r;
}

// A missing node counts as hidden, so a false result does not tell a hidden node from an absent
// one. Where that matters, assert the node first.
bool shown(eng::Node* n) { return n != nullptr && n->isVisible(); }

class CampaignPanelTest : public ViewsTest {
protected:
    // The hall has to be up before the panel is opened over it. Requests sent until then are
    // dropped, so the record starts with the panel's own.
    void SetUp() override {
        ViewsTest::SetUp();
        showHall(openHallSnapshot());
        clearSent();
        answer(signIn(3, 1, 51));
        settle();
    }
    // Looked up again on each call, since a jump can remove the panel. The result is then null
    // instead of a pointer to a removed layer.
    CampaignLayer* panel() {
        return findLayer<CampaignLayer>();
    }
    // Paths start at the panel's root, not at the scene, and the result is null when there is no
    // panel.
    eng::Node* at(const std::string& path) {
        CampaignLayer* p = panel();
        return p != nullptr ? p->root()->getChildByPath(path) : nullptr;
    }
    // Returns the tags in list order, which is how the tests check sorting. A list that isn't
    // found gives an empty vector, so the comparison fails instead of crashing.
    std::vector<int> rowTags(const std::string& list) {
        std::vector<int> tags;
        if (auto* l = dynamic_cast<eng::ui::ListView*>(at(list)))
            for (eng::Node* row : l->getItems()) tags.push_back(row->getTag());
        return tags;
    }
    // Finds a row by its tag, the mission id, so it still works after the list has been sorted in
    // another order.
    eng::Node* row(const std::string& list, int tag) { return at(list + "/#" + std::to_string(tag)); }
};

TEST_F(CampaignPanelTest, EachAnswerShowsItsPageAndDisablesItsTab) {
    __L2E_UPDATE_FIRST_RECHARGE first;
    __L2E_UPDATE_CAMPAIGN_BOUND_MISSION bound;
    struct Case {
        // The lambdas hold the messages above by reference, so those have to stay declared before
        // the table and outlive it.
        std::function<void()> send;
        CampaignLayer::Page page;
        const char* pageName;
        const char* tab;
    };
    // SetUp leaves the sign-in page up, so the activity comes first and sign-in last: each answer
    // then has to switch the page. The last one also sets the scene for the taps below.
    const Case cases[] = {
        {[&] { answer(activity({0})); }, CampaignLayer::Page::Activity, "everyday_mission_img", "everyday_mission_button"},
        {[&] { answer(first); }, CampaignLayer::Page::FirstPurchase, "first_rechage_img", "recharge_button"},
        {[&] { answer(bound); }, CampaignLayer::Page::Bound, "bound_mission_img", "bound_button"},
        {[&] { answer(signIn(1, 1)); }, CampaignLayer::Page::SignIn, "everyday_bound_img", "everyday_button"},
    };
    const char* pages[] = {"everyday_bound_img", "everyday_mission_img", "first_rechage_img", "bound_mission_img"};
    const char* tabs[] = {"everyday_button", "everyday_mission_button", "recharge_button", "bound_button"};
    for (const Case& c : cases) {
        c.send();
        EXPECT_EQ(panel()->page(), c.page) << c.pageName;
        for (int i = 0; i < 4; ++i) {
            // Goes through std::string because comparing the two const char pointers would compare
            // addresses, not names.
            const bool mine = std::string(pages[i]) == c.pageName;
            EXPECT_EQ(shown(at(std::string("bg_img/") + pages[i])), mine) << c.pageName << ": " << pages[i];
            // One tab is off at a time, the one of the page being shown; the other three stay
            // tappable.
            EXPECT_EQ(enabled(at(std::string("bg_img/") + tabs[i])), std::string(tabs[i]) != c.tab) << c.pageName;
        }
    }
    const std::pair<const char*, int> tapped[] = {
        {"bg_img/everyday_button", 122}, {"bg_img/everyday_mission_button", 131},
        {"bg_img/recharge_button", 129}};  // the sign-in page is up: its own tab is off
    clearSent();
    for (const auto& [path, id] : tapped) tapPath(path);
    // Three taps give two requests: the sign-in tab is disabled and sends nothing, the others
    // answer in the order they were tapped.
    EXPECT_EQ(sentIds(), (std::vector<int>{131, 129}));
}

TEST_F(CampaignPanelTest, TheSignInDaysShowTheTakenMarksAndTheDayToTake) {
    // Day 3 is the current day in both rounds. In state 1 it can be taken, in state 2 it no longer
    // can.
    for (int state : {1, 2}) {
        answer(signIn(3, state));
        for (int day = 1; day <= kEverydayDays; ++day) {
            eng::Node* button = at("bg_img/everyday_bound_img/#" + std::to_string(day));
            ASSERT_NE(button, nullptr);
            // The mark goes on the days before the current one: days 1 and 2 carry it in both
            // states, while day 3 has none even in state 2.
            EXPECT_EQ(shown(button->getChildByName("state_img")), day < 3) << "day " << day;
            EXPECT_EQ(enabled(button), day == 3 && state == 1) << "day " << day << " state " << state;
        }
    }
    // The loop ended in state 2 with every day disabled, so state 1 is needed again before day 3
    // can be tapped.
    answer(signIn(3, 1));
    EXPECT_TRUE(shown(at("bg_img/everyday_mission_button/tip")));
    EXPECT_FALSE(shown(at("bg_img/bound_button/tip")));
    ASSERT_TRUE(tapPath("bg_img/everyday_bound_img/#3"));
    EXPECT_NE(lastSent(121), nullptr);
}

// A sign-in reward of draw tickets names its icon with its folder: the cell shows that picture,
// while a plain file name is a common icon.
TEST_F(CampaignPanelTest, ASignInIconWithAFolderIsShownAsItIs) {
    __L2E_SHOW_EVERYDAY r = signIn(3, 1);
    // The arrays count from 0, so index 1 is day 2 and index 2 is day 3. Day 1 keeps the plain
    // "gold.png" from signIn.
    r.icon[1] = "ui/lucky/chouqu1.png";
    r.icon[2] = "ui/lucky/chouqu2.png";
    answer(r);
    const std::pair<int, const char*> cells[] = {
        {1, "ui/common/gold.png"}, {2, "ui/lucky/chouqu1.png"}, {3, "ui/lucky/chouqu2.png"}};
    for (const auto& [day, path] : cells) {
        // The cast gives null for a missing node as well as for one of another type, so the
        // assertion below covers both.
        auto* icon = dynamic_cast<eng::ui::ImageView*>(at("bg_img/everyday_bound_img/#" + std::to_string(day) + "/icon"));
        ASSERT_NE(icon, nullptr) << "day " << day;
        EXPECT_EQ(icon->getTexturePath(), path) << "day " << day;
    }
}

TEST_F(CampaignPanelTest, ActivityRowsComeWaitingFirstThenInProgressThenTaken) {
    // Mission 3 is in state 1 and waits to be taken, 1 and 4 are in progress with state 0, and 2
    // is taken with state 2. Within a state the mission order is kept, which gives 3, 1, 4, 2.
    answer(activity({0, 2, 1, 0}, 130));
    EXPECT_EQ(rowTags("bg_img/everyday_mission_img/active_mission_list"), (std::vector<int>{3, 1, 4, 2}));
    const std::string list = "bg_img/everyday_mission_img/active_mission_list";
    EXPECT_TRUE(enabled(row(list, 3)->getChildByName("take_bound_button")));
    EXPECT_FALSE(shown(row(list, 3)->getChildByName("jump_button")));
    EXPECT_FALSE(shown(row(list, 1)->getChildByName("take_bound_button")));
    EXPECT_TRUE(shown(row(list, 1)->getChildByName("count_text")));
    // A taken row keeps its button on screen and only disables it, unlike a row in progress, which
    // hides it.
    EXPECT_TRUE(shown(row(list, 2)->getChildByName("take_bound_button")));
    EXPECT_FALSE(enabled(row(list, 2)->getChildByName("take_bound_button")));
    auto* bar = dynamic_cast<eng::ui::LoadingBar*>(at("bg_img/everyday_mission_img/active_bg/active_loadbar"));
    ASSERT_NE(bar, nullptr);
    // The total of 130 lies above the last threshold, 100, and the bar must stop at full.
    EXPECT_FLOAT_EQ(bar->getPercent(), 100.f);
    EXPECT_TRUE(shown(at("bg_img/everyday_mission_img/box2_button/particle")));
    EXPECT_FALSE(shown(at("bg_img/everyday_mission_img/box1_button/particle")));
    EXPECT_EQ(textAt("bg_img/everyday_mission_img/thres4_text"), "100");

    ASSERT_TRUE(tapPath(list + "/#3/take_bound_button"));
    // Word 0 of a request is its id, so word 1 is the first argument, here the mission.
    EXPECT_EQ(lastSent(133)->word(1), 3);
    ASSERT_TRUE(tapPath(list + "/#1/jump_button"));
    EXPECT_EQ(lastSent(132)->word(1), 1);

    // A refusal changes nothing but the toast; a reward turns its row to taken.
    __L2E_UPDATE_CAMPAIGN_MISSION_BOUND refused;
    // A non-zero result is a refusal. No mission is named, and row 3 has to stay takeable.
    refused.result = 2;
    answer(refused);
    EXPECT_EQ(toastCount(), 1);
    EXPECT_TRUE(enabled(row(list, 3)->getChildByName("take_bound_button")));
    __L2E_UPDATE_CAMPAIGN_MISSION_BOUND taken;
    taken.missionId = 3;
    taken.totalActive = 140;
    // State 2 turns only row 3 to taken; the new total travels in the same answer and replaces the
    // 130.
    taken.state = 2;
    answer(taken);
    EXPECT_FALSE(enabled(row(list, 3)->getChildByName("take_bound_button")));
    EXPECT_EQ(textAt("bg_img/everyday_mission_img/total_active_text"), "140");

    // The daily reset: one pass in mission order.
    answer(activity({0, 0, 0, 0}, 0, 151));
    EXPECT_EQ(rowTags(list), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(CampaignPanelTest, TheDailyResetReachesOnlyAShownActivityPage) {
    // Builds two rows, then the sign-in page covers them. The reset below brings three missions,
    // so the row count tells whether it was applied.
    answer(activity({1, 0}));
    answer(signIn(3, 1));
    answer(activity({0, 0, 0}, 0, 151));
    EXPECT_EQ(panel()->page(), CampaignLayer::Page::SignIn);
    // The hidden page's list can still be reached by path. Two rows mean the reset neither
    // switched the page nor rebuilt the list behind it.
    EXPECT_EQ(rowTags("bg_img/everyday_mission_img/active_mission_list").size(), 2u);
}

TEST_F(CampaignPanelTest, ARefusedBoxPreviewsItsContents) {
    answer(activity({0}));
    ASSERT_TRUE(tapPath("bg_img/everyday_mission_img/box3_button"));
    EXPECT_EQ(lastSent(134)->word(1), 3);
    __L2E_UPDATE_CAMPAIGN_ACTIVE_BOX closed;
    // The box is refused, yet the answer carries its contents, and these are what the popup
    // previews.
    closed.result = 2;
    // Two entries fill the first two slots, so icon3 has to be hidden.
    closed.entries = 2;
    closed.icons[0] = "ui/common/gold.png";
    closed.amounts[0] = 500;
    closed.icons[1] = "ui/common/diamond.png";
    closed.amounts[1] = 20;
    answer(closed);
    ASSERT_NE(panel()->boxPopup(), nullptr);
    views::DimPopup* popup = panel()->boxPopup();
    EXPECT_EQ(popup->getLayerColor().a, 0) << "the box preview lies on a plain layer";
    EXPECT_TRUE(shown(popup->find("icon2")));
    EXPECT_FALSE(shown(popup->find("icon3")));
    EXPECT_EQ(popup->find<eng::ui::Text>("count_text1")->getString(), "500");
    settle();
    ASSERT_TRUE(tapPath("everyday_mission_get/bg_img/close_button"));
    // Asks the panel again instead of using the local pointer, since the popup it named is gone
    // after the close.
    EXPECT_EQ(panel()->boxPopup(), nullptr);
}

TEST_F(CampaignPanelTest, ABoundMissionShowsAtMostFourRewards) {
    __L2E_UPDATE_CAMPAIGN_BOUND_MISSION bound;
    bound.missionCount = 2;
    bound.ids[0] = 7;
    bound.states[0] = 0;
    // The fill loop below stops at kBoundRewardsShown, not at this count, so it stays within the
    // reward arrays whatever is announced here.
    bound.rewardCounts[0] = 5;  // more than the row has slots
    bound.ids[1] = 8;
    bound.states[1] = 1;
    bound.rewardCounts[1] = 2;
    for (int n = 0; n < kBoundRewardsShown; ++n) {
        bound.rewardIcon[0][n] = "ui/common/gold.png";
        bound.rewardAmount[0][n] = n + 1;
    }
    answer(bound);
    const std::string list = "bg_img/bound_mission_img/mission_list";
    // Mission 8 is in state 1 and comes before mission 7 in state 0, although it stands second in
    // the message.
    EXPECT_EQ(rowTags(list), (std::vector<int>{8, 7}));
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(shown(row(list, 7)->getChildByName("icon" + std::to_string(n))));
    EXPECT_FALSE(shown(row(list, 8)->getChildByName("icon3")));
    EXPECT_TRUE(shown(row(list, 7)->getChildByName("go")));
    ASSERT_TRUE(tapPath(list + "/#8/take_bound_button"));
    // Request 137 takes a bound reward and has nothing to do with answer 137, which refills the
    // sign-in page: requests and answers are numbered separately.
    EXPECT_EQ(lastSent(137)->word(1), 8);
}

TEST_F(CampaignPanelTest, TheFirstPurchaseButtonFollowsItsState) {
    const std::pair<int, const char*> states[] = {{0, "jump_recharge"}, {1, "take_sweep_reward"}, {2, "take_complete"}};
    for (const auto& [state, key] : states) {
        __L2E_UPDATE_FIRST_RECHARGE first;
        first.firstRecharge = state;
        answer(first);
        // The name recharge_button occurs twice, for the tab directly under bg_img and for this
        // button on the page, so the page has to be part of the path.
        auto* take = dynamic_cast<eng::ui::Button*>(at("bg_img/first_rechage_img/recharge_button"));
        ASSERT_NE(take, nullptr);
        EXPECT_EQ(take->getTitleText(), views::text(key));
        // States 0 and 1 leave the button usable, to jump or to take; only state 2 disables it.
        EXPECT_EQ(take->isEnabled(), state != 2);
    }
}

TEST_F(CampaignPanelTest, AJumpRemovesThePanelInsideItsTapAndALockedOneKeepsIt) {
    answer(activity({0}));
    // The answer is given while the request is being sent, so it reaches the panel inside the
    // tap's own callback. Only mission 1 is refused here; a request for mission 2 passes without
    // an answer.
    onRequest(132, [this](const Sent& s) {
        if (s.word(1) == 1) {
            L2EMessage locked{155};
            answer(locked);
            return;
        }
    });
    ASSERT_TRUE(tapPath("bg_img/everyday_mission_img/active_mission_list/#1/jump_button"));
    step();
    EXPECT_NE(panel(), nullptr);
    EXPECT_EQ(toastCount(), 1);

    // Refills the list with a second mission, whose jump button the next tap needs.
    answer(activity({0, 0}));
    onRequest(132, [this](const Sent&) {
        // The hide comes first and removes the panel while its button's callback is still running.
        // The panel must not touch itself after sending the request.
        L2EMessage hide{147};
        answer(hide);
        __L2E_SHOW_HALL_TOWER tower;
        tower.floors = 10;
        tower.openCount = 1;
        tower.currentFloor = 1;
        answer(tower);
    });
    ASSERT_TRUE(tapPath("bg_img/everyday_mission_img/active_mission_list/#2/jump_button"));
    step();
    EXPECT_EQ(panel(), nullptr);
    EXPECT_NE(node("tower"), nullptr) << "the feature's screen opened";
}

}  // namespace
