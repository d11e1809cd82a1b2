/*
 * Checks the VIT model: a base amount that refills up to a cap, and a plus amount that sits on top
 * without one. The total is base plus plus. Success is coded differently per call: useVIT() and
 * restoreVIT() return 1 when done and 0 when refused, while buyVIT() returns 0 when done, 1
 * without a usable state and 2 when no purchases are left. As in the tower tests, a fresh game
 * leaves no file until something changes.
 */
#include "ModelLoadSteps.h"
#include "ModelTestSupport.h"

#include "data/VIT.h"

#include <string>

namespace {
using datatest::loadVIT;

// Arguments follow the key order of the save, because whole strings are compared.
std::string state(int maxBase, int base, int plus, int buy, int maxBuy) {
    return "{\"max_base\":" + std::to_string(maxBase) + ",\"base\":" + std::to_string(base) +
           ",\"plus\":" + std::to_string(plus) + ",\"buy_count\":" + std::to_string(buy) +
           ",\"max_buy_count\":" + std::to_string(maxBuy) + "}";
}
} // namespace

class VITTest : public ModelTest {};

TEST_F(VITTest, FreshGameHasAHundredAndNoFile) {
    VIT* v = loadVIT();
    EXPECT_EQ(v->getTotalVIT(), 100);
    EXPECT_EQ(v->getBaseVIT(), 100);
    EXPECT_EQ(v->getMaxBaseVIT(), 100);
    EXPECT_EQ(v->getBuyCount(), 2);
    EXPECT_EQ(v->getmaxBuyCount(), 2);
    EXPECT_FALSE(saveExists("VIT.json"));
    EXPECT_EQ(decode(v->getCoreStr()), state(100, 100, 0, 2, 2));
}

TEST_F(VITTest, SpendingTakesBaseFirst) {
    struct Case {
        int base, plus, n;
        int code, newBase, newPlus;
        const char* why;
    };
    // Spending 30 from 10 and 50 empties base and takes the other 20 from plus, leaving 30. Asking
    // for 61 when 60 are there takes nothing at all.
    const Case cases[] = {
        {10, 50, 60, 1, 0, 0, "exactly everything"},
        {10, 50, 61, 0, 10, 50, "one short: nothing taken"},
        {10, 50, 30, 1, 0, 30, "base emptied first, the rest from plus"},
        {40, 5, 30, 1, 10, 5, "base alone suffices"},
        {10, 50, 0, 1, 10, 50, "nothing to spend still rewrites"},
    };
    for (const Case& c : cases) {
        restartProcess();
        writeSave("VIT.json", state(100, c.base, c.plus, 2, 2));
        VIT* v = loadVIT();
        // Must come after loading, which needs the file, and before spending, so that a file found
        // later can only be a new write.
        files().removeFile(savePath("VIT.json"));
        EXPECT_EQ(v->useVIT(c.n), c.code) << c.why;
        EXPECT_EQ(v->getBaseVIT(), c.newBase) << c.why;
        EXPECT_EQ(v->getPlusVIT(), c.newPlus) << c.why;
        // Written exactly when spent (the file was removed to tell).
        EXPECT_EQ(saveExists("VIT.json"), c.code == 1) << c.why;
        if (c.code == 1) {
            EXPECT_EQ(readSave("VIT.json"), state(100, c.newBase, c.newPlus, 2, 2)) << c.why;
        }
    }
}

TEST_F(VITTest, PurchasesGoIntoPlusPastTheCap) {
    VIT* v = loadVIT();
    EXPECT_EQ(v->buyVIT(), 0);
    EXPECT_EQ(v->buyVIT(), 0);
    EXPECT_EQ(v->buyVIT(), 2);
    EXPECT_EQ(v->getBuyCount(), 0);
    // Each purchase adds 50 to plus, so two give 100 + 100, although base was already at its cap.
    EXPECT_EQ(v->getTotalVIT(), 200);
    EXPECT_EQ(readSave("VIT.json"), state(100, 100, 100, 0, 2));
    v->resetBuyCount();
    EXPECT_EQ(v->getBuyCount(), 2);
}

TEST_F(VITTest, RegenerationFillsBaseUpToTheCap) {
    writeSave("VIT.json", state(100, 98, 7, 2, 2));
    VIT* v = loadVIT();
    // 98 + 5 stops at 100; the surplus 3 is dropped and does not spill into plus, which stays 7.
    EXPECT_EQ(v->restoreVIT(5), 1);
    EXPECT_EQ(v->getBaseVIT(), 100);
    files().removeFile(savePath("VIT.json"));
    EXPECT_EQ(v->restoreVIT(5), 1);  // at the cap: still rewritten
    EXPECT_EQ(readSave("VIT.json"), state(100, 100, 7, 2, 2));
}

TEST_F(VITTest, AdditionsAndAllowances) {
    VIT* v = loadVIT();
    // 2 - 5 would be -3, but both the purchases left and their maximum stop at 0.
    v->addMaxBuyCount(-5);
    EXPECT_EQ(v->getBuyCount(), 0);
    EXPECT_EQ(v->getmaxBuyCount(), 0);
    v->addPlusVIT(10);
    v->addPlusVIT(-20);  // plus has no floor
    EXPECT_EQ(v->getPlusVIT(), -10);
    v->addMaxBaseVIT(-150);  // nor has the cap
    EXPECT_EQ(v->getMaxBaseVIT(), -50);
    // Lowering the cap does not cut base, so 100 stays above a cap of -50, and the total is 100 -
    // 10 = 90.
    EXPECT_EQ(v->getBaseVIT(), 100);
    EXPECT_EQ(readSave("VIT.json"), state(-50, 100, -10, 0, 0));
    EXPECT_EQ(v->getTotalVIT(), 90);
}

TEST_F(VITTest, DamagedFileLoadsEmptyAndIsNeverReplaced) {
    // The last sample parses as JSON but is an array, and must be refused like the unreadable
    // ones.
    for (const std::string& bytes : {std::string(kGarbageNotBase64), std::string(kGarbageBase64), encode("[]")}) {
        restartProcess();
        writeRaw("VIT.json", bytes);
        VIT* v = loadVIT();
        EXPECT_EQ(v->getTotalVIT(), 0);
        EXPECT_EQ(v->useVIT(1), 0);
        EXPECT_EQ(v->restoreVIT(1), 0);
        EXPECT_EQ(v->buyVIT(), 1);
        v->addPlusVIT(5);
        v->addMaxBaseVIT(5);
        v->resetBuyCount();
        v->addMaxBuyCount(1);
        EXPECT_EQ(fileBytes("VIT.json"), bytes);
    }
}

TEST_F(VITTest, SaveAndReloadGivesTheSameState) {
    VIT* v = loadVIT();
    ASSERT_EQ(v->buyVIT(), 0);
    // After one purchase there are 100 base and 50 plus. Spending 120 empties base and leaves 30
    // in plus.
    ASSERT_EQ(v->useVIT(120), 1);
    v->addMaxBuyCount(1);
    const std::string text = v->getCoreStr();
    restartProcess();
    VIT* again = loadVIT();
    EXPECT_EQ(again->getCoreStr(), text);
    EXPECT_EQ(again->getTotalVIT(), 30);
    EXPECT_EQ(again->getBaseVIT(), 0);
    // One purchase left plus the added one gives 2, while the maximum grows from 2 to 3.
    EXPECT_EQ(again->getBuyCount(), 2);
    EXPECT_EQ(again->getmaxBuyCount(), 3);
}
