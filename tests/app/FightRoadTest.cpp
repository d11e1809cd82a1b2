// Fights through the game's own launch on a temporary save directory, the seed and the clock
// fixed by the sandbox: the hall's start requests, the battle scene's messages, the HUD played
// with touches, the popups tapped, and what the saves keep afterwards.
#include "tests/app/FightRoadSupport.h"

#include "battle/MonsterWave.h"
#include "control/E2LProtocol.h"
#include "data/Chapter.h"
#include "data/VIT.h"

#include <gtest/gtest.h>

namespace {

using namespace apptest;

constexpr int kStage = 1001;
constexpr int kFrameLimit = 60 * 200;  // past the stage's 180 s

class FightRoadTest : public SaveDirTest {
protected:
    // A save with the hall open and the hero strong enough to win anything.
    void prepareStrong() {
        prepareOpenSave(m_saveDir, [] { strengthen(); });
    }
    // A save with the hall open and a hero of 1 hit point.
    void prepareFrail() {
        prepareOpenSave(m_saveDir, [] {
            Account* account = Singleton<Account>::instance();
            account->changeHp(1 - account->getData().hp);
            Singleton<VIT>::instance()->addPlusVIT(100);
        });
    }
};

struct Wallet {
    int gold = 0, exp = 0, level = 0, vit = 0;
};

Wallet wallet() {
    const __ACCOUNT_DATA a = Singleton<Account>::instance()->getData();
    return {a.gold, a.exp, a.level, Singleton<VIT>::instance()->getTotalVIT()};
}

__STAGE_SAVE_DATA stageSave(int stageId) {
    auto* chapter = Singleton<Chapter>::instance();
    auto it = chapter->stageSaveMap.find(stageId);
    return it == chapter->stageSaveMap.end() ? __STAGE_SAVE_DATA{} : it->second;
}

// Pilots the fight until a popup of type T waits for its tap; false past the frame limit.
template <typename T>
bool pilotUntil(GameRun& run, int limit = kFrameLimit) {
    Pilot pilot(run.sandbox());
    for (int f = 0; f < limit; ++f) {
        if (popupWaiting<T>()) return true;
        pilot.step();
    }
    return popupWaiting<T>();
}

// Steps without touching anything until `wanted` is sent; false past the limit.
bool stepUntilMessage(GameRun& run, const Message& wanted, int limit = kFrameLimit) {
    const int from = static_cast<int>(run.messages().size());
    for (int f = 0; f < limit; ++f) {
        if (indexOf(run.messages(), wanted, from) >= 0) return true;
        run.step();
    }
    return indexOf(run.messages(), wanted, from) >= 0;
}

// Launches to the hall, notes the wallet, and starts the stage with the log cleared.
Wallet startFromHall(GameRun& run, int stageId) {
    EXPECT_TRUE(launchToHall(run));
    const Wallet w = wallet();
    run.clearMessages();
    requestStage(stageId);
    EXPECT_EQ(state(), GAME_STATE_BATTLE);
    return w;
}

// Steps until the defeat popup waits for its tap.
bool waitForFailPopup(GameRun& run) {
    for (int f = 0; f < 600 && !popupWaiting<GameFailLayer>(); ++f) run.step();
    return popupWaiting<GameFailLayer>();
}


} // namespace

