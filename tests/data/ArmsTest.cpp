/*
 * Drives the Arms model through weapon levels, sockets and gems, and after a change compares its
 * maps, totals, return codes and save files with worked values. A test gets its model from load(),
 * which reads the three config tables and then the two saves, or builds starting data where a save
 * gives none. The id tables are static and outlive an instance, so ArmsModelTest empties them
 * before a test. Where a test calls restartProcess(), it loads again and judges what came back
 * from the files.
 */
#include "data/Arms.h"

#include "ModelTestSupport.h"
#include "engine/io/Json.h"

#include <cstdio>
#include <string>

namespace {

// The model keeps its id tables across instances, as a process would; a test starts without them.
class ArmsModelTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Arms::armsConfigIdTable.clear();
        Arms::levelConfigIdTable.clear();
        Arms::gemConfigIdTable.clear();
    }
};

// The numbers in these tests hang on the fixture tables: weapon 1 has levels up to 6, weapon 2
// stops at level 2 and weapon 3 has no level rows. Gems 1, 2, 3, 6 and 7 share a type and have
// levels equal to their ids. Changing a table means working the expected values out again.
class ArmsTest : public ArmsModelTest {
protected:
    void SetUp() override {
        ArmsModelTest::SetUp();
        useFixtureTables("data/data2/arms");
    }

    // A read that returns false means there is no save to take, so starting data is built as a
    // string and parsed into the maps by the same parser. Nothing reaches the disk on this path,
    // which is why a fresh player has no save files until the first change.
    static Arms* load() {
        Arms* a = Arms::instance();
        a->readArmsConfigFile();
        a->readLevelConfigFile();
        a->readGemConfigFile();
        if (!a->readGemJson()) {
            a->save2EmptyGemStr();
            a->parseGemJson();
        }
        if (!a->readCoreJson()) {
            a->save2EmptyCoreStr();
            a->parseCoreJson();
        }
        return a;
    }

    // Raises one level at a time, so each level's stats and socket openings are applied on the
    // way. The ASSERT ends the loop when a raise is refused; without it a target above the highest
    // level would loop forever. It leaves this helper only, and the calling test goes on.
    static void raiseTo(Arms* a, int armsId, int level) {
        while (a->armsDataMap[armsId].level < level) ASSERT_EQ(a->uplevelArms(armsId), 0);
    }

    void expectTotals(const Arms* a, int hp, int attack, int defence, int crit, int decrit) {
        EXPECT_EQ(a->getTotalHp(), hp);
        EXPECT_EQ(a->getTotalAttack(), attack);
        EXPECT_EQ(a->getTotalDefence(), defence);
        EXPECT_EQ(a->getTotalCrit(), crit);
        EXPECT_EQ(a->getTotalDecrit(), decrit);
    }
};

TEST_F(ArmsTest, FreshWeaponsStartAtLevelOneWithSocketOneOpenAndOneGem) {
    Arms* a = load();
    ASSERT_EQ(a->armsDataMap.size(), 3u);
    // In lock_pos 0 is open and 1 is locked; in gem_id 0 is an empty socket. Both arrays count
    // from 0, while the save keys and removeGem count sockets from 1.
    const __ARMS_INFO& w = a->armsDataMap.at(1);
    EXPECT_EQ(w.level, 1);
    EXPECT_EQ(w.lock_pos[0], 0);
    for (int s = 1; s < 6; ++s) EXPECT_EQ(w.lock_pos[s], 1);
    for (int s = 0; s < 6; ++s) EXPECT_EQ(w.gem_id[s], 0);
    EXPECT_EQ(a->gemDataMap.at(1), 1);
    EXPECT_EQ(a->gemDataMap.at(2), 0);
    expectTotals(a, 0, 0, 0, 0, 0);
    EXPECT_FALSE(saveExists("arms_info.json"));
    EXPECT_FALSE(saveExists("gem_info.json"));
    const std::string core = decode(a->getCoreStr());
    // rfind with start position 0 can match at the very beginning only, so a result of 0 means
    // "starts with". The text also pins the key order of a row.
    EXPECT_EQ(core.rfind("[{\"arms_id\":1,\"level\":1,\"hp\":0,\"attack\":0,\"defence\":0,\"crit\":0,\"decrit\":0,"
              "\"gem_id1\":0,\"gem_id2\":0,\"gem_id3\":0,\"gem_id4\":0,\"gem_id5\":0,\"gem_id6\":0,"
              "\"lock_pos1\":0,\"lock_pos2\":1,\"lock_pos3\":1,\"lock_pos4\":1,\"lock_pos5\":1,\"lock_pos6\":1},"
              "{\"arms_id\":2,",
              0),
              0u)
        << core;
    EXPECT_EQ(decode(a->getGemStr()).rfind("[{\"gem_id\":1,\"count\":1},{\"gem_id\":2,\"count\":0},", 0), 0u);

    // getLevelId turns a weapon and a level into a level row id, and 0 stands for no such row:
    // weapon 2 ends at level 2, so level 3 gives 0.
    EXPECT_EQ(a->getLevelId(1, 5), 5);
    EXPECT_EQ(a->getLevelId(2, 2), 8);
    EXPECT_EQ(a->getLevelId(2, 3), 0);
    std::map<int, int> fitting;
    // The first argument is a gem type, not a weapon id. Gems 4, 5 and 8 are of other types and
    // stay out. The extra parentheses around the expected map keep the macro from splitting it at
    // its commas.
    a->filterGems(1, fitting);
    EXPECT_EQ(fitting, (std::map<int, int>{{1, 1}, {2, 2}, {3, 3}, {6, 6}, {7, 7}}));
}

