/*
 * Checks the Account model: stats and force, levels, jobs, feature unlocks, vip steps and the
 * three files account.json, unlock.json and job.json. Most tests call loadAccount(), make changes
 * through the instance, then compare getData() and the public maps with the decoded files.
 * restartProcess() stands between a save and its reload, and files for a test are written before
 * the load that has to read them. Expected level stats come from uplevelConfigMap, so they follow
 * the tables, while the force and vip numbers are fixed in the tests.
 */
#include "ModelLoadSteps.h"
#include "ModelTestSupport.h"

#include "data/Account.h"

#include <string>

namespace {
using datatest::loadAccount;

// Compared as a whole string, so the order of the keys and the UTF-8 bytes of the name are part of
// what is checked.
const char* const kFreshAccount =
    R"({"curr_job":1,"name":"骑士洛恩","exp":0,"level":1,"hp":720,"attack":24,"defence":16,"crit":0,)"
    R"("de_crit":0,"vip_exp":0,"vip_level":0,"gold":0,"diamond":0,"fame":0})";
} // namespace

class AccountTest : public ModelTest {};

// A fresh load writes account.json at once, while unlock and job states exist only in memory until
// their first change.
TEST_F(AccountTest, FreshInstallWritesOnlyTheAccountAtOnce) {
    Account* a = loadAccount();
    EXPECT_EQ(readSave("account.json"), kFreshAccount);
    EXPECT_FALSE(saveExists("unlock.json"));
    EXPECT_FALSE(saveExists("job.json"));

    const __ACCOUNT_DATA d = a->getData();
    EXPECT_EQ(d.level, 1);
    EXPECT_EQ(d.hp, 720);
    EXPECT_EQ(d.attack, 24);
    EXPECT_EQ(d.defence, 16);
    EXPECT_EQ(d.name, "骑士洛恩");
    EXPECT_EQ(a->getForce(), 303);  // 303.6 computed just below it, truncated
    EXPECT_EQ(a->getAccountVIT(), 100);
    EXPECT_EQ(a->getAccountMAXVIT(), 100);

    ASSERT_EQ(a->unlockDataMap.size(), a->unlockConfigMap.size());
    // lock is 1 for a feature nobody has touched; unlock() turns it into 0 and openLock() into 2.
    for (const auto& [id, u] : a->unlockDataMap) EXPECT_EQ(u.lock, 1) << id;
    ASSERT_EQ(a->jobDataMap.size(), a->jobConfigMap.size());
    for (const auto& [id, j] : a->jobDataMap) {
        EXPECT_EQ(j.lock, a->jobConfigMap[id].lock) << id;
        EXPECT_EQ(j.active, a->jobConfigMap[id].active) << id;
    }
}

