/*
 * Exercises the weighted reward draws of Lucky on two pools, normal and special, each with its own
 * tickets, free draw, weights and total. Most tests go through load(), seed the generator for a
 * chosen pick, draw, and compare the model's maps and totals with the saved files. A win lowers
 * the picked weight by up to 100, and a total under 5001 brings the whole pool back to its table
 * rates. restartProcess() flushes the files and drops the singleton, so a second load() shows what
 * was really saved.
 */
#include "data/Lucky.h"

#include "ModelTestSupport.h"
#include "engine/io/Json.h"

#include <cstdlib>
#include <map>
#include <numeric>
#include <string>

namespace {

// A seed whose first draw, reduced modulo range, is r.
long seedFor(int range, int r) {
    // Ends only on a match, so r must lie in 0..range-1. The search uses up the generator's first
    // draw, which is why callers pass the result to srand48 again.
    for (long seed = 0;; ++seed) {
        ::srand48(seed);
        if (std::labs(::lrand48()) % range == r) return seed;
    }
}

int sum(const std::map<int, int>& weights) {
    return std::accumulate(weights.begin(), weights.end(), 0, [](int s, const auto& w) { return s + w.second; });
}

// The model keeps its id tables across instances, as a process would; a test starts without them.
class LuckyModelTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // These tables are static and outlive the singleton that the base SetUp destroys; left
        // filled, they would carry one test's ids into the next.
        Lucky::configIdTable.clear();
        Lucky::normalConfigIdTable.clear();
        Lucky::specialConfigIdTable.clear();
    }
};

// Fixture pools: normal {1: 6000, 2: 3000, 3: 1000}, special {11: 6000, 12: 3000, 13: 1000} with
// bound counts 1, 5 and 0; a row of type 3 that belongs to neither.
class LuckyTest : public LuckyModelTest {
protected:
    void SetUp() override {
        LuckyModelTest::SetUp();
        // Must follow the base SetUp, which points the resource root at the sample tables and
        // would undo this choice.
        useFixtureTables("data/data2/lucky");
    }

    // Runs the load steps in the order the model relies on: tables first, then the saved info or
    // its defaults, then the weights, whose sum replaces the total from the info. The tip comes
    // last, when the states are known.
    static Lucky* load() {
        Lucky* l = Lucky::instance();
        l->readLuckyConfig();
        if (!l->readJson()) {
            l->save2EmptyJson();
            l->parseJson();
        }
        l->readThres();
        l->checkTip();
        return l;
    }

    void writeWeights(const char* file, int id0, const int (&rates)[3]) const {
        writeSave(file, weightsJson(id0, rates));
    }
    // Gives three consecutive ids: id0 = 1 with {6000, 50, 1000} yields ids 1, 2 and 3 in that
    // order.
    static std::string weightsJson(int id0, const int (&rates)[3]) {
        std::string s = "[";
        for (int i = 0; i < 3; ++i) {
            // The std::string in the middle is needed because two C strings cannot be joined with
            // +.
            s += (i ? "," : "") + std::string("{\"lucky_id\":") + std::to_string(id0 + i) +
                 ",\"rate\":" + std::to_string(rates[i]) + "}";
        }
        return s + "]";
    }
};

TEST_F(LuckyTest, FreshGameWritesTheInfoAtOnceAndTheWeightsWhenLoading) {
    Lucky* l = Lucky::instance();
    l->readLuckyConfig();
    EXPECT_EQ(l->normalConfigMap.size(), 3u);
    EXPECT_EQ(l->specialConfigMap.size(), 3u);
    ASSERT_FALSE(l->readJson());
    l->save2EmptyJson();
    EXPECT_EQ(readSave("lucky_info.json"),
              "{\"normal_state\":1,\"special_state\":1,\"normal_ticket\":1,\"special_ticket\":1,"
              "\"normal_total_thres\":10000,\"special_total_thres\":10000}");
    ASSERT_EQ(l->parseJson(), 1);
    // Building and parsing the defaults touches the info file alone; the weights are written by
    // readThres() below.
    EXPECT_FALSE(saveExists("lucky_normal_thres.json"));
    l->readThres();
    EXPECT_EQ(readSave("lucky_normal_thres.json"),
              "[{\"lucky_id\":1,\"rate\":6000},{\"lucky_id\":2,\"rate\":3000},{\"lucky_id\":3,\"rate\":1000}]");
    EXPECT_TRUE(saveExists("lucky_special_thres.json"));
    l->checkTip();
    EXPECT_TRUE(l->getTip());
    EXPECT_EQ(l->getNormalTicket(), 1);
    EXPECT_EQ(l->getSpecialState(), 1);

    // Missing weight files: the totals follow the table, whatever the info file says.
    restartProcess();
    // Removed after the restart, because its flush would write back a file still in the queue.
    std::remove(savePath("lucky_normal_thres.json").c_str());
    std::remove(savePath("lucky_special_thres.json").c_str());
    writeSave("lucky_info.json",
              "{\"normal_state\":0,\"special_state\":0,\"normal_ticket\":4,\"special_ticket\":5,"
              "\"normal_total_thres\":7777,\"special_total_thres\":8888}");
    l = load();
    EXPECT_EQ(l->getNormalTotalThres(), 10000);
    EXPECT_EQ(l->getSpecialTotalThres(), 10000);
    EXPECT_EQ(l->getSpecialTicket(), 5);
    // Both states are 0, so the tip stays down even with 4 and 5 tickets in hand.
    EXPECT_FALSE(l->getTip());
}