TEST_F(ArmsTest, RaisingAWeaponAddsItsLevelRowsAndOpensSockets) {
    Arms* a = load();
    raiseTo(a, 1, 4);
    EXPECT_EQ(a->armsDataMap[1].lock_pos[1], 1) << "socket 2 waits for level 5";
    ASSERT_EQ(a->uplevelArms(1), 0);
    const __ARMS_INFO& w = a->armsDataMap.at(1);
    EXPECT_EQ(w.level, 5);
    EXPECT_EQ(w.lock_pos[0], 0);
    EXPECT_EQ(w.lock_pos[1], 0);
    EXPECT_EQ(w.lock_pos[2], 1);
    // Levels 2..5 each add hp 10 x level, attack and defence = level, crit and decrit 1.
    EXPECT_EQ(w.hp, 140);
    EXPECT_EQ(w.attack, 14);
    EXPECT_EQ(w.crit, 4);
    expectTotals(a, 140, 14, 14, 4, 4);

    // An unlock level of 1 or less still waits for the first raise.
    EXPECT_EQ(a->armsDataMap[2].lock_pos[1], 1);
    ASSERT_EQ(a->uplevelArms(2), 0);
    for (int s = 0; s < 6; ++s) EXPECT_EQ(a->armsDataMap[2].lock_pos[s], 0);
    // Totals run over all weapons: 14 from weapon 1 and 7 from the one raise of weapon 2.
    EXPECT_EQ(a->getTotalAttack(), 21);

    eng::json::Document doc;
    ASSERT_TRUE(eng::json::parse(doc, readSave("arms_info.json")));
    EXPECT_EQ(eng::json::getInt(doc[0], "level"), 5);
    EXPECT_EQ(eng::json::getInt(doc[0], "lock_pos2"), 0);
    EXPECT_EQ(eng::json::getInt(doc[0], "hp"), 140);
}

TEST_F(ArmsTest, AWeaponAtItsHighestLevelIsRefusedAndNothingIsWritten) {
    Arms* a = load();
    raiseTo(a, 1, 6);
    // The raises have already written the file, so equal bytes later show that a refused raise
    // does not save.
    const std::string before = fileBytes("arms_info.json");
    EXPECT_TRUE(a->isMaxLevel(1));
    EXPECT_EQ(a->uplevelArms(1), 2);
    EXPECT_TRUE(a->isMaxLevel(3)) << "no level rows at all";
    EXPECT_EQ(a->uplevelArms(3), 2);
    EXPECT_EQ(fileBytes("arms_info.json"), before);
    EXPECT_EQ(a->armsDataMap[1].level, 6);
}

