// The settlement of a won fight on the real models and their save files: gold, experience and
// VIT; stars; first clears; star boxes, unlocks and the next stage; the abyss, tower and arena
// rewards.
#include "BattleLogicSupport.h"
#include "data/Abyss.h"
#include "data/Arena.h"
#include "data/Arms.h"
#include "data/Pet.h"
#include "data/Tower.h"
#include "data/VIT.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

class Settlement : public BattleLogicTest {
protected:
    // The victory screen's report: hero hp out of 100 and the seconds left.
    static void settle(int heroHp, int secondsLeft, int heroMaxHp = 100) {
        request(__E2L_FIGHT_STAR{.id = 10, .heroHp = heroHp, .heroMaxHp = heroMaxHp, .secondsLeft = secondsLeft});
    }
    // Wins a campaign stage of the current chapter with the given report.
    void win(int stageId, int heroHp = 100, int secondsLeft = 170) {
        fight(stageId);
        m_core->setStageResult(1);
        settle(heroHp, secondsLeft);
    }
    [[nodiscard]] static __STAGE_SAVE_DATA saved(int stageId) {
        const auto& map = Singleton<Chapter>::instance()->stageSaveMap;
        auto it = map.find(stageId);
        return it == map.end() ? __STAGE_SAVE_DATA{} : it->second;
    }
};

TEST_F(Settlement, CampaignWinPaysGoldExperienceAndTakesVIT) {
    setTotalVIT(50);
    const __ACCOUNT_DATA before = Singleton<Account>::instance()->getData();
    win(1001);
    const __ACCOUNT_DATA after = Singleton<Account>::instance()->getData();
    // Stage 1001: 120 gold and 50 experience, 350 and 120 more on the first clear, 5 VIT.
    EXPECT_EQ(after.gold - before.gold, 120 + 350);
    EXPECT_EQ(after.exp - before.exp, 50 + 120);
    EXPECT_EQ(Singleton<VIT>::instance()->getTotalVIT(), 45);
    const auto star = m_sent.last<__L2E_STAGE_STAR>(22);
    EXPECT_EQ(star.campaignStage, 1);
    EXPECT_EQ(star.gold, 120);
    EXPECT_EQ(star.exp, 50);
    EXPECT_EQ(star.firstGold, 350);
    EXPECT_EQ(star.firstExp, 120);
    EXPECT_EQ(star.rewardIcon, "");
    const auto exp = m_sent.last<__L2E_UPDATE_EXP>(116);
    EXPECT_EQ(exp.level, after.level);
    EXPECT_EQ(exp.levelUp, after.level > before.level ? 1 : 0);
    EXPECT_EQ(exp.force, Singleton<Account>::instance()->getForce());
    const std::vector<int> ids = m_sent.l2eIds();
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[ids.size() - 2], 22);
    EXPECT_EQ(ids.back(), 116);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_HALL_TIP>(118).tip, 7);

    // The second win pays no first-clear bonus and shows none.
    const int gold = after.gold;
    win(1001);
    EXPECT_EQ(Singleton<Account>::instance()->getData().gold - gold, 120);
    EXPECT_EQ(m_sent.last<__L2E_STAGE_STAR>(22).firstGold, 0);
    EXPECT_EQ(m_sent.last<__L2E_STAGE_STAR>(22).firstExp, 0);
}

// A win with too little VIT is still settled; the charge alone is refused.
TEST_F(Settlement, ShortVITDoesNotStopTheSettlement) {
    setTotalVIT(2);
    const int gold = Singleton<Account>::instance()->getData().gold;
    win(1001);
    EXPECT_EQ(Singleton<VIT>::instance()->getTotalVIT(), 2);
    EXPECT_EQ(Singleton<Account>::instance()->getData().gold - gold, 470);
    EXPECT_EQ(m_sent.count(22), 1);
}

// Slots 1 and 2 hold the first two rated conditions; equal values do not earn the star.
TEST_F(Settlement, StarsByTimeHpAndBottles) {
    struct Case {
        int stage;           // 1001 rates time 115 and hp 50 (bottles 1 too, but two are taken)
        int hp, seconds;     // 1006 rates time 90 and bottles 1 (no hp threshold)
        int bottles;
        int flags[3], kinds[3], values[3];
        const char* why;
    } cases[] = {
        {1001, 51, 116, 0, {1, 1, 1}, {0, 1, 2}, {0, 115, 50}, "both above"},
        {1001, 50, 115, 0, {1, 0, 0}, {0, 1, 2}, {0, 115, 50}, "equal earns nothing"},
        {1001, 100, 170, 2, {1, 1, 1}, {0, 1, 2}, {0, 115, 50}, "the third condition is not rated"},
        {1006, 10, 91, 0, {1, 1, 1}, {0, 1, 3}, {0, 90, 0}, "no hp threshold: bottles take slot 2"},
        {1006, 10, 91, 1, {1, 1, 0}, {0, 1, 3}, {0, 90, 0}, "one bottle of one allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fight(c.stage);
        setDiamonds(1000);
        for (int b = 0; b < c.bottles; ++b) request(13);
        m_core->setStageResult(1);
        settle(c.hp, c.seconds);
        const auto star = m_sent.last<__L2E_STAGE_STAR>(22);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(star.starFlags[i], c.flags[i]) << "slot " << i;
            EXPECT_EQ(star.starKinds[i], c.kinds[i]) << "slot " << i;
            EXPECT_EQ(star.starValues[i], c.values[i]) << "slot " << i;
        }
    }
}