TEST_F(LuckyTest, ThePickWalksTheRunningSumInRisingIdOrder) {
    struct Case {
        int r;
        int won;
    };
    // The running sums are 6000, 9000 and 10000, and the first one above r wins: 5999 gives reward
    // 1, while 6000 is not below 6000 and gives reward 2.
    const Case cases[] = {{6500, 2}, {0, 1}, {5999, 1}, {6000, 2}, {8999, 2}, {9000, 3}, {9999, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        restartProcess();
        // Without the info and weight files, each case starts again with one ticket and the full
        // table weights.
        std::remove(savePath("lucky_info.json").c_str());
        std::remove(savePath("lucky_normal_thres.json").c_str());
        Lucky* l = load();
        ::srand48(seedFor(10000, c.r));
        EXPECT_EQ(l->drawNormal(), c.won);
        EXPECT_EQ(l->normalThresMap.at(c.won), l->normalConfigMap.at(c.won).rate - 100);
        EXPECT_EQ(l->getNormalTotalThres(), 9900);
        EXPECT_EQ(l->getNormalTicket(), 0);
    }
    // r = 6500 over {6000, 3000, 1000}: reward 2 at 2900, total 9900, in both files.
    eng::json::Document info;
    // The files hold the last case of the loop, r = 9999, where reward 3 at index 2 went from 1000
    // to 900.
    eng::json::Document weights;
    ASSERT_TRUE(eng::json::parse(info, readSave("lucky_info.json")));
    ASSERT_TRUE(eng::json::parse(weights, readSave("lucky_normal_thres.json")));
    EXPECT_EQ(eng::json::getInt(info, "normal_total_thres"), 9900);
    EXPECT_EQ(eng::json::getInt(info, "normal_ticket"), 0);
    EXPECT_EQ(eng::json::getInt(weights[2], "rate"), 900);
}

TEST_F(LuckyTest, WinsLowerAWeightByAtMostAHundredAndNeverBelowZero) {
    writeWeights("lucky_normal_thres.json", 1, {6000, 50, 1000});
    Lucky* l = load();
    // 6000 + 50 + 1000 = 7050 replaces the 10000 of the default info.
    EXPECT_EQ(l->getNormalTotalThres(), 7050) << "saved weights are read back with their sum";
    l->addNormalTicket(1);
    ::srand48(seedFor(7050, 6020));
    EXPECT_EQ(l->drawNormal(), 2);
    // 6020 falls between 6000 and 6050, so reward 2 wins; it has only 50 to give, and the total
    // drops by 50 rather than 100.
    EXPECT_EQ(l->normalThresMap.at(2), 0);
    EXPECT_EQ(l->getNormalTotalThres(), 7000);
    ::srand48(seedFor(7000, 6000));
    // With r = 6000 the running sum is 6000 after reward 1 and still 6000 after reward 2, so the
    // walk goes on to reward 3.
    EXPECT_EQ(l->drawNormal(), 3) << "a weight of 0 is never won";
    EXPECT_EQ(l->normalThresMap.at(3), 900);
}

TEST_F(LuckyTest, FallingBelow5001RestoresThePool) {
    // The sum is 5050, so a single full win of 100 is enough to cross the threshold.
    writeWeights("lucky_normal_thres.json", 1, {3950, 100, 1000});
    Lucky* l = load();
    ASSERT_EQ(l->getNormalTotalThres(), 5050);
    ::srand48(seedFor(5050, 10));
    EXPECT_EQ(l->drawNormal(), 1);  // 5050 -> 4950: restored at once
    EXPECT_EQ(l->getNormalTotalThres(), 10000);
    EXPECT_EQ(l->normalThresMap, (std::map<int, int>{{1, 6000}, {2, 3000}, {3, 1000}}));
    eng::json::Document info;
    ASSERT_TRUE(eng::json::parse(info, readSave("lucky_info.json")));
    EXPECT_EQ(eng::json::getInt(info, "normal_total_thres"), 10000);
    EXPECT_EQ(readSave("lucky_normal_thres.json"),
              "[{\"lucky_id\":1,\"rate\":6000},{\"lucky_id\":2,\"rate\":3000},{\"lucky_id\":3,\"rate\":1000}]")
        << "the weight file follows the restored pool";
}

TEST_F(LuckyTest, WeightsAndTotalsAgreeAfterARestart) {
    Lucky* l = load();
    l->addNormalTicket(20);
    l->addSpecialTicket(3);
    for (int i = 0; i < 20; ++i) ASSERT_NE(l->drawNormal(), 0);
    for (int i = 0; i < 3; ++i) ASSERT_NE(l->drawSpecial(), 0);
    // Copies, because the restart destroys the object that l points to.
    const std::map<int, int> normal = l->normalThresMap;
    const std::map<int, int> special = l->specialThresMap;
    // 20 wins of 100 each: the table weights are multiples of 100 and a weight of 0 is never won,
    // so no win takes less.
    ASSERT_EQ(l->getNormalTotalThres(), 8000);
    ASSERT_EQ(sum(normal), 8000);

    restartProcess();
    l = load();
    EXPECT_EQ(l->normalThresMap, normal);
    EXPECT_EQ(l->specialThresMap, special);
    EXPECT_EQ(l->getNormalTotalThres(), 8000);
    EXPECT_EQ(l->getSpecialTotalThres(), sum(special));
    // Every reward stays within reach: the last id of the walk still wins.
    ::srand48(seedFor(8000, 7999));
    l->addNormalTicket(1);
    EXPECT_EQ(l->drawNormal(), 3);
}

TEST_F(LuckyTest, RefusedDrawsWriteNothing) {
    Lucky* l = load();
    ASSERT_NE(l->drawNormal(), 0);  // the one ticket
    ASSERT_NE(l->drawNormalForFree(), 0);
    ASSERT_NE(l->drawSpecialForFree(), 0);
    const std::string info = fileBytes("lucky_info.json");
    const std::string normal = fileBytes("lucky_normal_thres.json");
    // The ticket and the free draw are both used up. fileBytes() flushes the queue first, so a
    // write made by a refused draw would show in the comparison below.
    EXPECT_EQ(l->drawNormal(), 0);
    EXPECT_EQ(l->drawNormalForFree(), 0);
    EXPECT_EQ(l->drawSpecialForFree(), 0);
    EXPECT_EQ(fileBytes("lucky_info.json"), info);
    EXPECT_EQ(fileBytes("lucky_normal_thres.json"), normal);

    l->checkTip();
    // One special ticket is still held, yet the tip is down: it follows the free draws, and
    // enabling the special one is enough to raise it.
    EXPECT_FALSE(l->getTip());
    l->enableSpecialDraw();
    l->checkTip();
    EXPECT_TRUE(l->getTip());

    l->addSpecialTicket(-3);  // 1 - 3, no clamp
    EXPECT_EQ(l->getSpecialTicket(), -2);
    EXPECT_EQ(l->drawSpecial(), 0);
    EXPECT_EQ(l->getSpecialTicket(), -2);
}

TEST_F(LuckyTest, DamagedSavesGiveTheNoDataResults) {
    writeRaw("lucky_info.json", kGarbageBase64);
    Lucky* l = load();
    int ids[10];
    int counts[10];
    // Without data the normal draws answer -1 but the special ones 0, the same value as a refusal;
    // the ten-draw has its own code, 1.
    EXPECT_EQ(l->drawNormal(), -1);
    EXPECT_EQ(l->drawNormalForFree(), -1);
    EXPECT_EQ(l->drawSpecial(), 0);
    EXPECT_EQ(l->drawSpecialForFree(), 0);
    EXPECT_EQ(l->drawSpecialTen(ids, counts), 1);
    l->enableNormalDraw();
    l->addNormalTicket(5);
    // Loading, drawing and adding tickets all leave the damaged file as it was; no defaults are
    // written over it.
    EXPECT_EQ(fileBytes("lucky_info.json"), kGarbageBase64);

    // A damaged normal weight file: the special one is not even loaded.
    restartProcess();
    // With the info file gone, valid defaults are built, so the normal weights are the only damage
    // left. The special draw below fails despite its default ticket.
    std::remove(savePath("lucky_info.json").c_str());
    std::remove(savePath("lucky_special_thres.json").c_str());
    writeRaw("lucky_normal_thres.json", kGarbageNotBase64);
    l = load();
    EXPECT_EQ(l->drawNormal(), -1);
    EXPECT_EQ(l->drawSpecial(), 0);
    EXPECT_FALSE(saveExists("lucky_special_thres.json"));
    EXPECT_EQ(fileBytes("lucky_normal_thres.json"), kGarbageNotBase64);
}

TEST_F(LuckyTest, TenDrawsSeeEachOthersWeights) {
    Lucky* l = load();
    int ids[10];
    int counts[10];
    l->addSpecialTicket(8);
    // 1 + 8 = 9 tickets are one short: the result is 2 and none are spent. With 3 more, 12 - 10
    // leaves 2.
    EXPECT_EQ(l->drawSpecialTen(ids, counts), 2);
    EXPECT_EQ(l->getSpecialTicket(), 9);
    l->addSpecialTicket(3);
    ASSERT_EQ(l->drawSpecialTen(ids, counts), 0);
    EXPECT_EQ(l->getSpecialTicket(), 2);
    for (int k = 0; k < 10; ++k) {
        ASSERT_TRUE(ids[k] == 11 || ids[k] == 12 || ids[k] == 13) << ids[k];
        const int bound = l->specialConfigMap.at(ids[k]).bound_count;
        EXPECT_GE(counts[k], 1);
        EXPECT_LE(counts[k], bound < 1 ? 1 : bound) << "a bound_count of 0 gives 1";
    }
    // Ten wins of 100 each, taken from the weights as they stand after the pick before.
    EXPECT_EQ(l->getSpecialTotalThres(), 9000);
    EXPECT_EQ(sum(l->specialThresMap), 9000);

    // A reset in the middle of the ten: later picks draw from the restored pool.
    restartProcess();
    writeWeights("lucky_special_thres.json", 11, {2600, 2000, 500});
    l = load();
    ASSERT_EQ(l->getSpecialTotalThres(), 5100);
    l->addSpecialTicket(9);
    ASSERT_EQ(l->drawSpecialTen(ids, counts), 0);
    // The first pick takes 5100 to 5000, below 5001, so the pool returns to 10000; the other nine
    // picks take 900 from it.
    EXPECT_EQ(l->getSpecialTotalThres(), 10000 - 900);
    EXPECT_EQ(sum(l->specialThresMap), 10000 - 900);
}

TEST_F(LuckyTest, AnEmptyPoolDrawsNothingAndNeverDivides) {
    useFixtureTables("data/data2/lucky_empty");
    Lucky* l = load();
    EXPECT_EQ(l->getNormalTotalThres(), 0);
    // The total is the divisor of the pick, so 0 must be caught before the modulo. The result
    // equals a refusal, but here the ticket is gone.
    EXPECT_EQ(l->drawNormal(), 0);
    EXPECT_EQ(l->getNormalTicket(), 0) << "the ticket is spent";
    // Filled with 7 so that the zeros checked below can only come from the draw itself.
    int ids[10] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    int counts[10] = {};
    l->addSpecialTicket(9);
    EXPECT_EQ(l->drawSpecialTen(ids, counts), 0);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(ids[k], 0);
        EXPECT_EQ(counts[k], 0);
    }
}

// The sample tables under res/: both pools weigh more than the reset threshold.
class LuckySampleTest : public LuckyModelTest {};

TEST_F(LuckySampleTest, BothPoolsAreDrawable) {
    Lucky* l = Lucky::instance();
    l->readLuckyConfig();
    EXPECT_GE(l->normalConfigMap.size(), 5u);
    EXPECT_GE(l->specialConfigMap.size(), 5u);
    // Read after readLuckyConfig() alone, which already sets the totals from the tables. The extra
    // 100 means one win cannot trigger a reset.
    EXPECT_GT(l->getNormalTotalThres(), Lucky::kResetBelow + 100);
    EXPECT_GT(l->getSpecialTotalThres(), Lucky::kResetBelow + 100);
    for (const auto& [id, row] : l->specialConfigMap) EXPECT_GE(row.bound_count, 1) << id;
}

} // namespace