TEST_F(ArmsTest, AssembleChecksInItsOrderAndCombinesThreeIntoOne) {
    writeSave("gem_info.json",
              "[{\"gem_id\":1,\"count\":3},{\"gem_id\":2,\"count\":2},{\"gem_id\":3,\"count\":9},"
              "{\"gem_id\":4,\"count\":0},{\"gem_id\":5,\"count\":0},{\"gem_id\":6,\"count\":0},"
              "{\"gem_id\":7,\"count\":0},{\"gem_id\":8,\"count\":0}]");
    Arms* a = load();
    // Each call fails at a different check, and the counts are chosen to tell them apart: gem 3
    // has nine pieces, so its refusal can come only from the missing next level, while gem 2 has a
    // next level but one piece too few.
    EXPECT_EQ(a->assembleGem(99), 2) << "no gem row";
    EXPECT_EQ(a->assembleGem(3), 3) << "no level-4 gem of its type";
    EXPECT_EQ(a->assembleGem(2), 4) << "two gems only";
    // Three of gem 1 become one of gem 2, 2 + 1 = 3, which is just enough for the next call: gem 2
    // drops to 0 and gem 3 goes from 9 to 10.
    EXPECT_EQ(a->assembleGem(1), 0);
    EXPECT_EQ(a->gemDataMap[1], 0);
    EXPECT_EQ(a->gemDataMap[2], 3);
    EXPECT_EQ(a->assembleGem(2), 0);
    EXPECT_EQ(a->gemDataMap[2], 0);
    EXPECT_EQ(a->gemDataMap[3], 10);
    eng::json::Document doc;
    ASSERT_TRUE(eng::json::parse(doc, readSave("gem_info.json")));
    EXPECT_EQ(eng::json::getInt(doc[2], "count"), 10);

    // The row checks come before the data check.
    restartProcess();
    writeRaw("gem_info.json", kGarbageBase64);
    a = load();
    // With an unreadable gem save the codes for a missing row (2) and a missing next level (3)
    // still come first. Gem 1 passes both and stops at the data check with 1, ahead of the count
    // check that would give 4.
    EXPECT_EQ(a->assembleGem(99), 2);
    EXPECT_EQ(a->assembleGem(7), 3);
    EXPECT_EQ(a->assembleGem(1), 1);
    EXPECT_EQ(fileBytes("gem_info.json"), kGarbageBase64);
}

TEST_F(ArmsTest, FillTakesTheFirstOpenEmptySocketAndRemoveUndoesIt) {
    writeSave("gem_info.json",
              "[{\"gem_id\":1,\"count\":2},{\"gem_id\":2,\"count\":1},{\"gem_id\":3,\"count\":0},"
              "{\"gem_id\":4,\"count\":1},{\"gem_id\":5,\"count\":0},{\"gem_id\":6,\"count\":0},"
              "{\"gem_id\":7,\"count\":0},{\"gem_id\":8,\"count\":1}]");
    Arms* a = load();
    raiseTo(a, 1, 5);  // sockets 1 and 2 open
    // A copy, not a reference, so the stats from before the gems remain for comparison.
    const __ARMS_INFO start = a->armsDataMap[1];
    const int hp0 = a->getTotalHp();

    EXPECT_EQ(a->fillGem(1, 3), 2) << "none owned";
    EXPECT_EQ(a->fillGem(1, 1), 0);
    EXPECT_EQ(a->armsDataMap[1].gem_id[0], 1);
    EXPECT_EQ(a->fillGem(1, 2), 0);
    EXPECT_EQ(a->armsDataMap[1].gem_id[1], 2) << "socket 1 is taken";
    // Gems 1 and 2 add 35 hp between them, and the weapon and the total must move by the same
    // amount.
    EXPECT_EQ(a->armsDataMap[1].hp, start.hp + 35);
    EXPECT_EQ(a->getTotalHp(), hp0 + 35);
    EXPECT_EQ(a->gemDataMap[1], 1);
    EXPECT_EQ(a->gemDataMap[2], 0);
    const std::string arms = fileBytes("arms_info.json");
    // One gem 1 is still owned, so code 3 comes from the full sockets and not from the count. A
    // refused fill must neither spend the gem nor write the file.
    EXPECT_EQ(a->fillGem(1, 1), 3) << "every open socket is filled";
    EXPECT_EQ(fileBytes("arms_info.json"), arms);
    EXPECT_EQ(a->gemDataMap[1], 1);

    // A gem of a type that no stat matches fills a socket and raises nothing.
    EXPECT_EQ(a->fillGem(2, 8), 0);
    EXPECT_EQ(a->armsDataMap[2].gem_id[0], 8);
    EXPECT_EQ(a->armsDataMap[2].attack, 0);

    // removeGem takes a socket number from 1 to 6, not a gem id. It has to take back exactly what
    // fillGem added, both in stats and in the gem count, or repeated fill and remove would drift.
    EXPECT_EQ(a->removeGem(1, 2), 0);
    EXPECT_EQ(a->removeGem(1, 1), 0);
    const __ARMS_INFO& w = a->armsDataMap[1];
    EXPECT_EQ(w.hp, start.hp);
    EXPECT_EQ(w.gem_id[0], 0);
    EXPECT_EQ(w.gem_id[1], 0);
    EXPECT_EQ(a->getTotalHp(), hp0);
    EXPECT_EQ(a->gemDataMap[1], 2);
    EXPECT_EQ(a->gemDataMap[2], 1);

    restartProcess();
    // The stats are saved with the gems' share included, so loading must not add the gems a second
    // time.
    a = load();
    EXPECT_EQ(a->armsDataMap[1].hp, start.hp);
    EXPECT_EQ(a->getTotalHp(), hp0);
    EXPECT_EQ(a->gemDataMap[1], 2);
    EXPECT_EQ(a->armsDataMap[2].gem_id[0], 8);
}