// Stars once earned stay; the won stage's next stage opens; the stage's feature unlock opens.
TEST_F(Settlement, CampaignWinSavesStarsOpensTheNextStageAndTheUnlock) {
    ASSERT_EQ(Singleton<Account>::instance()->unlockDataMap.at(1).lock, 1);
    win(1002, 100, 170);
    win(1002, 10, 10);
    const __STAGE_SAVE_DATA s = saved(1002);
    EXPECT_EQ(s.star1 + s.star2 + s.star3, 3);
    EXPECT_TRUE(saved(1003).open);
    // Unlock 1 belongs to stage 1002: opened by the win, its animation still to play.
    EXPECT_EQ(Singleton<Account>::instance()->unlockDataMap.at(1).lock, 2);
    restartProcess();
    Singleton<ChapterLogic>::instance();  // reads "chapter.json" again
    Singleton<Chapter>::instance()->enterChapter(1);
    EXPECT_TRUE(saved(1003).open);
    EXPECT_EQ(saved(1002).star3, 1);
    Account* account = Singleton<Account>::instance();
    account->readUnlockJson();
    EXPECT_EQ(account->unlockDataMap.at(1).lock, 2);
}

// The unlock states are read, never inserted: a stage whose feature has no saved entry leaves
// "unlock.json" as it was.
TEST_F(Settlement, UnlockStatesAreNotInserted) {
    Account* account = Singleton<Account>::instance();
    const std::size_t entries = account->unlockDataMap.size();
    const std::string file = readSave("unlock.json");
    win(1001);  // no feature unlocks with stage 1001
    EXPECT_EQ(account->unlockDataMap.size(), entries);
    EXPECT_EQ(readSave("unlock.json"), file);
}

// Star boxes open with 9, 18 and 30 stars, only in chapters 3 and above (a save whose chapter 2
// has boxes in state 0 keeps them there).
TEST_F(Settlement, StarBoxesOnlyFromChapterThree) {
    writeSave("chapter.json", R"([{"chapterId": 1, "box1": 0, "box2": 0, "box3": 0, "open": 1},
        {"chapterId": 2, "box1": 0, "box2": 0, "box3": 0, "open": 1},
        {"chapterId": 3, "box1": 0, "box2": 0, "box3": 0, "open": 1}])");
    ASSERT_EQ(Singleton<Chapter>::instance()->readJson(), 1);
    struct Case {
        int chapter;
        int box1;
    } cases[] = {{2, 0}, {3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        for (int k = 1; k <= 3; ++k) win(c.chapter * 1000 + k, 100, 170);  // three stars each
        EXPECT_EQ(Singleton<Chapter>::instance()->getChapterStarCount(), 9);
        EXPECT_EQ(Chapter::saveMap.at(c.chapter).box1, c.box1);
        EXPECT_EQ(Chapter::saveMap.at(c.chapter).box2, 0);  // 18 stars not reached
    }
}

// Every file the settlement writes decodes again as JSON.
TEST_F(Settlement, EverySavedFileDecodes) {
    win(1002);
    fight(10001, 1);
    settle(0, 0, 0);
    fight(20001, 0, 1);
    settle(0, 0, 0);
    eng::flushPendingWrites();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        const std::string name = entry.path().filename().string();
        eng::json::Document doc;
        EXPECT_TRUE(eng::json::parse(doc, readSave(name))) << name;
    }
    EXPECT_GT(files, 5);
}

