// The campaign panel's mission pages: daily activity missions and boxes, bound missions.
#include "tests/rules/RulesTestSupport.h"

#include "data/Account.h"
#include "data/Campaign.h"

namespace {

Campaign* campaign() { return Singleton<Campaign>::instance(); }
// Returns a copy, so a value kept before a request still holds the old numbers when it is compared
// afterwards.
const __ACCOUNT_DATA account() { return Singleton<Account>::instance()->getData(); }

// Reports every activity mission as often as its row asks: 100 points, all four boxes ready.
void completeEveryMission() {
    // The row's own type and threshold are passed back, which makes the report match that mission
    // whatever the table holds.
    for (const auto& [id, row] : campaign()->activeMissionConfigMap)
        for (int i = 0; i < row.count; ++i) campaign()->activeMission(row.active_type, row.active_thres);
}

} // namespace

// Each test starts with the saves and tables loaded into the hall. Progress is then reported
// straight to Campaign, while pages, rewards and boxes go through request() with an id and, where
// needed, a mission or box number.
class ActivityRulesTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        loadIntoHall();
    }
};

TEST_F(ActivityRulesTest, ThePageListsEveryMissionWithItsProgress) {
    campaign()->activeMission(2, 0);  // one of three stage wins
    campaign()->activeMission(1, 0);  // the lucky draw mission is done
    request(131);
    const auto page = m_sent.last<__L2E_SHOW_CAMPAIGN_ACTIVE>(148);
    ASSERT_EQ(page.missionCount, 8);
    ASSERT_EQ(page.ids.size(), 8u);
    EXPECT_EQ(page.ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Points count only for finished missions. The draw gives 10, while the 20 of mission 2 stay
    // out at one win of three. Those 10 are enough to make the first box ready.
    EXPECT_EQ(page.totalActive, 10);
    EXPECT_EQ((std::vector<int>(page.boxState, page.boxState + 4)), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(page.doneCounts[0], 1);
    EXPECT_EQ(page.doneCounts[1], 1);
    EXPECT_EQ(page.requiredCounts[1], 3);
    EXPECT_EQ(page.points[1], 20);
    EXPECT_EQ(page.rewardAmounts[0], 1000);
    EXPECT_EQ(page.states[0], 1);
    EXPECT_EQ(page.states[1], 0);
    EXPECT_EQ(page.descripts[0], campaign()->activeMissionConfigMap.at(1).descript);
}

TEST_F(ActivityRulesTest, AMissionRewardIsTakenOnceAndLeavesThePointsAlone) {
    campaign()->activeMission(1, 0);
    const int gold = account().gold;
    m_sent.clear();
    request(133, 1);
    // The order matters here: both tips, then the gold and the items-got list, and the answer to
    // the request itself last.
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{118, 154, 113, 124, 149}));
    const auto tip = m_sent.last<__L2E_UPDATE_HALL_TIP>(118);
    EXPECT_EQ(tip.tip, 7);
    EXPECT_EQ(tip.flag, 0) << "nothing else waits";
    EXPECT_FALSE(m_sent.last<__L2E_UPDATE_CAMPAIGN_TIP>(154).activeTip);
    EXPECT_EQ(account().gold, gold + 1000);
    const auto answer = m_sent.last<__L2E_UPDATE_CAMPAIGN_MISSION_BOUND>(149);
    EXPECT_EQ(answer.result, 0);
    EXPECT_EQ(answer.missionId, 1);
    // Points are earned when a mission is finished, so taking its reward moves the state from 1 to
    // 2 but leaves the total at 10 and the first box ready.
    EXPECT_EQ(answer.totalActive, 10);
    EXPECT_EQ(answer.boxState[0], 1);
    EXPECT_EQ(answer.state, 2);
    EXPECT_EQ(campaign()->getCoreData().total_active, 10);

    // Taken, not done, or no such mission: the refusal alone.
    for (int id : {1, 2, 99}) {
        SCOPED_TRACE(id);
        m_sent.clear();
        request(133, id);
        EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{149}));
        EXPECT_NE(m_sent.last<__L2E_UPDATE_CAMPAIGN_MISSION_BOUND>(149).result, 0);
    }
    EXPECT_EQ(account().gold, gold + 1000);
}

