// A storm of random requests through the controller, in the hall of a fresh game with the timer
// running and the clock moving: random E2L ids (in and out of range) whose every field is random,
// interleaved with frames, touches (taps, drags, several fingers, points off the screen) and the
// back key delivered by the program's own frame, timer events, clock jumps and trips to the
// background. Afterwards the saves must all read back, no amount may have gone below zero nor a
// level, VIP level or tower floor past its table's last, and the game must still answer a plain
// request as a fresh one does. The records are built generically (every E2L record but
// the name change is ints only), so handlers filled in later are stormed with no change here.
//
// VARNO_STORM_REQUESTS (default 20000) and VARNO_STORM_SEED (default 1) set the length and the
// seed; scripts/soak.sh runs longer storms.
#include "tests/app/RoadTestSupport.h"
#include "tests/soak/SoakSupport.h"

#include "control/E2LProtocol.h"
#include "control/T2LProtocol.h"
#include "data/Tower.h"
#include "data/VIP.h"
#include "data/VIT.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <random>
#include <sstream>
#include <typeinfo>

namespace {

using namespace apptest;
using namespace soaktest;

constexpr int kLastE2L = 148;
constexpr int kLastT2L = 26;

class Storm {
public:
    explicit Storm(std::uint64_t seed) : m_rng(seed) {}

    // A field value from the ranges that break rules: zero, small, negative, ids of rows that do
    // not exist, the int extremes, or anything.
    std::int32_t field() {
        switch (pick(9)) {
        case 0: return 0;
        case 1: return 1 + pick(6);
        case 2: return -1 - pick(3);
        case 3: return pick(200);
        case 4: return 1000 + pick(1'000'000);
        case 5: return std::numeric_limits<std::int32_t>::max();
        case 6: return std::numeric_limits<std::int32_t>::min();
        case 7: return -pick(1'000'000);
        default: return static_cast<std::int32_t>(m_rng());
        }
    }
    // Mostly ids the table knows, sometimes ids outside it.
    std::int32_t id(int last) {
        if (pick(10) > 0) return pick(last + 1);
        switch (pick(4)) {
        case 0: return -1;
        case 1: return last + 1 + pick(100);
        default: return field();
        }
    }
    std::string name() {
        std::string s(static_cast<std::size_t>(pick(40)), '\0');
        for (char& c : s) c = static_cast<char>(pick(256));
        return s;
    }
    int pick(int n) { return static_cast<int>(m_rng() % static_cast<std::uint64_t>(n)); }

private:
    std::mt19937_64 m_rng;
};

class StormTest : public SaveDirTest {
protected:
    void TearDown() override {
        eng::EngineSandbox::resetEngine();
        eng::Clock::useRealTime();
        SaveDirTest::TearDown();
    }

    // The first launch's road: splash, login tap, loading, hall.
    static void reachHall(GameRun& run) {
        ASSERT_TRUE(run.launched());
        ASSERT_TRUE(run.stepUntil(GAME_STATE_LOGIN, 400));
        run.step(90);
        run.tap();
        ASSERT_TRUE(run.stepUntil(GAME_STATE_HALL, 100));
        run.step(30);  // the hall's opening
    }

    // Brings the game back to the hall from wherever the storm left it.
    static void returnToHall(GameRun& run) {
        for (int i = 0; i < 3000 && state() != GAME_STATE_HALL; ++i) {
            if (state() == GAME_STATE_LOGIN && i % 60 == 59) {
                E2LRequest login{1};
                Singleton<ClientLogic>::instance()->ProcessUIRequest(&login);
            } else if (state() == GAME_STATE_BATTLE && i % 60 == 59) {
                __E2L_UPDATE_ONE_VALUE lost{28, 0};
                Singleton<ClientLogic>::instance()->ProcessUIRequest(&lost);
            }
            run.step();
        }
        run.step(30);
    }

    // The L2E ids the game answers to E2L 30 (open the campaign).
    std::vector<int> answersToBattleButton(GameRun& run) {
        m_capture.clear();
        m_capturing = true;
        E2LRequest battle{30};
        Singleton<ClientLogic>::instance()->ProcessUIRequest(&battle);
        m_capturing = false;
        run.step(2);
        return m_capture;
    }

