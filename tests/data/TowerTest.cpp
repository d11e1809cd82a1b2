/*
 * Checks the tower model's floor progress, sweeps, resets and saving. Tests usually write a start
 * state built by state(), load it with loadTower(), then compare return codes, the struct from
 * getTowerData() and the file text. Code 0 means done, 1 that no usable state was loaded, 2 that
 * the request does not apply now, and 3 that a sweep is already running. Refused calls leave the
 * save as it was.
 */
#include "ModelTestSupport.h"

#include "data/Tower.h"

#include <map>
#include <string>

namespace {
// The hall rules' load step (the stage rows of set 200 belong to the chapter model).
Tower* loadTower() {
    Tower* t = Tower::instance();
    t->readTowerConfigFile();
    // With no save, the defaults are built and parsed in memory, and no file appears until a
    // change. A damaged file must not come this way, or it would load as a fresh game at floor 1.
    if (!t->readJson()) {
        t->save2EmptyCoreStr();
        t->parseJson();
    }
    return t;
}

// Builds the save text in the model's own key order, since the tests compare whole strings. The
// same helper therefore serves as input to writeSave() and as the expected result.
std::string state(int open, int curr, int reset, int maxReset, int sweep) {
    return "{\"open_count\":" + std::to_string(open) + ",\"curr_tower\":" + std::to_string(curr) +
           ",\"reset_count\":" + std::to_string(reset) + ",\"max_reset_count\":" + std::to_string(maxReset) +
           ",\"sweep_state\":" + std::to_string(sweep) + "}";
}
} // namespace

class TowerTest : public ModelTest {};

TEST_F(TowerTest, FreshGameWritesNothingUntilTheFirstChange) {
    Tower* t = loadTower();
    EXPECT_FALSE(saveExists("tower_info.json"));
    const __TOWER_INFO i = t->getTowerData();
    EXPECT_EQ(i.curr_tower, 1);
    EXPECT_EQ(i.open_count, 1);
    EXPECT_EQ(i.reset_count, 1);
    EXPECT_EQ(i.max_reset_count, 1);
    EXPECT_EQ(i.sweep_state, 0);
    EXPECT_EQ(t->towerConfigMap.size(), 10u);
    EXPECT_EQ(t->towerConfigMap.at(4).stage_id, 20004);
    EXPECT_EQ(decode(t->getCoreStr()), state(1, 1, 1, 1, 0));
}

TEST_F(TowerTest, WinningAFloor) {
    struct Case {
        int open, curr, floor;    // before
        int code, newOpen, newCurr;
        const char* why;
    };
    // Winning moves curr_tower up by one, and open_count follows only when the highest opened
    // floor was won. From open 5 and current 1, winning floor 1 gives 5 and 2. Both stop at 10,
    // the number of floors in the table.
    const Case cases[] = {
        {1, 1, 1, 0, 2, 2, "the highest opened floor opens the next"},
        {5, 1, 1, 0, 5, 2, "after a reset: one floor up, nothing opened"},
        {5, 5, 5, 0, 6, 6, "the highest floor again"},
        {10, 10, 10, 0, 10, 10, "the top floor stays the top"},
        {5, 3, 11, 2, 5, 3, "no such floor"},
        {5, 3, -1, 2, 5, 3, "a negative floor is no floor either"},
    };
    for (const Case& c : cases) {
        restartProcess();
        writeSave("tower_info.json", state(c.open, c.curr, 1, 1, 0));
        Tower* t = loadTower();
        const std::string before = fileBytes("tower_info.json");
        EXPECT_EQ(t->win(c.floor), c.code) << c.why;
        EXPECT_EQ(t->getTowerData().open_count, c.newOpen) << c.why;
        EXPECT_EQ(t->getTowerData().curr_tower, c.newCurr) << c.why;
        if (c.code == 0) {
            EXPECT_EQ(readSave("tower_info.json"), state(c.newOpen, c.newCurr, 1, 1, 0)) << c.why;
        } else {
            EXPECT_EQ(fileBytes("tower_info.json"), before) << c.why;
        }
    }
}