TEST_F(ArmsTest, RemoveNeverCreditsAGemThatIsNotThere) {
    // The stored 500 hp is not what level 5 gives (140), so the check at the end also shows that
    // loading keeps the saved stats and does not work them out again. Weapons 2 and 3 leave out
    // most keys and still load.
    writeSave("arms_info.json",
              "[{\"arms_id\":1,\"level\":5,\"hp\":500,\"attack\":0,\"defence\":0,\"crit\":0,\"decrit\":0,"
              "\"gem_id1\":99,\"gem_id2\":0,\"gem_id3\":0,\"gem_id4\":0,\"gem_id5\":0,\"gem_id6\":0,"
              "\"lock_pos1\":0,\"lock_pos2\":0,\"lock_pos3\":1,\"lock_pos4\":1,\"lock_pos5\":1,\"lock_pos6\":1},"
              "{\"arms_id\":2,\"level\":1},{\"arms_id\":3,\"level\":1}]");
    Arms* a = load();
    const std::string arms = fileBytes("arms_info.json");
    const std::string gems = fileBytes("gem_info.json");
    struct Case {
        int socket;
        const char* why;
    };
    const Case cases[] = {
        {2, "an open empty socket"},
        {3, "a locked socket"},
        {1, "a gem id without a row"},
        {0, "below socket 1"},
        {7, "above socket 6"},
        {-100, "far outside"},
    };
    // The range has to be checked before the socket number becomes an array index, as 0, 7 and
    // -100 lie outside the six entries. Socket 1 holds gem 99, which has no row: it stays in
    // place, since there is no count to credit.
    for (const Case& c : cases) EXPECT_EQ(a->removeGem(1, c.socket), 2) << c.why;
    EXPECT_EQ(fileBytes("arms_info.json"), arms);
    EXPECT_EQ(fileBytes("gem_info.json"), gems);
    EXPECT_EQ(a->gemDataMap[1], 1);
    EXPECT_EQ(a->armsDataMap[1].hp, 500);
    EXPECT_EQ(a->armsDataMap[1].gem_id[0], 99);
}

TEST_F(ArmsTest, AddGemNeverGoesBelowZero) {
    Arms* a = load();
    a->addGem(5, 3);
    EXPECT_EQ(a->gemDataMap[5], 3);
    // 3 - 10 would be -7; the count stops at 0.
    a->addGem(5, -10);
    EXPECT_EQ(a->gemDataMap[5], 0);
    const std::string gems = fileBytes("gem_info.json");
    a->addGem(42, 5);  // no such gem
    EXPECT_EQ(fileBytes("gem_info.json"), gems);
}

