/*
 * Checks the Campaign model: sign-in days, daily missions with their boxes, timed free diamonds,
 * and longer missions that hand over to a successor. A test loads the model with loadCampaign(),
 * feeds it events or takes rewards, then compares the maps, the core data and the JSON text of
 * three save files. In the reward states 0 is not ready, 1 is ready to take and 2 is taken. The
 * static id tables are emptied before a test, and restartProcess() followed by another load shows
 * what the files alone preserve.
 */
#include "ModelLoadSteps.h"
#include "ModelTestSupport.h"

#include "data/Campaign.h"

#include <string>
#include <vector>

namespace {
using datatest::loadCampaign;

// Returns the missions now in play in the order the model reports them, so a test can compare the
// whole list at once.
std::vector<int> listed(const Campaign* c) {
    std::vector<int> ids;
    c->currBoundMission(ids);
    return ids;
}
} // namespace

class CampaignTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Not cleared by the constructor: a test on other tables must not inherit them.
        Campaign::boundMissionIdTable.clear();
        Campaign::boundPackageIdTable.clear();
        Campaign::boundDocIdTable.clear();
    }
};

TEST_F(CampaignTest, FreshPlayer) {
    Campaign* c = loadCampaign();
    // The two mission lists are written while loading, but campaign.json waits for the first
    // change to the core data. Tests that read its text must cause such a write first.
    EXPECT_FALSE(saveExists("campaign.json"));
    EXPECT_TRUE(saveExists("active_mission.json"));
    EXPECT_TRUE(saveExists("bound_mission.json"));
    // Held by value: later calls on the model do not change it, so a test asks again after each
    // step.
    const __CAMPAIGN_INFO i = c->getCoreData();
    EXPECT_EQ(i.everyday_id, 1);
    EXPECT_EQ(i.everyday_state, 1);
    EXPECT_EQ(i.total_active, 0);
    EXPECT_EQ(i.box_state, (std::array<int, 4>{}));
    EXPECT_EQ(i.free_diamond_id, 1);
    EXPECT_EQ(i.free_diamond_state, 0);
    EXPECT_FLOAT_EQ(i.online_duration, 180.f);
    EXPECT_EQ(listed(c), (std::vector<int>{1, 4, 6, 8, 10}));  // the rows marked open
    EXPECT_NE(readSave("bound_mission.json").find(R"({"mission_id":4,"count":0,"bound_state":0,"max_thres":0})"),
              std::string::npos);
    EXPECT_EQ(c->activeMissionMap.size(), c->activeMissionConfigMap.size());
    EXPECT_FALSE(c->getTip());

    std::vector<int> rows;
    c->getPackageById(4, rows);
    EXPECT_EQ(rows, (std::vector<int>{7, 8, 9}));
    // The vector still holds 7, 8 and 9 from the call before. The result is just 5 and 6, so the
    // call replaces the contents and does not append.
    c->getBoundPackageById(3, rows);
    EXPECT_EQ(rows, (std::vector<int>{5, 6}));
}

TEST_F(CampaignTest, SignInWrapsAfterTheLastDay) {
    Campaign* c = loadCampaign();
    ASSERT_EQ(c->everydayConfigMap.size(), 7u);
    // Six takes lead from day 1 to day 7. No enableEveryday comes between them, so
    // takeEverydayBound moves on even in state 2; the limit of one take per day has to come from
    // its caller.
    for (int day = 2; day <= 7; ++day) {
        c->takeEverydayBound();
        EXPECT_EQ(c->getCoreData().everyday_id, day);
    }
    EXPECT_EQ(c->getCoreData().everyday_state, 2);
    c->enableEveryday();
    EXPECT_EQ(c->getCoreData().everyday_state, 1);
    c->takeEverydayBound();  // day 7 taken: back to day 1
    EXPECT_EQ(c->getCoreData().everyday_id, 1);
    EXPECT_NE(readSave("campaign.json").find(R"("everyday_id":1,"everyday_state":2)"), std::string::npos);
}

TEST_F(CampaignTest, WithoutSignInRowsTheDayDoesNotMove) {
    useFixtureTables("data/campaign");  // no sign-in table
    Campaign* c = loadCampaign();
    // With no rows there is no last day to wrap at. The take then changes neither day nor state
    // and writes nothing.
    c->takeEverydayBound();
    EXPECT_EQ(c->getCoreData().everyday_id, 1);
    EXPECT_EQ(c->getCoreData().everyday_state, 1);
    EXPECT_FALSE(saveExists("campaign.json"));
}

