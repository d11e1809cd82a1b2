// The road from the launch to the hall, played as the headless program plays it: the
// application object launches, frames run at 1/60 s, a tap on the login screen starts the
// loading. Each run starts a fresh process state on one writable directory that outlives it.
#include "tests/app/RoadTestSupport.h"
#include "services/Cipher.h"
#include "control/ClientLogic.h"
#include "control/GameTime.h"
#include "control/L2EProtocol.h"
#include "services/Singleton.h"
#include "data/Account.h"
#include "data/Arms.h"
#include "data/Equip.h"
#include "data/HolySword.h"
#include "data/Pet.h"
#include "data/VIT.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/testing/EngineSandbox.h"
#include "views/HallScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace apptest;
namespace fs = std::filesystem;

class RoadToHallTest : public SaveDirTest {
protected:
    // Splash, login, tap, loading, hall; checks the road's milestones on the way.
    void playRoad(GameRun& run) {
        ASSERT_TRUE(run.launched());
        EXPECT_EQ(state(), GAME_STATE_SPLASH);

        // The splash holds for 2 seconds (120 frames), then asks for the login once.
        run.step(110);
        EXPECT_EQ(state(), GAME_STATE_SPLASH) << "the splash shows for 2 seconds";
        ASSERT_TRUE(run.stepUntil(GAME_STATE_LOGIN, 15));
        EXPECT_NEAR(run.frames(), 120, 2);

        // The intro, then the network check; taps are taken only after its answer.
        run.step(90);
        EXPECT_TRUE(run.sandbox().logContains("ServiceManager::checkConnect"));
        run.tap();
        ASSERT_EQ(state(), GAME_STATE_SYSTEM_LOAD);

        // One loading step a frame, the hall on the 18th loading frame.
        for (int frame = 1; frame <= 17; ++frame) {
            run.step();
            ASSERT_EQ(run.progress().size(), static_cast<std::size_t>(frame));
            const __L2E_UPDATE_LOAD& p = run.progress().back();
            EXPECT_EQ(p.flag, 0);
            EXPECT_EQ(p.done, frame);
            EXPECT_EQ(p.total, 17);
            EXPECT_EQ(state(), GAME_STATE_SYSTEM_LOAD);
        }
        run.step();
        EXPECT_EQ(state(), GAME_STATE_HALL) << "the 18th loading frame enters the hall";
        run.step(30);  // the hall scene runs, the timer with it
    }

    void expectRoadLog(GameRun& run) {
        const auto& log = run.sandbox();
        for (const char* line : {"SplashScene::init", "SplashScene::onEnter", "ServiceManager::checkConnect",
                                 "ClientLogic::ResCheckConnect", "SystemLogic::showSplash"}) {
            EXPECT_TRUE(log.logContains(line)) << line;
        }
    }

    void expectHallSnapshot() {
        auto* hall = dynamic_cast<HallScene*>(eng::Director::getInstance().getRunningScene());
        ASSERT_NE(hall, nullptr) << "the hall scene runs";
        const __L2E_SHOW_HALL& s = hall->snapshot();
        const Account* account = Singleton<Account>::instance();
        const __ACCOUNT_DATA data = account->getData();
        EXPECT_EQ(s.id, 40);
        EXPECT_EQ(s.name, "骑士洛恩");
        EXPECT_EQ(s.level, 1);
        EXPECT_EQ(s.force, account->getForce());
        EXPECT_GT(s.force, 303) << "the first-run bonuses count in the force";
        EXPECT_EQ(s.gold, data.gold);
        EXPECT_EQ(s.diamond, data.diamond);
        EXPECT_EQ(s.headIcon, account->jobConfigMap.at(data.curr_job).head_icon);
        EXPECT_EQ(s.vit, 100);
        EXPECT_EQ(s.vitCap, 100);
        for (int func = 1; func <= kHallFunctionCount; ++func) {
            EXPECT_EQ(s.unlockState[func - 1], account->unlockDataMap.at(func).lock) << func;
        }
        EXPECT_EQ(s.popLayerId, 0);
        EXPECT_EQ(HallScene::autoPopLayerId, 0);
    }

};

} // namespace