TEST_F(AccountTest, ForceAddsTheTermsInItsOwnOrder) {
    struct Case {
        int hp, attack, defence, crit, de_crit, force;
    };
    // The rows fit these weights per point: 0.15 for hp, 6.35 for attack, 2.25 for crit, 2.7 for
    // defence and 2.25 for de_crit, added in that order. The last row is 183.75 + 1581.15 + 580.5
    // + 588.6 + 612. Reordering the sum changes the rounding in double precision, and truncation
    // turns that tiny change into a whole point.
    const Case cases[] = {
        {720, 24, 16, 0, 0, 303},  // fresh account: 108 + 152.4 + 43.2
        {0, 0, 0, 0, 0, 0},
        {100, 10, 10, 4, 4, 123},  // 15 + 63.5 + 9 + 27 + 9 = 123.5
        {0, 1, 0, 0, 0, 6},        // 6.35 truncates toward zero
        // Exactly 3546 in decimals; crit before defence lands just below it. Adding in the
        // argument order, or in single precision, gives 3546.
        {1225, 249, 218, 258, 272, 3545},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Account::calForce(c.hp, c.attack, c.defence, c.crit, c.de_crit), c.force) << c.hp;
    }
    // Stats too large for an int force give the largest force, not a wrapped one.
    EXPECT_EQ(Account::calForce(0, 2'000'000'000, 0, 0, 0), 2147483647);
}

TEST_F(AccountTest, LoweredAmountsClampAtZeroAndAttackAtOne) {
    Account* a = loadAccount();
    a->changeGold(30);
    a->changeGold(-100);
    EXPECT_EQ(a->getData().gold, 0);
    // 24 - 100 is negative, but attack stops at 1 where the other stats and amounts stop at 0.
    a->changeAttack(-100);
    EXPECT_EQ(a->getData().attack, 1);
    a->changeDefence(-100);
    a->changeHp(-1000);
    a->changeCrit(-1);
    a->changeDeCrit(-1);
    a->changeDiamond(-1);
    a->changeFame(-1);
    const __ACCOUNT_DATA d = a->getData();
    EXPECT_EQ(d.defence, 0);
    EXPECT_EQ(d.hp, 0);
    EXPECT_EQ(d.crit, 0);
    EXPECT_EQ(d.de_crit, 0);
    EXPECT_EQ(d.diamond, 0);
    EXPECT_EQ(d.fame, 0);
    // The limits must hold in the saved text as well, or a reload would bring the negative amounts
    // back.
    EXPECT_NE(readSave("account.json").find(R"("gold":0,"diamond":0,"fame":0)"), std::string::npos);
    EXPECT_NE(readSave("account.json").find(R"("attack":1,)"), std::string::npos);
}

TEST_F(AccountTest, ExperienceWalksSeveralLevelsAndStopsAtTheCap) {
    Account* a = loadAccount();
    const auto& rows = a->uplevelConfigMap;
    // The level cap is the number of rows, so five rows leave level 4 below the cap and make the
    // at(4) reads valid.
    ASSERT_GE(rows.size(), 5u);
    // Just enough to leave levels 1, 2 and 3.
    a->addExp(rows.at(3).exp_thres);
    // Experience is a running total: it is not reduced on a level-up, and thresholds are compared
    // with the total. Reaching a level adds the stats of that level's own row, so the walk from 1
    // to 4 adds rows 2, 3 and 4 but not row 1.
    __ACCOUNT_DATA d = a->getData();
    EXPECT_EQ(d.level, 4);
    EXPECT_EQ(d.exp, rows.at(3).exp_thres);
    EXPECT_EQ(d.hp, 720 + rows.at(2).hp + rows.at(3).hp + rows.at(4).hp);
    EXPECT_EQ(d.attack, 24 + rows.at(2).attack + rows.at(3).attack + rows.at(4).attack);
    EXPECT_EQ(d.defence, 16 + rows.at(2).defence + rows.at(3).defence + rows.at(4).defence);

    // One short of the next threshold: nothing more.
    a->addExp(rows.at(4).exp_thres - rows.at(3).exp_thres - 1);
    EXPECT_EQ(a->getData().level, 4);

    a->addExp(2'000'000'000);
    a->addExp(2'000'000'000);  // saturates instead of wrapping
    d = a->getData();
    EXPECT_EQ(d.level, static_cast<int>(rows.size()));
    // The two additions make 4,000,000,000, which cannot fit in an int; wrapped to 32 bits that is
    // -294,967,296, so the sign tells a wrapped total from a saturated one.
    EXPECT_GT(d.exp, 0);
    const std::string saved = readSave("account.json");
    EXPECT_NE(saved.find(R"("level":)" + std::to_string(rows.size())), std::string::npos);
    a->addExp(1);
    EXPECT_EQ(a->getData().level, static_cast<int>(rows.size()));
}

TEST_F(AccountTest, ALevelWithoutARowIsPassedNotAWall) {
    // Four level rows (the cap), ids 1, 2, 4, 5: level 3 has no row, so nothing to reach there.
    useFixtureTables("data/account");
    Account* a = loadAccount();
    ASSERT_EQ(a->uplevelConfigMap.size(), 4u);
    a->addExp(25);
    // The cap is the row count, 4, and not the highest id, 5. The climb goes through level 3
    // although it has no row.
    EXPECT_EQ(a->getData().level, 4);
    EXPECT_EQ(a->getData().hp, 720 + 2 + 4);  // rows 2 and 4; the missing row 3 adds nothing

    // A save at level 0 climbs from there too.
    restartProcess();
    writeSave("account.json", R"({"level":0,"exp":0,"hp":10,"attack":1})");
    a = loadAccount();
    a->addExp(5);
    // Reaching level 1 adds row 1's hp of 1, so 10 becomes 11. The first climb began at level 1
    // and so did not add that row.
    EXPECT_EQ(a->getData().level, 1);
    EXPECT_EQ(a->getData().hp, 11);
}

TEST_F(AccountTest, JobChangeChecksInOrder) {
    Account* a = loadAccount();
    // Sample jobs: 1 open and active, 2 open but not bought, 3 and 4 locked.
    struct Case {
        int job, code;
    };
    // Code 2 is an unknown job, 3 a locked one and 4 one that is not active. Job 3 is both locked
    // and not active and gives 3, so the lock is tested first. Choosing job 1, already the current
    // job, is accepted.
    const Case cases[] = {{2, 4}, {3, 3}, {99, 2}, {1, 0}};
    for (const Case& c : cases) EXPECT_EQ(a->changeJob(c.job), c.code) << c.job;
    EXPECT_EQ(a->getData().curr_job, 1);
    // Refused changes, and a change to the current job, leave the job states unsaved; activeJob()
    // below is the call that creates the file.
    EXPECT_FALSE(saveExists("job.json"));

    a->activeJob(2);
    EXPECT_TRUE(saveExists("job.json"));
    EXPECT_EQ(a->changeJob(2), 0);
    EXPECT_EQ(a->getData().curr_job, 2);
    EXPECT_NE(readSave("account.json").find(R"("curr_job":2)"), std::string::npos);

    a->unlockJob(3);
    EXPECT_EQ(a->changeJob(3), 4);  // unlocked but still not active
    EXPECT_EQ(a->jobDataMap[3].lock, 0);
}

TEST_F(AccountTest, UnlockStatesAndUnknownIds) {
    Account* a = loadAccount();
    a->unlock(999);
    a->openLock(-1);
    EXPECT_FALSE(saveExists("unlock.json"));  // nothing written for ids without a state

    a->openLock(2);
    a->unlock(3);
    EXPECT_EQ(a->unlockDataMap[2].lock, 2);
    EXPECT_EQ(a->unlockDataMap[3].lock, 0);
    const std::string saved = readSave("unlock.json");
    EXPECT_NE(saved.find(R"({"unlock_id":2,"lock":2})"), std::string::npos);
    EXPECT_NE(saved.find(R"({"unlock_id":3,"lock":0})"), std::string::npos);
}

TEST_F(AccountTest, UnlockOfAnElementHoldingAnotherIdChangesNothing) {
    // Does the load steps by hand, since only the unlock table and file matter here. The table is
    // read before the saved states.
    Account* a = Account::instance();
    a->readUnlockConfigFile();
    // Element 0 claims to be feature 2: unlocking feature 1 must not touch it.
    writeSave("unlock.json", R"([{"unlock_id":2,"lock":1},{"unlock_id":1,"lock":1}])");
    ASSERT_EQ(a->readUnlockJson(), 1);
    const std::string before = fileBytes("unlock.json");
    a->unlock(1);
    EXPECT_EQ(fileBytes("unlock.json"), before);
    // The refusal covers memory as well: the state of feature 1 stays locked, in step with the
    // file.
    EXPECT_EQ(a->unlockDataMap[1].lock, 1);
}

TEST_F(AccountTest, VipExperienceSteps) {
    Account* a = loadAccount();
    a->addVipExp(50);  // level 0: nothing
    EXPECT_EQ(a->getData().vip_exp, 0);
    // Lifts the level from 0 to 1, from where vip experience starts to count.
    a->upVipLevel(1);
    a->addVipExp(6);
    EXPECT_EQ(a->getData().vip_exp, 6);
    a->addVipExp(1);  // 7 reaches level 1's threshold
    EXPECT_EQ(a->getData().vip_level, 2);
    // Unlike normal experience, the vip count starts again at 0 after a step.
    EXPECT_EQ(a->getData().vip_exp, 0);
    a->addVipExp(15);
    EXPECT_EQ(a->getData().vip_level, 3);
    a->upVipLevel(1);  // only while at most 2
    EXPECT_EQ(a->getData().vip_level, 3);
    a->clearVipExp();
    EXPECT_EQ(a->getData().vip_exp, 0);
}

TEST_F(AccountTest, DamagedSavesLoadEmptyAndAreNeverReplaced) {
    struct Case {
        const char* why;
        std::string bytes;
    };
    // The rows fail at three successive points: decoding, parsing, and the type of the root. The
    // last one passes the first two, so a successful parse is not enough to accept a save.
    const Case cases[] = {
        {"not Base64", kGarbageNotBase64},
        {"Base64 of bytes that are not JSON", kGarbageBase64},
        {"JSON that is neither object nor array", encode("7")},
    };
    for (const Case& c : cases) {
        restartProcess();
        for (const char* f : {"account.json", "unlock.json", "job.json"}) writeRaw(f, c.bytes);
        Account* a = loadAccount();
        EXPECT_EQ(a->getData().level, 0) << c.why;
        EXPECT_TRUE(a->unlockDataMap.empty()) << c.why;
        EXPECT_TRUE(a->jobDataMap.empty()) << c.why;
        a->changeGold(100);
        a->changeAttack(-5);
        a->changeName("Someone");
        a->addExp(1000);
        a->addVipExp(1);
        a->unlock(1);
        a->activeJob(2);
        // Code 1 comes before the job checks: job 1 would otherwise be accepted.
        EXPECT_EQ(a->changeJob(1), 1) << c.why;
        EXPECT_EQ(a->getData().gold, 0) << c.why;
        EXPECT_EQ(a->getData().name, "") << c.why;
        for (const char* f : {"account.json", "unlock.json", "job.json"}) EXPECT_EQ(fileBytes(f), c.bytes) << c.why << f;
    }
}

TEST_F(AccountTest, AccountTextThatIsNotAnObjectChangesNothing) {
    // This save decodes and parses, but its root is an array, so there are no members to edit and
    // the setters must leave the text alone.
    writeSave("account.json", R"(["gold",5])");
    Account* a = loadAccount();
    const std::string before = fileBytes("account.json");
    a->changeGold(10);
    a->changeName("x");
    a->addExp(10'000);
    a->uplevel();
    EXPECT_EQ(fileBytes("account.json"), before);
    EXPECT_EQ(a->getData().gold, 0);
    EXPECT_EQ(a->changeJob(1), 1);
}

TEST_F(AccountTest, SaveAndReloadGivesTheSameState) {
    Account* a = loadAccount();
    a->changeGold(1234);
    a->changeDiamond(56);
    a->changeFame(7);
    // The quotes in the name must be escaped on writing and restored on reading, or the file would
    // no longer parse.
    a->changeName("Rowan \"the\" Bold");
    a->addExp(a->uplevelConfigMap.at(2).exp_thres);
    a->openLock(1);
    // Job 2 is not active at first, so changeJob(2) would answer 4 without this call.
    a->activeJob(2);
    ASSERT_EQ(a->changeJob(2), 0);
    // The data and the three texts are copies, so they still hold the old state after
    // restartProcess().
    const __ACCOUNT_DATA before = a->getData();
    const std::string core = a->getCoreStr(), unlock = a->getUnlockStr(), job = a->getJobStr();

    restartProcess();
    Account* b = loadAccount();
    const __ACCOUNT_DATA after = b->getData();
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(after.level, before.level);
    EXPECT_EQ(after.exp, before.exp);
    EXPECT_EQ(after.hp, before.hp);
    EXPECT_EQ(after.attack, before.attack);
    EXPECT_EQ(after.gold, 1234);
    EXPECT_EQ(after.diamond, 56);
    EXPECT_EQ(after.curr_job, 2);
    EXPECT_EQ(b->unlockDataMap[1].lock, 2);
    EXPECT_EQ(b->jobDataMap[2].active, 1);
    EXPECT_EQ(b->getCoreStr(), core);
    EXPECT_EQ(b->getUnlockStr(), unlock);
    EXPECT_EQ(b->getJobStr(), job);
}

TEST_F(AccountTest, AChangeAfterAFailedWriteCarriesBoth) {
    Account* a = loadAccount();
    const std::string before = fileBytes("account.json");
    // Only the next write fails: gold is 50 in memory while the file keeps its old bytes. The
    // following change writes the whole account, so the gold that was not saved reaches the file
    // with the diamonds.
    files().failNextWrites(1);
    a->changeGold(50);
    EXPECT_EQ(a->getData().gold, 50);
    EXPECT_EQ(fileBytes("account.json"), before);
    a->changeDiamond(5);
    const std::string saved = readSave("account.json");
    EXPECT_NE(saved.find(R"("gold":50,"diamond":5)"), std::string::npos);
}