TEST_F(CampaignTest, DailyMissionsCountAndOpenBoxes) {
    useFixtureTables("data/campaign");
    Campaign* c = loadCampaign();
    // The second argument is compared with the mission's threshold and is not added up: 5, 9 and 5
    // each count once, giving 3, while 4 counts nothing.
    c->activeMission(3, 4);  // below the threshold of 5
    EXPECT_EQ(c->activeMissionMap.at(3).count, 0);
    c->activeMission(3, 5);
    EXPECT_EQ(c->activeMissionMap.at(3).count, 1);
    c->activeMission(3, 9);
    c->activeMission(3, 5);
    EXPECT_EQ(c->activeMissionMap.at(3).bound_state, 1);
    c->activeMission(3, 5);  // done: left alone until the renewal
    EXPECT_EQ(c->activeMissionMap.at(3).count, 3);
    // The mission's 10 points arrive when its third count completes it, not when its reward is
    // taken, and they open box 1 at once.
    EXPECT_EQ(c->getCoreData().total_active, 10);
    EXPECT_EQ(c->getCoreData().box_state, (std::array<int, 4>{1, 0, 0, 0}));

    c->activeMission(1, 0);
    c->activeMission(2, 0);  // 10 + 15 + 30 = 55: boxes 1 and 2, not 3
    EXPECT_EQ(c->getCoreData().total_active, 55);
    EXPECT_EQ(c->getCoreData().box_state, (std::array<int, 4>{1, 1, 0, 0}));
    EXPECT_NE(readSave("campaign.json").find(R"("box_state1":1,"box_state2":1,"box_state3":0)"), std::string::npos);
    // The hints are worked out by checkTip, so it runs after the changes and before the getter.
    c->checkTip();
    EXPECT_TRUE(c->getActiveTip());

    // Code 2 covers both a box not yet open and one already taken, and 1 means there is no such
    // box. Boxes are numbered from 1 to 4, one above their index in box_state.
    EXPECT_EQ(c->takeBoxBound(3), 2);
    EXPECT_EQ(c->takeBoxBound(2), 0);
    EXPECT_EQ(c->takeBoxBound(2), 2);
    EXPECT_EQ(c->takeBoxBound(5), 1);
    EXPECT_EQ(c->takeActiveMissionBound(3), 0);
    EXPECT_EQ(c->takeActiveMissionBound(3), 2);
    EXPECT_EQ(c->takeActiveMissionBound(77), 1);
    EXPECT_NE(readSave("active_mission.json").find(R"({"mission_id":3,"count":3,"bound_state":2})"),
              std::string::npos);

    // Clears finished, taken and untouched missions alike. Box 1 was open but not taken, and it
    // closes too.
    c->resetActive();
    EXPECT_EQ(c->getCoreData().total_active, 0);
    EXPECT_EQ(c->getCoreData().box_state, (std::array<int, 4>{}));
    for (const auto& [id, m] : c->activeMissionMap) {
        EXPECT_EQ(m.count, 0) << id;
        EXPECT_EQ(m.bound_state, 0) << id;
    }
    EXPECT_EQ(readSave("active_mission.json"), R"([{"mission_id":1,"count":0,"bound_state":0},)"
                                               R"({"mission_id":2,"count":0,"bound_state":0},)"
                                               R"({"mission_id":3,"count":0,"bound_state":0}])");
}