    void watchOutgoing() {
        Singleton<ClientLogic>::instance()->setOutgoingHook([this](const char* family, const void* msg) {
            if (m_capturing && std::string(family) == "L2E") m_capture.push_back(*static_cast<const std::int32_t*>(msg));
            return false;
        });
    }

    // Amounts the models hold that no rule may take below zero.
    static std::vector<std::string> modelClamps() {
        std::vector<std::string> bad;
        const __ACCOUNT_DATA a = Singleton<Account>::instance()->getData();
        const std::pair<const char*, int> amounts[] = {
            {"gold", a.gold},       {"diamond", a.diamond},
            {"fame", a.fame},       {"exp", a.exp},
            {"vip_exp", a.vip_exp}, {"VIT base", Singleton<VIT>::instance()->getBaseVIT()},
            {"VIT plus", Singleton<VIT>::instance()->getPlusVIT()},
            {"VIT buys", Singleton<VIT>::instance()->getBuyCount()}};
        for (const auto& [what, value] : amounts) {
            if (value < 0) bad.push_back(std::string(what) + " is " + std::to_string(value));
        }
        if (a.level < 1) bad.push_back("level is " + std::to_string(a.level));
        // The upper ends: the last row of each table.
        const auto lastLevel = static_cast<int>(Account::uplevelConfigIdTable.size());
        if (lastLevel > 0 && a.level > lastLevel) bad.push_back("level is " + std::to_string(a.level));
        const auto& vips = Singleton<VIP>::instance()->getVIPMap();
        if (!vips.empty() && (a.vip_level < 0 || a.vip_level > vips.rbegin()->first))
            bad.push_back("VIP level is " + std::to_string(a.vip_level));
        const Tower* tower = Singleton<Tower>::instance();
        const int floors = static_cast<int>(tower->towerConfigMap.size());
        const __TOWER_INFO t = tower->getTowerData();
        if (floors > 0 && (t.open_count > floors || t.open_count < 0))
            bad.push_back("tower floors opened: " + std::to_string(t.open_count));
        if (floors > 0 && (t.curr_tower > floors + 1 || t.curr_tower < 0))
            bad.push_back("tower floor is " + std::to_string(t.curr_tower));
        return bad;
    }