TEST_F(FightRoadTest, AWonStageGoesFromTheHallToTheFightAndBackWithItsSettlementSaved) {
    prepareStrong();
    if (HasFatalFailure()) return;
    Wallet before;
    {
        GameRun run(m_saveDir);
        ASSERT_TRUE(launchToHall(run));
        before = wallet();
        run.clearMessages();
        requestStage(kStage);
        ASSERT_EQ(state(), GAME_STATE_BATTLE);
        ASSERT_TRUE(pilotUntil<GameWinLayer>(run)) << "stage " << kStage << " not won: " << describeWorld() << describe(run.messages());
        const auto& log = run.messages();
        EXPECT_TRUE(inOrder(log, {e2l(19, 1), e2l(20, kStage), e2l(21), l2e(5), l2e(6), l2e(13), e2l(12),
                                  e2l(106, 5), l2e(12), l2e(15, 1), e2l(10), l2e(22), l2e(116)}));
        EXPECT_EQ(countOf(log, l2e(6)), 7) << "one progress message per loading step";
        const int shown = indexOf(log, e2l(106, 5));
        ASSERT_GE(shown, 0);
        EXPECT_GT(indexOf(log, l2e(12)), shown) << "the first wave comes only after the fight is shown";
        EXPECT_GT(indexOf(log, e2l(12)), indexOf(log, l2e(13)));
        EXPECT_EQ(countOf(log, l2e(15)), 1);

        ASSERT_TRUE(tapBackToHall(run));
        EXPECT_GE(indexOf(run.messages(), e2l(25)), 0) << "the victory popup's tap";
        EXPECT_EQ(state(), GAME_STATE_HALL);
    }
    // A later launch reads what the fight saved.
    GameRun again(m_saveDir);
    ASSERT_TRUE(launchToHall(again));
    const Wallet after = wallet();
    EXPECT_EQ(after.gold - before.gold, 120 + 350) << "the stage's gold and its first-clear gold";
    EXPECT_TRUE(after.exp != before.exp || after.level > before.level) << "experience gained";
    EXPECT_LT(after.vit, before.vit) << "the stage's stamina taken";
    views::sendValue(19, 1);
    EXPECT_EQ(stageSave(kStage).star1, 1);
    EXPECT_TRUE(stageSave(kStage + 1).open) << "the next stage opened";

    // The second win pays the stage's gold without the first-clear bonus.
    again.clearMessages();
    requestStage(kStage);
    ASSERT_TRUE(pilotUntil<GameWinLayer>(again));
    EXPECT_EQ(wallet().gold - after.gold, 120);
    ASSERT_TRUE(tapBackToHall(again));
}

TEST_F(FightRoadTest, ADefeatWithTheReviveRefusedSettlesNothing) {
    prepareFrail();
    if (HasFatalFailure()) return;
    GameRun run(m_saveDir);
    const Wallet before = startFromHall(run, kStage);
    ASSERT_TRUE(stepUntilMessage(run, l2e(16))) << "the hero was not killed: " << describe(run.messages());
    for (int f = 0; f < 120 && !run.sandbox().tapPath("bg_img/close_button"); ++f) run.step();
    ASSERT_TRUE(waitForFailPopup(run)) << describe(run.messages());
    ASSERT_TRUE(tapBackToHall(run));
    const auto& log = run.messages();
    EXPECT_TRUE(inOrder(log, {e2l(7), l2e(16), e2l(27), l2e(18), e2l(28)}));
    EXPECT_EQ(countOf(log, l2e(22)), 0);
    EXPECT_EQ(countOf(log, e2l(10)), 0);
    run.step(2);
    const Wallet after = wallet();
    EXPECT_EQ(after.gold, before.gold);
    EXPECT_EQ(after.exp, before.exp);
    EXPECT_GE(after.vit, before.vit) << "no stamina taken";
    views::sendValue(19, 1);
    EXPECT_EQ(stageSave(kStage).star1, 0);
}

TEST_F(FightRoadTest, ARevivedHeroComesBackInTheReviveStateAndFightsOn) {
    prepareFrail();
    if (HasFatalFailure()) return;
    GameRun run(m_saveDir);
    startFromHall(run, kStage);
    ASSERT_TRUE(stepUntilMessage(run, l2e(16)));
    for (int f = 0; f < 120 && !run.sandbox().tapPath("bg_img/ok_button"); ++f) run.step();
    ASSERT_GE(indexOf(run.messages(), l2e(17)), 0) << "no revive: " << describe(run.messages());
    ActorLayer* layer = actorLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getHero(), nullptr);
    EXPECT_EQ(layer->getHero()->getCurrState(), 23);
    EXPECT_GT(heroHp(), 0.f);
    EXPECT_TRUE(inOrder(run.messages(), {e2l(7), l2e(16), e2l(26), l2e(17)}));
    // The fight goes on: the hero can die again, and the revive is offered again.
    EXPECT_TRUE(stepUntilMessage(run, l2e(16)));
}

TEST_F(FightRoadTest, APlainStageWhoseTimeRunsOutIsLost) {
    prepareStrong();
    if (HasFatalFailure()) return;
    GameRun run(m_saveDir);
    const Wallet before = startFromHall(run, kStage);
    ASSERT_TRUE(stepUntilMessage(run, l2e(21))) << "the timer did not run out";
    ASSERT_TRUE(waitForFailPopup(run)) << describe(run.messages());
    ASSERT_TRUE(tapBackToHall(run));
    EXPECT_TRUE(inOrder(run.messages(), {e2l(8), l2e(21), e2l(9), l2e(18), e2l(28)}));
    EXPECT_EQ(wallet().gold, before.gold);
}