TEST_F(ActivityRulesTest, AClosedBoxShowsItsPreviewAndAnOpenOneGrantsEveryRow) {
    const int diamonds = account().diamond;
    // No mission is done yet, so box 2 is closed. The request is answered with result 2 and a list
    // of what is inside, and nothing is credited.
    request(134, 2);
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{150}));
    auto preview = m_sent.last<__L2E_UPDATE_CAMPAIGN_ACTIVE_BOX>(150);
    EXPECT_EQ(preview.result, 2);
    EXPECT_EQ(preview.entries, 2);
    EXPECT_EQ(preview.icons[0], "ui/common/drop-17.png");
    EXPECT_EQ(preview.amounts[0], 20);
    EXPECT_EQ(preview.amounts[1], 3);
    EXPECT_EQ(account().diamond, diamonds);

    completeEveryMission();
    // Slots are the box number minus one, so slot 2 is the box 3 requested below. The states are 0
    // for closed, 1 for ready and 2 for taken.
    ASSERT_EQ(campaign()->getCoreData().box_state[2], 1);
    m_sent.clear();
    const int level = account().level;
    const int exp = account().exp;
    request(134, 3);
    // Gold, a pet's fragments and experience.
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{113, 118, 116, 124, 150}));
    const auto got = m_sent.last<__L2E_SHOW_GET>(124);
    EXPECT_EQ(got.count[2], 200);
    EXPECT_EQ(got.icon[2], "ui/common/jingyan.png");
    // Experience can roll over into a new level and end up lower than before, so either a higher
    // value or a higher level counts as granted.
    EXPECT_TRUE(account().exp > exp || account().level > level);
    const auto opened = m_sent.last<__L2E_UPDATE_CAMPAIGN_ACTIVE_BOX>(150);
    EXPECT_EQ(opened.result, 0);
    EXPECT_EQ(opened.boxState[2], 2);
    EXPECT_EQ(opened.boxState[3], 1);
    EXPECT_EQ(opened.entries, 3);
    EXPECT_TRUE(opened.icons[0].empty()) << "no preview once taken";

    m_sent.clear();
    // A box already taken is answered like a closed one, with result 2 and the preview filled in
    // again.
    request(134, 3);
    preview = m_sent.last<__L2E_UPDATE_CAMPAIGN_ACTIVE_BOX>(150);
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{150}));
    EXPECT_EQ(preview.result, 2);
    EXPECT_EQ(preview.icons[2], "ui/common/jingyan.png");
}

TEST_F(ActivityRulesTest, ABoxOfMoreRowsThanTheListGrantsTwenty) {
    // The extra rows belong to box 1 and give 10 gold each. Their ids start at 100 so that they
    // follow the box's own two rows, which leaves 20 - 2 = 18 places for them.
    for (int i = 0; i < 25; ++i) campaign()->activeBoxConfigMap[100 + i] = {100 + i, 1, 1, 0, 10};
    completeEveryMission();
    const int gold = account().gold;
    request(134, 1);
    // The box's own 2000 gold and stone, then 18 of the 25 extra rows.
    EXPECT_EQ(account().gold, gold + 2000 + 18 * 10);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_CAMPAIGN_ACTIVE_BOX>(150).entries, 20);
}

TEST_F(ActivityRulesTest, TheDailyResetClearsThePageAndArmsTheNextOne) {
    completeEveryMission();
    m_sent.clear();
    timeEvent(21);
    ASSERT_EQ(m_sent.timerRequests().size(), 1u);
    EXPECT_EQ(m_sent.timerRequests()[0].id, 22);
    // The cleared page goes out under id 151 rather than the 148 of a requested page, with the
    // same structure, and both tips follow it.
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{151, 118, 154}));
    const auto page = m_sent.last<__L2E_SHOW_CAMPAIGN_ACTIVE>(151);
    EXPECT_EQ(page.totalActive, 0);
    EXPECT_EQ(page.missionCount, 8);
    for (int state : page.states) EXPECT_EQ(state, 0);
    // The fourth box was ready before the reset, so a 0 here shows that boxes are closed again
    // along with the missions.
    EXPECT_EQ(page.boxState[3], 0);
    EXPECT_FALSE(m_sent.last<__L2E_UPDATE_CAMPAIGN_TIP>(154).activeTip);
}

TEST_F(ActivityRulesTest, TheBoundPageShowsProgressTargetsAndRewards) {
    campaign()->activeBoundMission(8, 0, 1234);  // an arena score
    // Kills add up, one per report, while the score above is passed as a value and kept as the
    // best one.
    for (int i = 0; i < 3; ++i) campaign()->activeBoundMission(11, 0, 0);  // three kills
    request(135);
    const auto page = m_sent.last<__L2E_UPDATE_CAMPAIGN_BOUND_MISSION>(153);
    ASSERT_EQ(page.missionCount, 5);
    // Slots follow the order of the listed missions, not their ids: slot 1 is mission 4 with 3 of
    // 100 kills, slot 4 is mission 10 with the score.
    EXPECT_EQ((std::vector<int>(page.ids, page.ids + 5)), (std::vector<int>{1, 4, 6, 8, 10}));
    const auto& rows = campaign()->boundMissionConfigMap;
    EXPECT_EQ(page.descripts[0], rows.at(1).descript);
    EXPECT_EQ(page.icons[0], "stage.png");
    EXPECT_EQ(page.progress[1], 3);
    EXPECT_EQ(page.targets[1], 100);
    EXPECT_EQ(page.progress[4], 1234) << "the best score";
    EXPECT_EQ(page.targets[4], rows.at(10).active_thres);
    EXPECT_EQ(page.rewardCounts[0], 2);
    EXPECT_EQ(page.rewardAmount[0][0], 10);
    EXPECT_EQ(page.rewardIcon[0][0], "ui/common/drop-17.png");
    EXPECT_EQ(page.rewardAmount[0][1], 1000);
    EXPECT_EQ(page.rewardIcon[0][1], "ui/common/drop-16.png");
    // The package has two rewards, so the third place stays at zero.
    EXPECT_EQ(page.rewardAmount[0][2], 0);
}