TEST_F(CampaignTest, FreeDiamondsWaitLongerEachTime) {
    Campaign* c = loadCampaign();
    EXPECT_EQ(c->takeFreeDiamond(), 2);  // still counting down
    // 180 - 179 leaves one second, so the first call returns false; the next second brings the
    // countdown to zero and returns true. That result only reports it: the diamond becomes ready
    // through enableFreeDiamond.
    EXPECT_FALSE(c->addDiamond(179.f));
    EXPECT_TRUE(c->addDiamond(1.f));
    const float waits[] = {300.f, 600.f, 900.f, 1200.f, 1800.f};
    // Later rounds skip the countdown, since enableFreeDiamond does not ask for the remaining
    // time. Taking diamond 1 moves to id 2 and a wait of 300, which is waits[0].
    for (int taken = 1; taken <= 5; ++taken) {
        c->enableFreeDiamond();
        EXPECT_FALSE(c->addDiamond(5.f)) << "no countdown while the diamond waits";
        EXPECT_EQ(c->takeFreeDiamond(), 0);
        const __CAMPAIGN_INFO i = c->getCoreData();
        EXPECT_EQ(i.free_diamond_id, taken + 1);
        EXPECT_EQ(i.free_diamond_state, 0);
        EXPECT_FLOAT_EQ(i.online_duration, waits[taken - 1]);
    }
    c->enableFreeDiamond();
    EXPECT_EQ(c->takeFreeDiamond(), 0);  // the sixth
    // After the sixth there is no next wait. The state stays at 2, so further takes are refused
    // and time no longer counts, until resetFreeDiamond starts again at id 1 with 180 seconds.
    EXPECT_EQ(c->getCoreData().free_diamond_state, 2);
    EXPECT_EQ(c->takeFreeDiamond(), 2);
    EXPECT_FALSE(c->addDiamond(10000.f));

    c->resetFreeDiamond();
    EXPECT_EQ(c->getCoreData().free_diamond_id, 1);
    EXPECT_EQ(c->getCoreData().free_diamond_state, 0);
    EXPECT_FLOAT_EQ(c->getCoreData().online_duration, 180.f);
}

TEST_F(CampaignTest, TheCountdownReachesTheFileOnlyWhenSaved) {
    Campaign* c = loadCampaign();
    c->enableEveryday();  // first write of campaign.json
    // Time passes in memory alone, which spares a file write for each step of the clock. The file
    // still says 180 until saveDiamond stores 180 - 30.5 = 149.5; a restart before that would lose
    // the progress.
    c->addDiamond(30.5f);
    EXPECT_NE(readSave("campaign.json").find(R"("online_duration":180,)"), std::string::npos);
    c->saveDiamond();
    restartProcess();
    EXPECT_FLOAT_EQ(loadCampaign()->getCoreData().online_duration, 149.5f);
}

TEST_F(CampaignTest, AKillMissionFollowsTheTotalKillCounter) {
    // Starts one kill short of the 100 that mission 4 needs, while the mission itself has counted
    // nothing. A single kill then tells the two counters apart: the total reaches 100, the
    // mission's own count just 1.
    writeSave("campaign.json", R"({"everyday_id":1,"everyday_state":1,"total_active":0,"box_state1":0,)"
                               R"("box_state2":0,"box_state3":0,"box_state4":0,"free_diamond_id":1,)"
                               R"("free_diamond_state":0,"online_duration":180,"kill_monster_count":99})");
    Campaign* c = loadCampaign();
    ASSERT_EQ(c->boundMissionConfigMap.at(4).count, 100);
    c->activeBoundMission(Campaign::kKillMonster, 0, 1);
    EXPECT_EQ(c->getCoreData().kill_monster_count, 100);
    EXPECT_EQ(c->boundMissionMap.at(4).count, 1);
    EXPECT_EQ(c->boundMissionMap.at(4).bound_state, 1);  // done by the total, not its own count
    c->checkTip();
    EXPECT_TRUE(c->getBoundTip());
    EXPECT_TRUE(c->getTip());
}

TEST_F(CampaignTest, ATakenMissionGivesItsPlaceToItsSuccessor) {
    Campaign* c = loadCampaign();
    // Sword 1 reaches level 12: mission 8 (level 5) is done; its successor 9 wants level 10.
    c->activeBoundMission(3, 1, 12);
    EXPECT_EQ(c->boundMissionMap.at(8).bound_state, 1);
    EXPECT_EQ(c->boundMissionMap.at(8).max_thres, 12);
    EXPECT_EQ(c->takeBoundMissionReward(8), 0);
    EXPECT_EQ(listed(c), (std::vector<int>{1, 4, 6, 9, 10}));
    // The successor inherits the best value so far, 12. As that meets its level 10, it counts once
    // straight away, with no new event.
    const __ACTIVE_MISSION_DATA& next = c->boundMissionMap.at(9);
    EXPECT_EQ(next.count, 1);
    EXPECT_EQ(next.bound_state, 1);  // its row needs one: done at once
    EXPECT_EQ(next.max_thres, 12);
    EXPECT_EQ(c->boundMissionMap.count(8), 0u);
    // Place 3, counted from 0, is where 9 stands in {1, 4, 6, 9, 10}: the successor takes over the
    // slot of mission 8, so the places of the others do not shift.
    EXPECT_EQ(Campaign::boundDocIdTable.at(9), 3);
    EXPECT_EQ(c->takeBoundMissionReward(8), 1);  // gone

    // With nothing to hand over to, the row remains in state 2 and a second take gives 2. Mission
    // 8 gave 1 because its row had been replaced.
    EXPECT_EQ(c->takeBoundMissionReward(9), 0);  // no successor: stays taken
    EXPECT_EQ(c->boundMissionMap.at(9).bound_state, 2);
    EXPECT_EQ(c->takeBoundMissionReward(9), 2);

    // Stage 1003 won: mission 1 done; successor 2 wants stage 1006, above the best so far.
    c->activeBoundMission(7, 0, 1003);
    EXPECT_EQ(c->takeBoundMissionReward(1), 0);
    // The inherited best of 1003 is below 1006, so here the successor starts with count 0 but
    // still keeps the value.
    EXPECT_EQ(c->boundMissionMap.at(2).count, 0);
    EXPECT_EQ(c->boundMissionMap.at(2).bound_state, 0);
    EXPECT_EQ(c->boundMissionMap.at(2).max_thres, 1003);
    // The comma in the search text matters: without it, mission 10 would match as well.
    EXPECT_EQ(readSave("bound_mission.json").find(R"("mission_id":1,)"), std::string::npos);

    c->cleanBoundStr();  // taken missions leave the file
    EXPECT_EQ(listed(c), (std::vector<int>{2, 4, 6, 10}));
}

