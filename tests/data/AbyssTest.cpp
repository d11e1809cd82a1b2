/*
 * Drives the Abyss model through its load step, then checks return codes, state in memory and the
 * exact save text. A change goes through the Abyss instance to abyss_info.json, so the tests
 * compare getAbyssData() with the file. Tests that need the saved state read afresh call
 * restartProcess() before load(). The codes seen here are 0 for done, 1 for an unreadable save, 2
 * for a closed stage or no reset left, and 3 for a stage with no fights left.
 */
#include "data/Abyss.h"

#include "ModelTestSupport.h"
#include "engine/io/Json.h"

#include <string>

namespace {

class AbyssTest : public ModelTest {
protected:
    // The fixture tables must be chosen before load(), because readAbyssConfigFile() fills the map
    // that the tests count and index.
    void SetUp() override {
        ModelTest::SetUp();
        useFixtureTables("data/data2/abyss");
    }

    // When readJson() answers false, the default text is built and parsed in memory, without
    // creating a file. A damaged save does not end in these defaults: it leaves open_stage_count
    // at 0 instead of 1.
    static Abyss* load() {
        Abyss* a = Abyss::instance();
        a->readAbyssConfigFile();
        if (!a->readJson()) {
            a->save2EmptyCoreStr();
            a->parseJson();
        }
        return a;
    }
};

TEST_F(AbyssTest, FreshStateHasThreeFightsOnStageOneAndNoFileUntilTheFirstChange) {
    Abyss* a = load();
    ASSERT_EQ(a->abyssConfigMap.size(), 10u);
    EXPECT_EQ(a->abyssConfigMap.at(3).stage_id, 10003);
    EXPECT_EQ(a->abyssConfigMap.at(3).animation, "boss3");

    const __ABYSS_INFO info = a->getAbyssData();
    EXPECT_EQ(info.open_stage_count, 1);
    EXPECT_EQ(info.max_reset_count, 0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(info.reset_count[i], 0);
        EXPECT_EQ(info.fight_count[i], 3);
    }
    EXPECT_FALSE(saveExists("abyss_info.json"));

    EXPECT_EQ(a->checkStart(1), 0);
    EXPECT_FALSE(saveExists("abyss_info.json")) << "checkStart writes nothing";
    EXPECT_EQ(a->start(1), 0);
    EXPECT_EQ(a->start(1), 0);
    EXPECT_EQ(a->start(1), 0);
    // Three fights are spent, so the fourth start answers 3. Stage 2 still has its three fights
    // but is closed, which gives 2.
    EXPECT_EQ(a->start(1), 3);
    EXPECT_EQ(a->start(2), 2);
    EXPECT_EQ(a->getAbyssData().fight_count[0], 0);
    // The whole text is compared, so key order counts too. Keys number the stages from 1 while the
    // arrays count from 0: fight_count_1 is fight_count[0].
    EXPECT_EQ(readSave("abyss_info.json"),
              "{\"open_stage_count\":1,\"max_reset_count\":0,"
              "\"reset_count_1\":0,\"reset_count_2\":0,\"reset_count_3\":0,\"reset_count_4\":0,\"reset_count_5\":0,"
              "\"reset_count_6\":0,\"reset_count_7\":0,\"reset_count_8\":0,\"reset_count_9\":0,\"reset_count_10\":0,"
              "\"fight_count_1\":0,\"fight_count_2\":3,\"fight_count_3\":3,\"fight_count_4\":3,\"fight_count_5\":3,"
              "\"fight_count_6\":3,\"fight_count_7\":3,\"fight_count_8\":3,\"fight_count_9\":3,\"fight_count_10\":3}");
}

TEST_F(AbyssTest, OnlyWinningTheHighestOpenStageOpensTheNext) {
    Abyss* a = load();
    a->win(1);
    EXPECT_EQ(a->getAbyssData().open_stage_count, 2);
    a->win(1);  // an older stage
    EXPECT_EQ(a->getAbyssData().open_stage_count, 2);
    // Here each win is on the highest open stage: win(2) opens 3, and so on until win(9) opens 10.
    // win(10) has no stage left to open, so the count stays at 10.
    for (int s = 2; s <= 10; ++s) a->win(s);
    EXPECT_EQ(a->getAbyssData().open_stage_count, 10);
    const std::string before = fileBytes("abyss_info.json");
    a->win(10);
    EXPECT_EQ(a->getAbyssData().open_stage_count, 10);
    EXPECT_EQ(fileBytes("abyss_info.json"), before);
    EXPECT_EQ(a->checkStart(10), 0);
}

TEST_F(AbyssTest, StagesOutsideOneToTenAreRefusedAndStoreNothing) {
    Abyss* a = load();
    for (int s = 1; s < 10; ++s) a->win(s);  // every stage open
    a->addMaxResetCount(2);
    // Taken after the wins and the grant have written their changes, so a difference later can
    // only come from a refused call.
    const std::string before = fileBytes("abyss_info.json");
    struct Case {
        int stage;
        int start;  // checkStart and start
        int reset;
    };
    const Case cases[] = {
        {0, 3, 2},    // below the range: like a spent stage
        {-4, 3, 2},   // far below
        {11, 2, 2},   // above the range: like a closed stage
        {1000, 2, 2}, // far above
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a->checkStart(c.stage), c.start) << c.stage;
        EXPECT_EQ(a->start(c.stage), c.start) << c.stage;
        EXPECT_EQ(a->resetAbyss(c.stage), c.reset) << c.stage;
    }
    EXPECT_EQ(fileBytes("abyss_info.json"), before);
    // Keys end in the stage number, so a value stored for stage 11 would show up as a key ending
    // in _11.
    EXPECT_EQ(readSave("abyss_info.json").find("_11"), std::string::npos);
}