    std::vector<int> m_capture;
    bool m_capturing = false;
};

TEST_F(StormTest, RandomRequestsLeaveSoundSavesAndAWorkingGame) {
    const long long requests = envNumber("VARNO_STORM_REQUESTS", 20000);
    const long long seed = envNumber("VARNO_STORM_SEED", 1);
    GameRun run(m_saveDir);
    reachHall(run);
    if (HasFatalFailure()) return;
    watchOutgoing();
    const Kinds kinds = learnKinds(m_saveDir);
    ASSERT_FALSE(kinds.empty());
    const std::vector<int> fresh = answersToBattleButton(run);
    ASSERT_FALSE(fresh.empty()) << "a fresh hall answers E2L 30";

    Storm storm(static_cast<std::uint64_t>(seed));
    ClientLogic* logic = Singleton<ClientLogic>::instance();
    std::deque<std::string> recent;  // the last actions, for the report of a failure
    auto note = [&recent](std::string what) {
        recent.push_back(std::move(what));
        if (recent.size() > 12) recent.pop_front();
    };
    auto context = [&](long long done) {
        std::ostringstream out;
        out << "seed " << seed << ", after " << done << " requests, state " << state() << "; last actions:";
        for (const auto& r : recent) out << "\n  " << r;
        return out.str();
    };
    bool background = false;
    long long nextCheck = 1000;
    for (long long sent = 0; sent < requests;) {
        const int roll = storm.pick(100);
        if (roll < 72) {
            const std::int32_t id = storm.id(kLastE2L);
            if (id == 120) {
                __E2L_CHANGE_NAME rename;
                rename.name = storm.name();
                note("E2L 120 name of " + std::to_string(rename.name.size()) + " bytes");
                logic->ProcessUIRequest(&rename);
            } else {
                // Wider than any request record, so a handler never reads past it.
                alignas(8) std::array<std::int32_t, 64> record{};
                std::ostringstream text;
                text << "E2L " << id << " {";
                for (std::size_t i = 1; i < record.size(); ++i) {
                    record[i] = storm.field();
                    if (i < 8) text << record[i] << (i < 7 ? "," : "...}");
                }
                record[0] = id;
                note(text.str());
                logic->ProcessUIRequest(record.data());
            }
            ++sent;
        } else if (roll < 80) {
            // Touches through the program's frame: the director delivers them to whatever is up.
            const int finger = storm.pick(3);
            auto point = [&storm] {
                const bool off = storm.pick(20) == 0;  // now and then off the screen
                return eng::Vec2{static_cast<float>(storm.pick(960) + (off ? 2000 : 0)),
                                 static_cast<float>(storm.pick(640) - (off ? 1000 : 0))};
            };
            const eng::Vec2 at = point();
            switch (storm.pick(5)) {
            case 0: {
                note("drag " + std::to_string(finger));
                run.sandbox().touchDown(finger, at);
                for (int n = storm.pick(5); n > 0; --n) run.sandbox().touchMove(finger, point());
                run.sandbox().touchUp(finger, point());
                break;
            }
            case 1:
                note("touch down " + std::to_string(finger) + " held");
                run.sandbox().touchDown(finger, at);
                break;
            case 2:
                note("touch up " + std::to_string(finger));
                run.sandbox().touchUp(finger, at);
                break;
            case 3:
                note("back key");
                run.sandbox().pressBack();
                break;
            default:
                note("tap " + std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
                run.sandbox().tapAt(at);
            }
        } else if (roll < 86) {
            const int frames = 1 + storm.pick(4);
            note(std::to_string(frames) + " frames");
            run.step(frames);
        } else if (roll < 94) {
            // Timer records are ints too, some wider than {id, value}.
            alignas(8) std::array<std::int32_t, 64> event{};
            for (std::int32_t& f : event) f = storm.field();
            event[0] = storm.id(kLastT2L);
            note("T2L " + std::to_string(event[0]) + " {" + std::to_string(event[1]) + "," + std::to_string(event[2]) + "...}");
            logic->ProcessTimeResponse(event.data());
        } else if (roll < 97) {
            // The clock jumps ahead: from a second to two days, so timed events come due.
            const double seconds = 1 + storm.pick(2 * 86400);
            note("clock +" + std::to_string(static_cast<long long>(seconds)) + " s");
            eng::Clock::advance(seconds);
            run.step();
        } else if (roll < 99) {
            background = !background;
            note(background ? "to the background" : "to the foreground");
            if (background) run.app().onEnterBackground();
            else run.app().onEnterForeground();
            run.step(1 + storm.pick(3));
        } else {
            note("null request and null timer event");
            logic->ProcessUIRequest(nullptr);
            logic->ProcessTimeResponse(nullptr);
        }
        if (sent >= nextCheck) {
            nextCheck += 1000;
            // Keep memory flat over long storms; check the clamps as we go.
            run.sandbox().clearLog();
            run.sandbox().clearCustomEvents();
            const auto bad = modelClamps();
            ASSERT_TRUE(bad.empty()) << bad.front() << "\n" << context(sent);
        }
        const E_GAME_STATE s = state();
        ASSERT_TRUE(s >= GAME_STATE_SYSTEM_LOAD && s <= GAME_STATE_SPLASH) << context(sent);
    }
    if (background) run.app().onEnterForeground();
    run.step(2);  // the frame's end writes what is queued

    for (const std::string& problem : checkSaveFolder(m_saveDir, kinds, /*allowTemps=*/false))
        ADD_FAILURE() << problem << "\n" << context(requests);
    for (const std::string& problem : modelClamps()) ADD_FAILURE() << problem << "\n" << context(requests);

    returnToHall(run);
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    ASSERT_EQ(state(), GAME_STATE_HALL) << context(requests) << "\nrunning scene: "
                                        << (scene ? typeid(*scene).name() : "none")
                                        << (eng::Director::getInstance().isAnimating() ? "" : ", animation stopped");
    const std::vector<int> after = answersToBattleButton(run);
    ASSERT_FALSE(after.empty()) << context(requests);
    EXPECT_EQ(after.front(), fresh.front()) << context(requests);
}

} // namespace