TEST_F(CampaignTest, DamagedFilesLoadEmptyAndAreNeverReplaced) {
    const char* files[] = {"campaign.json", "active_mission.json", "bound_mission.json"};
    // Both kinds of damage go through the same steps. The files are written before loading, since
    // the model reads them there.
    for (const char* bytes : {kGarbageNotBase64, kGarbageBase64}) {
        restartProcess();
        for (const char* f : files) writeRaw(f, bytes);
        Campaign* c = loadCampaign();
        // A fresh player would have day 1; 0 shows that damaged data is not treated as a new game.
        // Calls that change state must leave the files alone, and those with a result answer 1.
        EXPECT_EQ(c->getCoreData().everyday_id, 0);
        EXPECT_TRUE(c->activeMissionMap.empty());
        c->enableEveryday();
        c->takeEverydayBound();
        c->resetActive();
        c->activeMission(1, 100);
        c->activeBoundMission(Campaign::kKillMonster, 0, 1);
        c->enableFreeDiamond();
        c->resetFreeDiamond();
        c->saveDiamond();
        c->cleanBoundStr();
        EXPECT_EQ(c->takeActiveMissionBound(1), 1);
        EXPECT_EQ(c->takeBoxBound(1), 1);
        EXPECT_EQ(c->takeFreeDiamond(), 1);
        EXPECT_EQ(c->takeBoundMissionReward(1), 1);
        EXPECT_TRUE(listed(c).empty());
        for (const char* f : files) EXPECT_EQ(fileBytes(f), bytes) << f;
    }
}

TEST_F(CampaignTest, SaveAndReloadGivesTheSameState) {
    Campaign* c = loadCampaign();
    c->takeEverydayBound();
    c->activeMission(1, 1);
    c->activeBoundMission(3, 1, 7);
    c->addDiamond(180.f);
    c->enableFreeDiamond();
    ASSERT_EQ(c->takeFreeDiamond(), 0);
    // The core data and the three strings are copies taken before the restart, so they remain
    // usable after the first instance is gone.
    const __CAMPAIGN_INFO before = c->getCoreData();
    const std::string core = c->getCoreStr(), active = c->getActiveStr(), bound = c->getBoundStr();

    restartProcess();
    Campaign* again = loadCampaign();
    const __CAMPAIGN_INFO after = again->getCoreData();
    EXPECT_EQ(after.everyday_id, before.everyday_id);
    EXPECT_EQ(after.total_active, before.total_active);
    EXPECT_EQ(after.box_state, before.box_state);
    EXPECT_EQ(after.free_diamond_id, 2);
    // Taking the first diamond set the next wait to 300, and that value was saved with the take,
    // without a call to saveDiamond.
    EXPECT_FLOAT_EQ(after.online_duration, 300.f);
    EXPECT_EQ(again->getCoreStr(), core);
    EXPECT_EQ(again->getActiveStr(), active);
    EXPECT_EQ(again->getBoundStr(), bound);
    EXPECT_EQ(again->boundMissionMap.at(8).bound_state, 1);
    // Mission 8 was completed by level 7 against its required 5 and has not been taken, so the
    // reloaded model has a reward to point at.
    EXPECT_TRUE(again->getTip());
}