TEST_F(AbyssTest, ResetRestoresExactlyOneFightAndFollowsTheAllowance) {
    Abyss* a = load();
    EXPECT_EQ(a->resetAbyss(1), 2) << "no reset granted yet";

    a->addMaxResetCount(2);
    __ABYSS_INFO info = a->getAbyssData();
    EXPECT_EQ(info.max_reset_count, 2);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(info.reset_count[i], 2);

    // Three starts bring stage 1 to 0 fights. The reset gives back one fight (0 to 1) and uses one
    // reset (2 to 1), so one more start succeeds and the next answers 3.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(a->start(1), 0);
    EXPECT_EQ(a->resetAbyss(1), 0);
    info = a->getAbyssData();
    EXPECT_EQ(info.fight_count[0], 1);
    EXPECT_EQ(info.reset_count[0], 1);
    EXPECT_EQ(a->start(1), 0);
    EXPECT_EQ(a->start(1), 3);

    a->addMaxResetCount(1);  // stage 1 had 1 left, the others 2: all move by one, capped at 3
    info = a->getAbyssData();
    EXPECT_EQ(info.max_reset_count, 3);
    EXPECT_EQ(info.reset_count[0], 2);
    EXPECT_EQ(info.reset_count[1], 3);

    // 3 - 5 would be -2; the allowance and the count of each stage stop at 0 instead.
    a->addMaxResetCount(-5);
    info = a->getAbyssData();
    EXPECT_EQ(info.max_reset_count, 0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(info.reset_count[i], 0);
}

TEST_F(AbyssTest, DailyRefreshGivesThreeFightsAndTheFullAllowance) {
    Abyss* a = load();
    a->addMaxResetCount(2);
    ASSERT_EQ(a->start(1), 0);
    // This uses one of stage 1's two resets, so the 2 expected below shows that the refresh
    // refills the resets as well as the fights.
    ASSERT_EQ(a->resetAbyss(1), 0);
    EXPECT_EQ(a->refreshAbyss(), 0);
    const __ABYSS_INFO info = a->getAbyssData();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(info.fight_count[i], 3);
        EXPECT_EQ(info.reset_count[i], 2);
    }
}

TEST_F(AbyssTest, DamagedSaveRefusesEveryChangeAndIsNeverReplaced) {
    for (const char* garbage : {kGarbageNotBase64, kGarbageBase64}) {
        restartProcess();
        writeRaw("abyss_info.json", garbage);
        Abyss* a = load();
        EXPECT_EQ(a->getAbyssData().open_stage_count, 0);
        EXPECT_EQ(a->checkStart(1), 1);
        EXPECT_EQ(a->start(1), 1);
        EXPECT_EQ(a->resetAbyss(1), 1);
        EXPECT_EQ(a->refreshAbyss(), 1);
        a->win(1);
        a->addMaxResetCount(3);
        EXPECT_EQ(a->getAbyssData().max_reset_count, 0);
        // Compares raw bytes: had a refused call saved the zeroed state, the player's damaged file
        // would be lost for good.
        EXPECT_EQ(fileBytes("abyss_info.json"), garbage);
    }
}

TEST_F(AbyssTest, SavedStateSurvivesARestart) {
    Abyss* a = load();
    a->win(1);
    a->addMaxResetCount(1);
    ASSERT_EQ(a->start(2), 0);
    const std::string text = a->getCoreStr();

    restartProcess();
    a = load();
    const __ABYSS_INFO info = a->getAbyssData();
    EXPECT_EQ(info.open_stage_count, 2);
    EXPECT_EQ(info.max_reset_count, 1);
    // Index 4 is stage 5, which is still closed here: a granted reset reaches closed stages too.
    EXPECT_EQ(info.reset_count[4], 1);
    EXPECT_EQ(info.fight_count[1], 2);
    EXPECT_EQ(a->getCoreStr(), text);
    // Stage 2 was saved with 2 fights. The refresh lifts it to 3 and the start takes it back to 2,
    // so the state equals the saved one.
    ASSERT_EQ(a->refreshAbyss(), 0);
    ASSERT_EQ(a->start(2), 0);
    EXPECT_EQ(a->getCoreStr(), text) << "the same state encodes to the same text";
}

// The sample tables under res/: ten stages, each fighting a stage of set 100.
class AbyssSampleTest : public ModelTest {};

TEST_F(AbyssSampleTest, TenStagesFightStagesOfSetOneHundred) {
    Abyss* a = Abyss::instance();
    a->readAbyssConfigFile();
    ASSERT_EQ(a->abyssConfigMap.size(), 10u);
    const rapidjson::Document* stages = GameReader::getDocInstance("data/tarpu_stage.json");
    ASSERT_NE(stages, nullptr);
    for (const auto& [id, row] : a->abyssConfigMap) {
        bool found = false;
        for (const auto& s : stages->GetArray()) {
            // found stays true once a row matches both the id and the chapter, so the position of
            // that row does not matter.
            found = found || (eng::json::getInt(s, "id") == row.stage_id && eng::json::getInt(s, "chapter_id") == 100);
        }
        EXPECT_TRUE(found) << "abyss " << id << " fights stage " << row.stage_id;
        EXPECT_GE(row.pet_fragment_id, 1);
        EXPECT_GE(row.pet_fragment_count, 1);
        EXPECT_FALSE(row.animation.empty());
    }
}

} // namespace
