/*
 * Tests the swords, their unlock chain and the shared totals of stats and stones, saved in
 * holy_swords.json and holy_sword_info.json. Config tables are read first, then the info and sword
 * saves; unlocking a sword or raising its level adds that level's row to the totals, and raising
 * also spends stones. A sword that reaches its lock level opens its successor. The fixture rows
 * follow a simple formula, so expected sums can be worked out by hand, and a last test checks that
 * the sample tables form a usable chain.
 */
#include "data/HolySword.h"

#include "ModelTestSupport.h"
#include "engine/io/Json.h"

#include <string>

namespace {

// The model keeps its id tables across instances, as a process would; a test starts without them.
class HolySwordModelTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        HolySword::swordConfigIdTable.clear();
        HolySword::levelConfigIdTable.clear();
    }
};

// Fixture swords 1 -> 2 -> 3; swords 1 and 2 have levels 1..3 and open their successor at 3,
// sword 3 has levels 1..2. Level row of sword s, level l: hp 100 s + l, attack 10 s + l,
// defence s + l; reaching level l costs 100 l gold and 5 l stones.
class HolySwordTest : public HolySwordModelTest {
protected:
    void SetUp() override {
        HolySwordModelTest::SetUp();
        useFixtureTables("data/data2/holy");
    }

    // The load step as the hall rules run it, unlocking sword 1 in a fresh game.
    static HolySword* load() {
        HolySword* h = HolySword::instance();
        h->readSwordConfigFile();
        h->readLevelConfigFile();
        // The totals have to be in place before the sword step, because unlocking sword 1 below
        // adds its level 1 stats to them.
        if (!h->readInfoJson()) {
            h->save2EmptyCoreStr();
            h->parseInfoJson();
        }
        if (!h->readSwordsJson()) {
            h->save2EmptySwordsStr();
            h->parseSwordsJson();
            // Done only when no sword save exists. Repeating it on every load would go against the
            // rule that a sword's stats are counted once.
            h->unlockAndSave(1);
            h->setFightSword(1);
        }
        return h;
    }

    // A new process on these swords and a stone count (no stats, sword 1 fighting).
    void restartWithSaves(const std::string& swords, int stones) const {
        // The restart comes first and the saves are written afterwards, so the next load() reads
        // these files rather than keeping the old state.
        restartProcess();
        writeSave("holy_swords.json", swords);
        writeSave("holy_sword_info.json", "{\"hp\":0,\"attack\":0,\"defence\":0,\"stone_count\":" +
                                              std::to_string(stones) + ",\"fight_sword\":1}");
    }

    void expectInfo(const HolySword* h, int stones, int hp, int attack, int defence) {
        const __HOLY_SWORD_INFO info = h->getInfo();
        EXPECT_EQ(info.stone_count, stones);
        EXPECT_EQ(info.hp, hp);
        EXPECT_EQ(info.attack, attack);
        EXPECT_EQ(info.defence, defence);
    }
};

TEST_F(HolySwordTest, DefaultsAreBuiltInMemoryAndTheFreshGameUnlocksSwordOne) {
    // Repeats the steps of load() one by one, so that each result can be checked and the disk
    // inspected before the first unlock writes anything.
    HolySword* h = HolySword::instance();
    h->readSwordConfigFile();
    h->readLevelConfigFile();
    ASSERT_FALSE(h->readInfoJson());
    h->save2EmptyCoreStr();
    ASSERT_EQ(h->parseInfoJson(), 1);
    ASSERT_FALSE(h->readSwordsJson());
    h->save2EmptySwordsStr();
    ASSERT_EQ(h->parseSwordsJson(), 1);
    EXPECT_FALSE(saveExists("holy_sword_info.json"));
    EXPECT_FALSE(saveExists("holy_swords.json"));
    // A fighting sword of 0 means none is chosen yet. In the list below, lock 1 means locked, and
    // sword 1 starts locked like the others.
    EXPECT_EQ(decode(h->getCoreStr()), "{\"hp\":0,\"attack\":0,\"defence\":0,\"stone_count\":0,\"fight_sword\":0}");
    EXPECT_EQ(decode(h->getSwordsStr()),
              "[{\"sword_id\":1,\"level\":1,\"lock\":1},{\"sword_id\":2,\"level\":1,\"lock\":1},"
              "{\"sword_id\":3,\"level\":1,\"lock\":1}]");

    h->unlockAndSave(1);
    EXPECT_TRUE(saveExists("holy_swords.json"));
    EXPECT_TRUE(saveExists("holy_sword_info.json"));
    EXPECT_EQ(h->setFightSword(1), 0);
    // Only the unlocked sword counts: level 1 of sword 1 gives 100 + 1 hp, 10 + 1 attack and 1 + 1
    // defence.
    expectInfo(h, 0, 101, 11, 2);
    EXPECT_EQ(h->getInfo().fight_sword, 1);
    EXPECT_EQ(h->swordDataMap.at(1).lock, 0);
    EXPECT_EQ(h->swordDataMap.at(2).lock, 1);
    EXPECT_EQ(h->maxLevelMap.at(1), 3);
    EXPECT_EQ(h->maxLevelMap.at(3), 2);
    // Level row ids run on from sword to sword: three rows for sword 1, then three for sword 2, so
    // its level 3 is row 6. A level that does not exist gives 0.
    EXPECT_EQ(h->getLevelId(2, 3), 6);
    EXPECT_EQ(h->getLevelId(2, 4), 0);
}