TEST_F(Settlement, AbyssWinGivesPetFragmentsAndOpensTheNext) {
    Pet* pet = Singleton<Pet>::instance();
    const int fragments = pet->petDataMap.count(1) ? pet->petDataMap.at(1).fragment_count : 0;
    const int gold = Singleton<Account>::instance()->getData().gold;
    const int opened = Singleton<Abyss>::instance()->getAbyssData().open_stage_count;
    for (int round = 1; round <= 2; ++round) {
        fight(10001, 1);
        m_core->setStageResult(1);
        settle(0, 0, 0);  // the abyss victory screen sends zeros
    }
    // Abyss 1 gives one fragment of pet 1; stage 10001 always pays its first-clear amounts too.
    EXPECT_EQ(pet->petDataMap.at(1).fragment_count - fragments, 2);
    const __STAGE_CONFIG stage = Singleton<Chapter>::instance()->stageConfigMap.at(10001);
    EXPECT_EQ(Singleton<Account>::instance()->getData().gold - gold, 2 * (stage.bounds_gold + stage.first_gold));
    EXPECT_EQ(Singleton<Abyss>::instance()->getAbyssData().open_stage_count, std::max(opened, 2));
    const auto star = m_sent.last<__L2E_STAGE_STAR>(22);
    EXPECT_EQ(star.campaignStage, 0);
    EXPECT_EQ(star.rewardIcon, pet->petConfigMap.at(1).icon);
    EXPECT_EQ(star.rewardCount, 1);
    EXPECT_EQ(star.starFlags[0], 0);
    EXPECT_EQ(star.firstGold, 0);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_HALL_TIP>(118).tip, 7);
}

TEST_F(Settlement, TowerWinGivesGemsAndBothTips) {
    Arms* arms = Singleton<Arms>::instance();
    const int gems = arms->gemDataMap.count(1) ? arms->gemDataMap.at(1) : 0;
    fight(20001, 0, 1);
    m_core->setStageResult(1);
    m_sent.clear();
    settle(0, 0, 0);
    EXPECT_EQ(arms->gemDataMap.at(1) - gems, 2);  // floor 1: two of gem 1
    const auto star = m_sent.last<__L2E_STAGE_STAR>(22);
    EXPECT_EQ(star.rewardIcon, arms->gemConfigMap.at(1).icon);
    EXPECT_EQ(star.rewardCount, 2);
    std::vector<int> tips;
    for (const auto& e : m_sent.entries())
        if (e.family == "L2E" && e.id == 118) tips.push_back(std::any_cast<__L2E_UPDATE_HALL_TIP>(e.copy).tip);
    EXPECT_EQ(tips, (std::vector<int>{4, 7}));
    EXPECT_EQ(Singleton<Tower>::instance()->getTowerData().curr_tower, 2);
}

// The arena is settled when the opponent's death ends or the hero dies: the division's gold,
// 30 points for a win and 10 for a loss, the division icons after the fight.
TEST_F(Settlement, ArenaWinAndLoss) {
    Arena* arena = Singleton<Arena>::instance();
    const __ARENA_INFO start = arena->getCoreData();
    const __ARENA_DIVISION_CONFIG division = arena->divisionConfigMap.at(start.division);
    int gold = Singleton<Account>::instance()->getData().gold;

    fight(50000, 0, 0, 1);
    kill(5000001, 1101);
    EXPECT_EQ(m_core->getStageResult(), 1);
    EXPECT_EQ(m_sent.count(15), 0);
    const auto won = m_sent.last<__L2E_ARENA_RESULT>(19);
    EXPECT_EQ(won.gold, division.win_gold);
    EXPECT_EQ(won.scoreChange, 30);
    EXPECT_EQ(won.score, arena->getCoreData().score);
    EXPECT_EQ(won.score, start.score + 30);
    EXPECT_EQ(won.icon, arena->divisionConfigMap.at(arena->getCoreData().division).icon);
    EXPECT_EQ(Singleton<Account>::instance()->getData().gold - gold, division.win_gold);
    EXPECT_EQ(m_sent.count(14), 1);  // readied by the opponent's kill

    gold = Singleton<Account>::instance()->getData().gold;
    const __ARENA_INFO mid = arena->getCoreData();
    fight(50000, 0, 0, 1);
    request(7);
    EXPECT_EQ(m_core->getStageResult(), 2);
    EXPECT_EQ(m_sent.count(16), 0);  // no revive in the arena
    const auto lost = m_sent.last<__L2E_ARENA_RESULT>(20);
    EXPECT_EQ(lost.scoreChange, 10);
    EXPECT_EQ(lost.gold, arena->divisionConfigMap.at(mid.division).lose_gold);
    EXPECT_EQ(Singleton<Account>::instance()->getData().gold - gold, lost.gold);  // the loser is paid too
    EXPECT_EQ(lost.score, arena->getCoreData().score);
}

// The arena branch of the settlement (the arena is settled before any victory screen, so only a
// direct report reaches it): a win on the arena model, no stars.
TEST_F(Settlement, ArenaBranchOfTheSettlement) {
    Arena* arena = Singleton<Arena>::instance();
    const int score = arena->getCoreData().score;
    fight(50000, 0, 0, 1);
    m_core->setStageResult(1);
    settle(100, 10);
    EXPECT_EQ(arena->getCoreData().score, score + 30);
    const auto star = m_sent.last<__L2E_STAGE_STAR>(22);
    EXPECT_EQ(star.campaignStage, 0);
    EXPECT_EQ(star.starFlags[0], 0);
    EXPECT_EQ(m_sent.count(19), 0);
}

} // namespace