TEST_F(ActivityRulesTest, ABoundRewardGrantsItsPackageLastAndGivesThePlaceToTheNextMission) {
    // Reaching stage 1003 completes mission 1, and the ASSERT makes sure it is ready before its
    // reward is asked for.
    campaign()->activeBoundMission(7, 0, 1003);
    ASSERT_EQ(campaign()->boundMissionMap.at(1).bound_state, 1);
    const __ACCOUNT_DATA before = account();
    m_sent.clear();
    request(137, 1);
    // The page with the successor and both tips are sent before the diamonds, the gold and the
    // items-got list.
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{153, 118, 154, 114, 113, 124}));
    const auto page = m_sent.last<__L2E_UPDATE_CAMPAIGN_BOUND_MISSION>(153);
    EXPECT_EQ(page.ids[0], 2) << "its successor";
    EXPECT_EQ(page.states[0], 0);
    EXPECT_EQ(account().diamond, before.diamond + 10);
    EXPECT_EQ(account().gold, before.gold + 1000);
    EXPECT_FALSE(m_sent.last<__L2E_UPDATE_CAMPAIGN_TIP>(154).boundTip);

    // Not ready, or no such mission: nothing at all.
    for (int id : {4, 77}) {
        SCOPED_TRACE(id);
        m_sent.clear();
        request(137, id);
        EXPECT_TRUE(m_sent.entries().empty());
    }
}

// A package row of an allowance kind (12 to 15) credits nothing but keeps its place in the
// items-got list, with its amount alone.
TEST_F(ActivityRulesTest, ABoundPackageListsEveryRowInOrder) {
    // Both rows join package 1, the one mission 1 pays out, after its own 10 diamonds and 1000
    // gold. Kind 13 adds the amount 4 without a name or icon, and kind 1 adds 50 gold, so gold
    // rises by 1050 in total.
    campaign()->boundPackageConfigMap[90] = {90, 1, 13, 0, 4};
    campaign()->boundPackageConfigMap[91] = {91, 1, 1, 0, 50};
    campaign()->activeBoundMission(7, 0, 1003);
    const __ACCOUNT_DATA before = account();
    m_sent.clear();
    request(137, 1);
    const auto got = m_sent.last<__L2E_SHOW_GET>(124);
    const int counts[] = {10, 1000, 4, 50};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got.count[i], counts[i]) << "entry " << i;
    EXPECT_EQ(got.icon[2], "");
    EXPECT_EQ(got.name[2], "");
    EXPECT_EQ(got.icon[3], "ui/common/drop-16.png");
    // Four rows were granted, so the fifth entry must be empty.
    EXPECT_EQ(got.count[4], 0);
    EXPECT_EQ(account().gold, before.gold + 1000 + 50);
}

// A save listing more missions than the page holds, and a package of more rewards than a mission
// shows: the page stops at 50 missions and 4 rewards each, never past its arrays.
TEST_F(ActivityRulesTest, TheBoundPageStopsAtItsCapacity) {
    // SetUp() has already loaded a hall, so the process is restarted before the save is written
    // and loaded again.
    restartProcess();
    std::string listed = "[";
    for (int i = 0; i < 55; ++i) {
        listed += std::string(i == 0 ? "" : ",") + R"({"mission_id":)" + std::to_string(1001 + i) +
                  R"(,"count":0,"bound_state":0,"max_thres":0})";
    }
    writeSave("bound_mission.json", listed + "]");
    loadIntoHall();
    // The listed missions need table rows as well. Only mission 1001 points to the oversized
    // package 77, and the others share package 1 with its two rewards.
    for (int i = 0; i < 55; ++i) {
        auto& row = campaign()->boundMissionConfigMap[1001 + i];
        row.id = 1001 + i;
        row.package_id = i == 0 ? 77 : 1;
    }
    // Six rewards of 100 to 105 gold. The page keeps the first four, so the last one shown is 103.
    for (int j = 0; j < 6; ++j) campaign()->boundPackageConfigMap[700 + j] = {700 + j, 77, 1, 0, 100 + j};
    request(135);
    const auto page = m_sent.last<__L2E_UPDATE_CAMPAIGN_BOUND_MISSION>(153);
    EXPECT_EQ(page.missionCount, kBoundMissionsShown);
    // The missions start at 1001, so the fiftieth and last one shown is 1001 + 49 = 1050.
    EXPECT_EQ(page.ids[kBoundMissionsShown - 1], 1050);
    EXPECT_EQ(page.rewardCounts[0], kBoundRewardsShown);
    EXPECT_EQ(page.rewardAmount[0][3], 103);
    EXPECT_EQ(page.rewardCounts[1], 2);
}