TEST_F(ArmsTest, HintsForLevelUpAndForABetterGem) {
    Arms* a = load();
    // The argument is the fame at hand. The hint lists are indexed by weapon position from 0, so
    // weapon 1 is entry 0, and gem_tip_level holds the level of the gem to put in, with 0 for no
    // hint.
    a->checkTip(0);
    // Weapon 1 (hp gems): socket 1 empty and gem 1 owned; weapon 2 fits attack gems, none owned.
    EXPECT_TRUE(a->getTip());
    ASSERT_EQ(a->arms_tip.size(), 3u);
    EXPECT_TRUE(a->arms_tip[0]);
    EXPECT_FALSE(a->level_tip[0]) << "level 1 costs 100 fame";
    EXPECT_EQ(a->gem_tip_level[0], 1);
    EXPECT_FALSE(a->arms_tip[1]);
    EXPECT_TRUE(a->arms_tip[2]) << "weapon 3 fits hp gems too";
    EXPECT_FALSE(a->level_tip[2]) << "no level rows: at its highest level";

    // Exactly 100 fame is enough for a cost of 100, so the comparison includes equality.
    a->checkTip(100);
    EXPECT_TRUE(a->level_tip[0]);
    EXPECT_TRUE(a->level_tip[1]) << "weapon 2 costs 50";

    // Every open socket holding a level-6 gem: no gem hint unless a level-7 gem is owned.
    restartProcess();
    // Weapons 1 and 2 stand at their highest levels and weapon 3 has none, so no level hint can
    // hide the gem result.
    writeSave("arms_info.json",
              "[{\"arms_id\":1,\"level\":6,\"gem_id1\":6,\"gem_id2\":6,\"lock_pos1\":0,\"lock_pos2\":0,"
              "\"lock_pos3\":1,\"lock_pos4\":1,\"lock_pos5\":1,\"lock_pos6\":1},"
              "{\"arms_id\":2,\"level\":2,\"gem_id1\":5,\"gem_id2\":5,\"gem_id3\":5,\"gem_id4\":5,\"gem_id5\":5,"
              "\"gem_id6\":5},{\"arms_id\":3,\"level\":1,\"gem_id1\":6,\"lock_pos2\":1}]");
    // Four level-3 gems and one level-6 gem are owned, yet neither gives a hint: a gem must be of
    // a higher level than one already in a socket, and equal is not enough.
    writeSave("gem_info.json",
              "[{\"gem_id\":1,\"count\":0},{\"gem_id\":2,\"count\":0},{\"gem_id\":3,\"count\":4},"
              "{\"gem_id\":4,\"count\":0},{\"gem_id\":5,\"count\":0},{\"gem_id\":6,\"count\":1},"
              "{\"gem_id\":7,\"count\":0},{\"gem_id\":8,\"count\":0}]");
    a = load();
    a->checkTip(0);
    EXPECT_FALSE(a->getTip());
    a->addGem(7, 1);
    a->checkTip(0);
    EXPECT_TRUE(a->getTip());
    EXPECT_EQ(a->gem_tip_level[0], 7);
    // Gem 7 is not of the type weapon 2 takes, so its entry stays 0 while weapons 1 and 3 both
    // point to level 7.
    EXPECT_EQ(a->gem_tip_level[1], 0);
    EXPECT_EQ(a->gem_tip_level[2], 7);
}

TEST_F(ArmsTest, DamagedSavesRefuseChangesAndStayUntouched) {
    writeRaw("arms_info.json", kGarbageNotBase64);
    writeRaw("gem_info.json", kGarbageBase64);
    Arms* a = load();
    // Code 1 means the saved data could not be read. Every change is refused then, because writing
    // would replace a file that might still be recovered.
    EXPECT_EQ(a->uplevelArms(1), 1);
    EXPECT_EQ(a->fillGem(1, 1), 1);
    EXPECT_EQ(a->removeGem(1, 1), 1);
    EXPECT_EQ(a->assembleGem(1), 1);
    a->addGem(1, 5);
    EXPECT_EQ(fileBytes("arms_info.json"), kGarbageNotBase64);
    EXPECT_EQ(fileBytes("gem_info.json"), kGarbageBase64);
    expectTotals(a, 0, 0, 0, 0, 0);

    // Only the weapons damaged: the gems still refuse to move into them.
    restartProcess();
    std::remove(savePath("gem_info.json").c_str());
    a = load();
    // A fresh gem table owns one gem 1, so only the damaged weapon data can cause this refusal. No
    // gem file appears, which shows that the gem was not spent before the check.
    EXPECT_EQ(a->fillGem(1, 1), 1);
    EXPECT_FALSE(saveExists("gem_info.json"));
}

// The sample tables under res/: every weapon has level rows, opens all six sockets within its
// levels and takes gems that can be combined.
class ArmsSampleTest : public ArmsModelTest {};

// Checks tables rather than play, so the saves are not read. The fixture directory is not set
// here.
TEST_F(ArmsSampleTest, WeaponsOpenSixSocketsAndGemsCombine) {
    Arms* a = Arms::instance();
    a->readArmsConfigFile();
    a->readLevelConfigFile();
    a->readGemConfigFile();
    ASSERT_FALSE(a->armsConfigMap.empty());
    ASSERT_EQ(a->gemConfigMap.count(1), 1u) << "the gem a new player owns";
    for (const auto& [id, row] : a->armsConfigMap) {
        ASSERT_EQ(a->maxLevelMap.count(id), 1u) << "weapon " << id;
        // Starts at the second socket, as the first is open from the beginning. A level above 1
        // and no higher than the maximum means that some raise really opens the socket.
        for (int s = 1; s < 6; ++s) {
            EXPECT_GT(row.unlock_level[s], 1);
            EXPECT_LE(row.unlock_level[s], a->maxLevelMap.at(id));
        }
        // A 0 here would be a gap in the level rows, where raising the weapon would find no row.
        for (int level = 1; level <= a->maxLevelMap.at(id); ++level) EXPECT_NE(a->getLevelId(id, level), 0);
        std::map<int, int> gems;
        a->filterGems(row.type, gems);
        EXPECT_GE(gems.size(), 3u) << "gems of several levels for weapon " << id;
    }
}

} // namespace