TEST_F(TowerTest, SweepStatesAndCodes) {
    // Open 6 with current 3 leaves floors 3, 4 and 5 to sweep; floor 6 itself is not included.
    writeSave("tower_info.json", state(6, 3, 1, 1, 0));
    Tower* t = loadTower();
    // The steps must run in the order start, end, take reward. Ending or taking before a start is
    // refused with 2.
    EXPECT_EQ(t->endSweepTower(), 2);
    EXPECT_EQ(t->takeSweepReward(), 2);
    EXPECT_EQ(t->checkSweepTower(), 0);
    EXPECT_EQ(t->startSweepTower(), 0);
    EXPECT_EQ(t->getTowerData().sweep_state, 1);
    EXPECT_EQ(t->checkSweepTower(), 3);
    EXPECT_EQ(t->startSweepTower(), 3);
    EXPECT_EQ(t->start(3), 2);

    // Floors 3, 4, 5 give gem 2 x2, gem 2 x1, gem 3 x2: every floor pays its own gems.
    std::map<int, int> gems{{9, 1}};
    // Gems are added to the caller's map: gem 2 gets 2 + 1 = 3, gem 3 gets 2, and the existing
    // entry for gem 9 stays.
    t->getSweepGems(gems);
    EXPECT_EQ(gems, (std::map<int, int>{{2, 3}, {3, 2}, {9, 1}}));

    EXPECT_EQ(t->endSweepTower(), 0);
    EXPECT_EQ(t->endSweepTower(), 2);
    EXPECT_EQ(t->takeSweepReward(), 0);
    // Taking the reward, not ending the sweep, is followed by current floor 6 and an idle state,
    // which lets start() succeed again.
    EXPECT_EQ(t->getTowerData().curr_tower, 6);
    EXPECT_EQ(t->getTowerData().sweep_state, 0);
    EXPECT_EQ(t->checkSweepTower(), 2);  // nothing left between curr_tower and open_count
    EXPECT_EQ(t->start(6), 0);
    EXPECT_EQ(readSave("tower_info.json"), state(6, 6, 1, 1, 0));
}

TEST_F(TowerTest, NothingToSweepWinsOverARunningSweep) {
    // Current equals open while a sweep is marked as running. The answer 2 rather than 3 shows
    // that the empty range is checked first.
    writeSave("tower_info.json", state(4, 4, 1, 1, 1));
    EXPECT_EQ(loadTower()->checkSweepTower(), 2);
}

TEST_F(TowerTest, ResetsAndTheirAllowance) {
    writeSave("tower_info.json", state(5, 4, 1, 1, 0));
    Tower* t = loadTower();
    // A reset sends the player to floor 1 and uses up one reset; refreshTower() fills the count up
    // to the allowance again.
    EXPECT_EQ(t->resetTower(), 0);
    EXPECT_EQ(t->getTowerData().curr_tower, 1);
    EXPECT_EQ(t->getTowerData().reset_count, 0);
    EXPECT_EQ(t->resetTower(), 2);
    EXPECT_EQ(t->refreshTower(), 0);
    EXPECT_EQ(t->getTowerData().reset_count, 1);

    t->addMaxResetCount(-2);  // the resets left are not clamped, the allowance is
    // 1 - 2 gives -1 resets left, while the allowance stops at 0. A negative count must refuse a
    // reset just like zero.
    EXPECT_EQ(t->getTowerData().reset_count, -1);
    EXPECT_EQ(t->getTowerData().max_reset_count, 0);
    EXPECT_EQ(t->resetTower(), 2);
    EXPECT_EQ(readSave("tower_info.json"), state(5, 1, -1, 0, 0));
}

TEST_F(TowerTest, DamagedFileLoadsEmptyAndIsNeverReplaced) {
    // The last sample is valid JSON but an array, so a successful parse alone is not enough to
    // accept a save.
    for (const std::string& bytes : {std::string(kGarbageNotBase64), std::string(kGarbageBase64), encode("[1]")}) {
        restartProcess();
        writeRaw("tower_info.json", bytes);
        Tower* t = loadTower();
        // Zero tells this empty state apart from a fresh game, which starts at floor 1.
        EXPECT_EQ(t->getTowerData().curr_tower, 0);
        const int codes[] = {t->refreshTower(),    t->resetTower(),    t->checkSweepTower(), t->startSweepTower(),
                             t->endSweepTower(),   t->takeSweepReward(), t->start(1),        t->win(1)};
        for (int code : codes) EXPECT_EQ(code, 1);
        std::map<int, int> gems;
        t->getSweepGems(gems);
        EXPECT_TRUE(gems.empty());
        t->addMaxResetCount(3);
        EXPECT_EQ(fileBytes("tower_info.json"), bytes);
    }
}

TEST_F(TowerTest, SaveAndReloadGivesTheSameState) {
    Tower* t = loadTower();
    ASSERT_EQ(t->win(1), 0);
    ASSERT_EQ(t->win(2), 0);
    t->addMaxResetCount(2);
    // Two wins leave current and open both at 3, so there is nothing to sweep and the state stays
    // idle.
    ASSERT_EQ(t->startSweepTower(), 2);
    const std::string text = t->getCoreStr();
    restartProcess();
    Tower* again = loadTower();
    EXPECT_EQ(again->getCoreStr(), text);
    EXPECT_EQ(again->getTowerData().open_count, 3);
    EXPECT_EQ(again->getTowerData().max_reset_count, 3);
}