TEST_F(HolySwordTest, UplevelChecksLockThenLevelThenStones) {
    // The result codes are 0 for done, 1 unknown sword, 2 highest level, 3 too few stones and 4
    // locked.
    struct Case {
        const char* why;
        const char* swords;
        int stones;
        int sword;
        int result;
    };
    // The first two cases would fail two checks at once, which fixes the order. A locked sword at
    // level 3 must answer 4 and not 2, and a top-level sword with no stones must answer 2 and not
    // 3.
    const Case cases[] = {
        {"locked, even with stones and at the top", "[{\"sword_id\":1,\"level\":3,\"lock\":0},"
         "{\"sword_id\":2,\"level\":3,\"lock\":1},{\"sword_id\":3,\"level\":1,\"lock\":1}]", 99, 2, 4},
        {"at the highest level, even without stones", "[{\"sword_id\":1,\"level\":3,\"lock\":0},"
         "{\"sword_id\":2,\"level\":1,\"lock\":1},{\"sword_id\":3,\"level\":1,\"lock\":1}]", 0, 1, 2},
        {"stones below the next row's 10", "[{\"sword_id\":1,\"level\":1,\"lock\":0},"
         "{\"sword_id\":2,\"level\":1,\"lock\":1},{\"sword_id\":3,\"level\":1,\"lock\":1}]", 9, 1, 3},
        {"an unknown sword", "[{\"sword_id\":1,\"level\":1,\"lock\":0}]", 9, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        restartWithSaves(c.swords, c.stones);
        const std::string info = fileBytes("holy_sword_info.json");
        const std::string swords = fileBytes("holy_swords.json");
        HolySword* h = load();
        EXPECT_EQ(h->uplevel(c.sword), c.result);
        // A refusal must leave both files byte for byte as they were.
        EXPECT_EQ(fileBytes("holy_sword_info.json"), info);
        EXPECT_EQ(fileBytes("holy_swords.json"), swords);
    }
}

TEST_F(HolySwordTest, ReachingTheLockLevelUnlocksTheNextSwordOnce) {
    HolySword* h = load();
    ASSERT_EQ(h->addStone(100), 0);
    ASSERT_EQ(h->uplevel(1), 0);  // level 2: +102, +12, +3, 10 stones
    expectInfo(h, 90, 101 + 102, 11 + 12, 2 + 3);
    EXPECT_EQ(h->swordDataMap.at(2).lock, 1);
    ASSERT_EQ(h->uplevel(1), 0);  // level 3 opens sword 2 with its level-1 stats
    // Level 3 costs 5 * 3 = 15 stones, leaving 90 - 15 = 75. Its own row adds 103 hp and the
    // opened sword 2 adds 201, which makes 507.
    expectInfo(h, 75, 101 + 102 + 103 + 201, 11 + 12 + 13 + 21, 2 + 3 + 4 + 3);
    EXPECT_EQ(h->swordDataMap.at(2).lock, 0);
    // Parsed instead of compared as text, since only a few fields matter here. The array follows
    // the sword ids, so index 0 is sword 1.
    eng::json::Document swords;
    ASSERT_TRUE(eng::json::parse(swords, readSave("holy_swords.json")));
    EXPECT_EQ(eng::json::getInt(swords[0], "level"), 3);
    EXPECT_EQ(eng::json::getInt(swords[1], "lock"), 0);
    eng::json::Document info;
    ASSERT_TRUE(eng::json::parse(info, readSave("holy_sword_info.json")));
    EXPECT_EQ(eng::json::getInt(info, "hp"), 507);
    EXPECT_EQ(eng::json::getInt(info, "stone_count"), 75);
    EXPECT_EQ(h->uplevel(1), 2);

    // Sword 3 unlocked by hand first: sword 2 reaching level 3 does not add it again.
    h->unlockAndSave(3);
    // Taken after sword 3 was unlocked, so its 301 hp is already included; adding that sword a
    // second time would show up as 301 too much below.
    const int hp = h->getInfo().hp;
    // The 75 stones left cover the remaining steps: 10 and 15 for sword 2, then 10 for sword 3.
    ASSERT_EQ(h->uplevel(2), 0);
    ASSERT_EQ(h->uplevel(2), 0);
    EXPECT_EQ(h->getInfo().hp, hp + 202 + 203);

    // Sword 3 has no successor: its last level is reached without looking one up.
    ASSERT_EQ(h->uplevel(3), 0);
    EXPECT_EQ(h->swordDataMap.at(3).level, 2);
    EXPECT_EQ(h->uplevel(3), 2);

    restartProcess();
    h = load();
    // The last term is level 2 of sword 3. The totals come from the save, and loading must not add
    // any sword's stats again.
    EXPECT_EQ(h->getInfo().hp, hp + 202 + 203 + 302);
    EXPECT_EQ(h->swordDataMap.at(2).level, 3);
    EXPECT_EQ(h->getInfo().fight_sword, 1);
}

TEST_F(HolySwordTest, StonesNeverGoBelowZero) {
    HolySword* h = load();
    ASSERT_EQ(h->addStone(3), 0);
    // 3 - 5 would be -2; the count stops at 0 and the call still reports success.
    ASSERT_EQ(h->addStone(-5), 0);
    EXPECT_EQ(h->getInfo().stone_count, 0);
}

TEST_F(HolySwordTest, RedDotLooksAtTheFirstUnlockedSwordBelowItsTop) {
    // The field stop is the sword at which the search ended, which is reported even when there is
    // no red dot.
    struct Case {
        const char* why;
        const char* swords;
        int stones;
        int gold;
        bool tip;
        int stop;
    };
    // A rise to level 2 costs 200 gold and 10 stones. The first case has exactly that much and
    // gets the dot; 199 gold or 9 stones is one short. A locked sword ends the search at its own
    // id without a dot, and when all are at their top the search ends at the last one, 3.
    const Case cases[] = {
        {"sword 1 at its top, sword 2 below it", "[{\"sword_id\":1,\"level\":3,\"lock\":0},"
         "{\"sword_id\":2,\"level\":1,\"lock\":0},{\"sword_id\":3,\"level\":1,\"lock\":1}]", 10, 200, true, 2},
        {"sword 2 locked", "[{\"sword_id\":1,\"level\":3,\"lock\":0},"
         "{\"sword_id\":2,\"level\":1,\"lock\":1},{\"sword_id\":3,\"level\":1,\"lock\":1}]", 99, 999, false, 2},
        {"too little gold", "[{\"sword_id\":1,\"level\":1,\"lock\":0},"
         "{\"sword_id\":2,\"level\":1,\"lock\":1},{\"sword_id\":3,\"level\":1,\"lock\":1}]", 10, 199, false, 1},
        {"too few stones", "[{\"sword_id\":1,\"level\":1,\"lock\":0},"
         "{\"sword_id\":2,\"level\":1,\"lock\":1},{\"sword_id\":3,\"level\":1,\"lock\":1}]", 9, 999, false, 1},
        {"everything at its top", "[{\"sword_id\":1,\"level\":3,\"lock\":0},"
         "{\"sword_id\":2,\"level\":3,\"lock\":0},{\"sword_id\":3,\"level\":2,\"lock\":0}]", 99, 999, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        restartWithSaves(c.swords, c.stones);
        HolySword* h = load();
        // Gold is handed in by the caller, while the stones come from the model's own saved info.
        h->checkTip(c.gold);
        EXPECT_EQ(h->getTip(), c.tip);
        EXPECT_EQ(h->getUplevelTip(), c.stop);
    }
}

TEST_F(HolySwordTest, DamagedSavesRefuseChangesAndStayUntouched) {
    writeRaw("holy_sword_info.json", kGarbageBase64);
    writeRaw("holy_swords.json", kGarbageNotBase64);
    HolySword* h = load();
    EXPECT_EQ(h->uplevel(1), 1);
    EXPECT_EQ(h->setFightSword(2), 1);
    EXPECT_EQ(h->addStone(5), 1);
    h->unlockAndSave(2);
    // The totals read as zero while the info save is unreadable, and none of the refused calls may
    // change them.
    expectInfo(h, 0, 0, 0, 0);
    EXPECT_EQ(fileBytes("holy_sword_info.json"), kGarbageBase64);
    EXPECT_EQ(fileBytes("holy_swords.json"), kGarbageNotBase64);

    // An array where an object belongs is as bad as garbage.
    restartProcess();
    // This text is valid JSON, so a parse check alone would accept it; the model also has to
    // insist on an object.
    writeSave("holy_sword_info.json", "[1,2,3]");
    h = load();
    EXPECT_EQ(h->addStone(5), 1);
}

// The sample tables under res/: five swords in one chain, each with ten levels.
class HolySwordSampleTest : public HolySwordModelTest {};

TEST_F(HolySwordSampleTest, FiveSwordsInOneChain) {
    HolySword* h = HolySword::instance();
    h->readSwordConfigFile();
    h->readLevelConfigFile();
    ASSERT_EQ(h->swordConfigMap.size(), 5u);
    for (int id = 1; id <= 5; ++id) {
        const auto& row = h->swordConfigMap.at(id);
        // The last sword has next 0, which marks the end of the chain.
        EXPECT_EQ(row.next, id < 5 ? id + 1 : 0);
        EXPECT_EQ(row.fighter_id, 4000 + id);
        EXPECT_NE(h->getLevelId(id, 1), 0);
        EXPECT_EQ(h->maxLevelMap.at(id), 10);
        if (row.next != 0) {
            // The lock level must be reachable: if it lay above the sword's highest level, the
            // successor could never be opened by levelling.
            EXPECT_LE(row.lock_level, h->maxLevelMap.at(id));
        }
    }
}

} // namespace