TEST_F(FightRoadTest, TwoRunsWithTheSameSeedAndClockAreTheSame) {
    prepareStrong();
    if (HasFatalFailure()) return;
    const fs::path second = eng::makeTempDir("varno-road-twin");
    ASSERT_FALSE(second.empty());
    fs::copy(m_saveDir, second, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::vector<Message> logs[2];
    std::vector<std::pair<std::string, std::string>> files[2];
    const fs::path dirs[2] = {m_saveDir, second};
    for (int i = 0; i < 2; ++i) {
        GameRun run(dirs[i]);
        ASSERT_TRUE(launchToHall(run));
        requestStage(kStage);
        ASSERT_TRUE(pilotUntil<GameWinLayer>(run));
        ASSERT_TRUE(tapBackToHall(run));
        run.step(2);
        logs[i] = run.messages();
        for (const auto& entry : fs::directory_iterator(dirs[i])) {
            files[i].emplace_back(entry.path().filename().string(), fileBytes(entry.path()));
        }
        std::sort(files[i].begin(), files[i].end());
    }
    eng::removeTempDir(second.string());
    EXPECT_EQ(logs[0], logs[1]);
    ASSERT_EQ(files[0].size(), files[1].size());
    for (std::size_t k = 0; k < files[0].size(); ++k) {
        EXPECT_EQ(files[0][k].first, files[1][k].first);
        EXPECT_EQ(files[0][k].second, files[1][k].second) << files[0][k].first;
    }
}

// With its waves held (as a story step holds them) nothing threatens the witness, and the
// protection stage is won when its time runs out, without the time-over popup.
TEST_F(FightRoadTest, AWitnessStageWhoseTimeRunsOutIsWon) {
    prepareOpenSave(m_saveDir);
    if (HasFatalFailure()) return;
    GameRun run(m_saveDir);
    startFromHall(run, 2004);  // protect the witness, 150 s
    Singleton<MonsterWave>::instance()->setPlotStop(0);
    ASSERT_TRUE(stepUntilMessage(run, l2e(15), 60 * 160)) << describe(run.messages());
    const auto& log = run.messages();
    EXPECT_EQ(countOf(log, l2e(12)), 0) << "the waves were held";
    EXPECT_TRUE(inOrder(log, {l2e(13), e2l(8), l2e(15, 1)}));
    EXPECT_LT(indexOf(log, l2e(21)), 0) << "no time-over popup";
    for (int f = 0; f < 600 && !popupWaiting<GameWinLayer>(); ++f) run.step();
    EXPECT_TRUE(popupWaiting<GameWinLayer>());
    EXPECT_TRUE(inOrder(log, {l2e(15, 1), e2l(10), l2e(22)}));
}

// The first chapter's story on a new save: the chapter list opens mission 1's guide on stage 1,
// its start completes it, and mission 2's plot plays when the fight is shown: the elder comes,
// speaks (the dialogue tapped through), goes, and only then do the waves come.
TEST_F(FightRoadTest, TheFirstStagesPlotPlaysInTheFightBeforeItsWaves) {
    GameRun run(m_saveDir);
    ASSERT_TRUE(launchToHall(run));
    run.clearMessages();
    views::sendId(30);
    run.step(120);
    views::sendValue(19, 1);
    run.step(120);
    views::sendValue(20, kStage);
    run.step(60);
    __E2L_COMPLETE_PLOT guided{.id = 114, .missionId = 1, .extra = 0};
    views::send(guided);  // the card's start button with the guide pending
    views::sendId(21);
    ASSERT_EQ(state(), GAME_STATE_BATTLE);
    bool dialogue = false;
    Pilot pilot(run.sandbox());
    for (int f = 0; f < kFrameLimit && !popupWaiting<GameWinLayer>(); ++f) {
        dialogue = dialogue || sceneChild<DialogLayer>() != nullptr;
        pilot.step();
    }
    EXPECT_TRUE(dialogue) << "no dialogue box";
    const auto& log = run.messages();
    EXPECT_TRUE(inOrder(log, {e2l(106, 3), l2e(125), e2l(114, 1), e2l(21), l2e(13), e2l(106, 5), l2e(130), l2e(126),
                              e2l(115), l2e(128), l2e(131), l2e(12), l2e(15, 1)}))
        << describe(log);
    EXPECT_GT(indexOf(log, l2e(12)), indexOf(log, l2e(128))) << "the waves held until the dialogue ended";
    EXPECT_TRUE(popupWaiting<GameWinLayer>());
}
