/*
 * Tests VIP levels gained by recharge or login days, the reward flag, package lookup and saving.
 * load() reads both tables and then the save into one shared instance, so tables and start state
 * must be in place before it. The two ways up differ: a recharge level-up raises the reward flag,
 * while a login-day level-up leaves it alone. The expected save text is spelled out in full, which
 * fixes its key order too.
 */
#include "data/VIP.h"

#include "ModelTestSupport.h"

// Fixture levels (tests/fixtures/data/vip): thresholds 10, 50, 200, 1000 for levels 1-4, login
// days 3 at level 2 and 2 at level 3. "vip_gap" has thresholds 10, 500, 50, 1000.
namespace {

class VIPTest : public ModelTest {
protected:
    static VIP* load() {
        auto* v = VIP::instance();
        v->readVIPConfig();
        v->readVIPPackageConfig();
        // A missing save is created on disk straight away. A damaged one must not reach this
        // branch, since it has to keep its bytes.
        if (!v->readJson()) {
            v->save2EmptyCoreStr();
            v->parseJson();
        }
        return v;
    }

    // Stores a start state for the next load(). An instance that is already loaded needs
    // restartProcess() first.
    void writeState(int level, int days, int bound) const {
        writeSave("vip_info.json", "{\"vip_id\":" + std::to_string(level) + ",\"login_day\":" + std::to_string(days) +
                                       ",\"bound_state\":" + std::to_string(bound) + "}");
    }
};

TEST_F(VIPTest, FreshGameIsLevelOneWithTheRewardWaiting) {
    useFixtureTables("data/vip");
    auto* v = load();
    EXPECT_EQ(readSave("vip_info.json"), R"({"vip_id":1,"login_day":0,"bound_state":1})");
    EXPECT_EQ(v->getCoreData().vip_id, 1);
    EXPECT_EQ(v->getCoreData().login_day, 0);
    EXPECT_EQ(v->getCoreData().bound_state, 1);
    EXPECT_EQ(v->getTip(), 1);
    EXPECT_EQ(v->getVIPMap().at(2).descript[1], "level 2 line 2");
    EXPECT_EQ(v->getVIPMap().at(2).descript[2], "null");
}

TEST_F(VIPTest, UplevelByRechargeWalksEveryLevelInRange) {
    struct Case {
        const char* why;
        const char* tables;
        int startLevel;
        int total;
        int level;
        int loginDay;
    };
    // The walk starts at the current level and compares the total with each threshold from there
    // on; a met one sets the level to the next, up to 4. In vip_gap a total of 60 meets 10 (level
    // 2), misses 500, then meets 50 (level 4). A total of 40 from level 3 misses 50 and changes
    // nothing.
    const Case cases[] = {
        {"passes 1 and 2, stops below 200", "data/vip", 1, 60, 3, 1},
        {"reaches the top level", "data/vip", 3, 500, 4, 1},
        {"never above the number of levels", "data/vip", 4, 100000, 4, 7},
        {"nothing reached: unchanged", "data/vip", 2, 20, 2, 7},
        // Level 2 (500) is not met but level 3 (50) is: the walk goes on past it.
        {"walks past an unmet level", "data/vip_gap", 1, 60, 4, 1},
        {"from an unmet level the walk still reaches the next", "data/vip_gap", 2, 60, 4, 1},
        {"starts at the current level", "data/vip_gap", 3, 40, 3, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        restartProcess();
        useFixtureTables(c.tables);
        // Seven days and a cleared flag make a level-up visible: it resets the days to 1 and
        // raises the flag.
        writeState(c.startLevel, 7, 0);
        auto* v = load();
        v->uplevelByRecharge(c.total);
        EXPECT_EQ(v->getCoreData().vip_id, c.level);
        EXPECT_EQ(v->getCoreData().login_day, c.loginDay);
        // The flag depends on the level really changing, so a total of 100000 at level 4 raises
        // nothing.
        const int bound = c.level != c.startLevel ? 1 : 0;
        EXPECT_EQ(v->getCoreData().bound_state, bound);
        EXPECT_EQ(v->getTip(), bound);
        EXPECT_EQ(readSave("vip_info.json"), "{\"vip_id\":" + std::to_string(c.level) +
                                                 ",\"login_day\":" + std::to_string(c.loginDay) +
                                                 ",\"bound_state\":" + std::to_string(bound) + "}");
    }
}

TEST_F(VIPTest, LoginDaysPassLevelsTwoAndThreeOnly) {
    useFixtureTables("data/vip");
    // Level 2 needs three days, so the third call moves to level 3. The day count then restarts at
    // 1, not 0, which is why a single further day completes the two needed at level 3.
    writeState(2, 0, 0);
    auto* v = load();
    v->addVIPDay();
    EXPECT_EQ(v->getCoreData().login_day, 1);
    v->addVIPDay();
    EXPECT_EQ(v->getCoreData().login_day, 2);
    v->addVIPDay();
    EXPECT_EQ(v->getCoreData().vip_id, 3);
    EXPECT_EQ(v->getCoreData().login_day, 1);
    v->addVIPDay();  // level 3 needs 2 days
    EXPECT_EQ(v->getCoreData().vip_id, 4);
    EXPECT_EQ(v->getCoreData().login_day, 1);
    v->addVIPDay();  // level 4: no day counting
    EXPECT_EQ(v->getCoreData().vip_id, 4);
    EXPECT_EQ(v->getCoreData().login_day, 1);
    // The flag is still 0 after two level-ups by login days, unlike after a recharge.
    EXPECT_EQ(readSave("vip_info.json"), R"({"vip_id":4,"login_day":1,"bound_state":0})");

    restartProcess();
    writeState(1, 5, 1);
    v = load();
    // Level 1 does not count days, so the saved 5 stays.
    v->addVIPDay();
    EXPECT_EQ(v->getCoreData().vip_id, 1);
    EXPECT_EQ(v->getCoreData().login_day, 5);
}

TEST_F(VIPTest, LoginDaysNeverPassALevelWithoutADayFigure) {
    // "vip_nodays": level 2 has no "uplevel_day", and there is no level 3 row.
    for (const int level : {2, 3}) {
        SCOPED_TRACE(level);
        restartProcess();
        useFixtureTables("data/vip_nodays");
        writeState(level, 0, 0);
        auto* v = load();
        // Days keep counting to 3 but the level holds: a missing figure must not be read as zero
        // days needed.
        for (int day = 1; day <= 3; ++day) v->addVIPDay();
        EXPECT_EQ(v->getCoreData().vip_id, level);
        EXPECT_EQ(v->getCoreData().login_day, 3);
    }
}

TEST_F(VIPTest, DailyRewardIsTakenOnce) {
    useFixtureTables("data/vip");
    auto* v = load();
    // Code 0 is a reward taken, 2 one already taken, and 1 an unusable save. A refused take leaves
    // the file bytes unchanged.
    EXPECT_EQ(v->takeBound(), 0);
    EXPECT_EQ(v->getTip(), 0);
    const std::string before = fileBytes("vip_info.json");
    EXPECT_EQ(v->takeBound(), 2);
    EXPECT_EQ(fileBytes("vip_info.json"), before);
    v->enableBound();
    EXPECT_EQ(v->getTip(), 1);
    EXPECT_EQ(v->getCoreData().bound_state, 1);
    v->clearVIPDay();
    // Clearing sets the day count to 1, even though a fresh game starts at 0.
    EXPECT_EQ(readSave("vip_info.json"), R"({"vip_id":1,"login_day":1,"bound_state":1})");
}

TEST_F(VIPTest, RoundTrip) {
    useFixtureTables("data/vip");
    auto* v = load();
    v->uplevelByRecharge(60);
    ASSERT_EQ(v->takeBound(), 0);
    const std::string saved = readSave("vip_info.json");
    EXPECT_EQ(saved, R"({"vip_id":3,"login_day":1,"bound_state":0})");

    restartProcess();
    v = load();
    EXPECT_EQ(v->getCoreData().vip_id, 3);
    EXPECT_EQ(v->getCoreData().login_day, 1);
    EXPECT_EQ(v->getTip(), 0);
    // A total of zero meets no threshold, so the level, days and taken reward must come back out
    // exactly as loaded.
    v->uplevelByRecharge(0);  // rewrites what it read
    EXPECT_EQ(readSave("vip_info.json"), saved);
}

TEST_F(VIPTest, PackagesByIdInRowOrder) {
    useFixtureTables("data/vip");
    auto* v = load();
    // The leftover 9 shows that the lookup replaces the list; package 4 then empties it.
    std::vector<int> rows{9};
    v->getPackageById(1, rows);
    EXPECT_EQ(rows, (std::vector<int>{1, 3}));
    v->getPackageById(4, rows);
    EXPECT_TRUE(rows.empty());
}

TEST_F(VIPTest, DamagedSaveRefuses) {
    useFixtureTables("data/vip");
    writeRaw("vip_info.json", kGarbageBase64);
    auto* v = load();
    EXPECT_EQ(v->takeBound(), 1);
    // A total of 1000 would reach the top level on a good save. Here neither it nor the other
    // calls may write the file, and the tip stays 0.
    v->uplevelByRecharge(1000);
    v->addVIPDay();
    v->enableBound();
    EXPECT_EQ(v->getTip(), 0);
    EXPECT_EQ(fileBytes("vip_info.json"), kGarbageBase64);
}

TEST_F(VIPTest, SampleLevelsEachHaveAPackage) {
    auto* v = load();
    ASSERT_GE(v->getVIPMap().size(), 3u);
    for (const auto& [level, row] : v->getVIPMap()) {
        std::vector<int> rows;
        v->getPackageById(row.package_id, rows);
        EXPECT_FALSE(rows.empty()) << level;
        // Levels 2 and 3 are the ones passed by login days, so their rows need a positive day
        // figure; other levels pass this check without one.
        EXPECT_TRUE((level != 2 && level != 3) || row.uplevel_day > 0) << level;
    }
}

}  // namespace