TEST_F(RoadToHallTest, TwoLaunchesOnOneSaveDirectory) {
    Stats afterFirst;
    std::map<int, std::uint64_t> standing;
    std::string flagBytes;
    {
        GameRun run(m_saveDir);
        playRoad(run);
        if (HasFatalFailure()) return;
        expectRoadLog(run);
        expectHallSnapshot();

        // Every model wrote what a new game starts with.
        for (const char* file : {"account.json", "equip.json", "equip_item.json", "holy_swords.json",
                                 "holy_sword_info.json", "shop_info.json", "vip_info.json", "flag_time.json"}) {
            EXPECT_TRUE(fs::exists(m_saveDir / file)) << file;
        }
        // The first-run bonuses reached the account exactly once.
        const Equip* equip = Singleton<Equip>::instance();
        const __PET_INFO pet = Singleton<Pet>::instance()->getInfo();
        const __HOLY_SWORD_INFO sword = Singleton<HolySword>::instance()->getInfo();
        const Arms* arms = Singleton<Arms>::instance();
        afterFirst = {720 + equip->getTotalHp() + pet.hp + sword.hp + arms->getTotalHp(),
                      24 + equip->getTotalAttack() + pet.attack + sword.attack + arms->getTotalAttack(),
                      16 + equip->getTotalDefence() + pet.defence + sword.defence + arms->getTotalDefence(),
                      arms->getTotalCrit(), arms->getTotalDecrit()};
        EXPECT_EQ(accountStats(), afterFirst);
        // Holy sword 1 is unlocked and fights.
        EXPECT_EQ(sword.fight_sword, 1);
        EXPECT_EQ(Singleton<HolySword>::instance()->swordDataMap.at(1).lock, 0);

        // The standing events wait in the file.
        for (const auto& [id, event] : Singleton<GameTime>::instance()->events()) standing[id] = event.time;
        for (int id : {1, 7, 8, 10, 12, 15, 20, 21, 22}) {
            EXPECT_EQ(standing.count(id), 1u) << "standing event " << id;
        }
        flagBytes = fileBytes(m_saveDir / "flag_time.json");
        const std::string text = decode(flagBytes);
        for (const auto& [id, due] : standing) {
            EXPECT_NE(text.find("\"event\":" + std::to_string(id)), std::string::npos) << text;
        }
    }
    {
        GameRun run(m_saveDir);
        playRoad(run);
        if (HasFatalFailure()) return;
        expectRoadLog(run);
        expectHallSnapshot();
        EXPECT_EQ(accountStats(), afterFirst) << "no bonus on the second launch";
        EXPECT_EQ(Singleton<HolySword>::instance()->getInfo().fight_sword, 1);
        std::map<int, std::uint64_t> again;
        for (const auto& [id, event] : Singleton<GameTime>::instance()->events()) again[id] = event.time;
        EXPECT_EQ(again, standing) << "the events keep their due times";
    }
}

TEST_F(RoadToHallTest, OfflineTapExitsAndLeavesTheTimedEventsAlone) {
    {
        GameRun first(m_saveDir);
        playRoad(first);
        if (HasFatalFailure()) return;
    }
    const std::string before = fileBytes(m_saveDir / "flag_time.json");
    ASSERT_FALSE(before.empty());

    GameRun run(m_saveDir, /*online=*/false);
    ASSERT_TRUE(run.stepUntil(GAME_STATE_LOGIN, 130));
    run.step(90);
    EXPECT_FALSE(eng::Director::getInstance().hasEnded());
    run.tap();
    EXPECT_TRUE(eng::Director::getInstance().hasEnded()) << "the tap ends the program";
    EXPECT_EQ(state(), GAME_STATE_LOGIN) << "no loading offline";
    EXPECT_EQ(fileBytes(m_saveDir / "flag_time.json"), before);
}

TEST_F(RoadToHallTest, TapsDuringTheIntroDoNothing) {
    GameRun run(m_saveDir);
    ASSERT_TRUE(run.stepUntil(GAME_STATE_LOGIN, 130));
    run.step(2);
    run.tap();
    EXPECT_EQ(state(), GAME_STATE_LOGIN);
    EXPECT_FALSE(run.sandbox().logContains("ServiceManager::checkConnect"));
}

TEST_F(RoadToHallTest, BackgroundStopsTheFramesAndForegroundResumesThem) {
    GameRun run(m_saveDir);
    AppDelegate& app = run.app();
    app.onEnterBackground();  // on the splash: nothing loaded yet, so nothing is written
    EXPECT_FALSE(eng::Director::getInstance().isAnimating());
    EXPECT_FALSE(fs::exists(m_saveDir / "campaign.json"));
    run.step(300);
    EXPECT_EQ(state(), GAME_STATE_SPLASH) << "no frames, no splash timer";
    app.onEnterForeground();
    EXPECT_TRUE(eng::Director::getInstance().isAnimating());
    EXPECT_TRUE(run.stepUntil(GAME_STATE_LOGIN, 130));
}

// A change waits for the end of its frame; going to the background and leaving the game write it
// at once, so a process ended by the system keeps it.
TEST_F(RoadToHallTest, ChangesReachTheDiskAtTheFrameEndOnBackgroundAndOnExit) {
    const fs::path account = m_saveDir / "account.json";
    auto goldOnDisk = [&] {
        std::ifstream in(account, std::ios::binary);  // the disk itself, no flush
        const std::string json = decode(std::string(std::istreambuf_iterator<char>(in), {}));
        const auto at = json.find("\"gold\":");
        return at == std::string::npos ? -1 : std::atoi(json.c_str() + at + 7);
    };
    int gold = 0;
    {
        GameRun run(m_saveDir);
        playRoad(run);
        if (HasFatalFailure()) return;
        Account* a = Singleton<Account>::instance();
        gold = a->getData().gold;
        ASSERT_EQ(goldOnDisk(), gold) << "the loading wrote its files";

        a->changeGold(10);
        EXPECT_EQ(goldOnDisk(), gold) << "not before the frame ends";
        run.step();
        EXPECT_EQ(goldOnDisk(), gold + 10);

        a->changeGold(5);
        run.app().onEnterBackground();
        EXPECT_EQ(goldOnDisk(), gold + 15) << "written on going to the background";
        run.app().onEnterForeground();

        a->changeGold(1);
        EXPECT_EQ(goldOnDisk(), gold + 15);
    }  // the run ends: the engine shuts down
    EXPECT_EQ(goldOnDisk(), gold + 16) << "written on exit";
}
