#pragma once
// Fixture of the hall-rules tests: a clean process state, a temporary writable directory, the
// sample content of res/, a fixed save key, a virtual clock at 2027-01-15 08:00 UTC in a UTC
// time zone, a fixed seed, and a recorder that keeps a copy of every record the rules send
// (L2E records and timer requests) instead of letting them reach the router and the timer.
#include "app/GameWiring.h"
#include "BuildSettings.h"
#include "services/Cipher.h"
#include "control/ClientLogic.h"
#include "services/GameReader.h"
#include "control/L2EProtocol.h"
#include "services/Singleton.h"
#include "services/StringData.h"
#include "control/T2LProtocol.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/TempDir.h"
#include "data/Account.h"
#include "data/VIT.h"
#include "rules/SystemLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <string>
#include <vector>

// Every record the rules sent, in order, with a typed copy of the records tests look into.
class SentRecords {
public:
    struct Entry {
        std::string family;  // "L2E", "T2L-req" or "S-req"
        int id = 0;
        std::any copy;  // empty for records no test reads
    };

    void record(const char* family, const void* msg) {
        Entry e;
        e.family = family;
        std::memcpy(&e.id, msg, sizeof(std::int32_t));
        if (e.family == "L2E") {
            e.copy = copyL2E(e.id, msg);
        } else if (e.family == "T2L-req") {
            e.copy = *static_cast<const TimeRequest*>(msg);
        }
        m_entries.push_back(std::move(e));
    }

    void clear() { m_entries.clear(); }
    [[nodiscard]] const std::vector<Entry>& entries() const { return m_entries; }

    // Ids of the L2E records sent, in order.
    [[nodiscard]] std::vector<int> l2eIds() const {
        std::vector<int> ids;
        for (const auto& e : m_entries)
            if (e.family == "L2E") ids.push_back(e.id);
        return ids;
    }
    // "L2E:<id>" and "T2L-req:<id>" of everything sent, in order.
    [[nodiscard]] std::vector<std::string> trail() const {
        std::vector<std::string> out;
        for (const auto& e : m_entries) out.push_back(e.family + ":" + std::to_string(e.id));
        return out;
    }
    [[nodiscard]] std::vector<TimeRequest> timerRequests() const {
        std::vector<TimeRequest> out;
        for (const auto& e : m_entries)
            if (e.family == "T2L-req") out.push_back(std::any_cast<TimeRequest>(e.copy));
        return out;
    }
    // The last L2E record of that id, copied as T; fails the test when none was sent.
    template <class T>
    [[nodiscard]] T last(int id) const {
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            if (it->family == "L2E" && it->id == id && it->copy.has_value()) return std::any_cast<T>(it->copy);
        }
        ADD_FAILURE() << "no L2E " << id << " was sent";
        return T();  // not T{}: that crashes clang 14 on records with arrays of arrays of strings
    }
    // The red dots (L2E 118) in the order they left.
    [[nodiscard]] std::vector<__L2E_UPDATE_HALL_TIP> tips() const {
        std::vector<__L2E_UPDATE_HALL_TIP> out;
        for (const auto& e : m_entries)
            if (e.family == "L2E" && e.id == 118) out.push_back(std::any_cast<__L2E_UPDATE_HALL_TIP>(e.copy));
        return out;
    }
    [[nodiscard]] int count(int id) const {
        int n = 0;
        for (const auto& e : m_entries) n += (e.family == "L2E" && e.id == id) ? 1 : 0;
        return n;
    }

private:
    static std::any copyL2E(int id, const void* msg) {
        switch (id) {
        case 2: return *static_cast<const __L2E_UPDATE_NET_STATE*>(msg);
        case 4: return *static_cast<const __L2E_UPDATE_LOAD*>(msg);
        case 40: return *static_cast<const __L2E_SHOW_HALL*>(msg);
        case 51: case 137: return *static_cast<const __L2E_SHOW_EVERYDAY*>(msg);
        case 41: return *static_cast<const __L2E_SHOW_HALL_HERO*>(msg);
        case 42: return *static_cast<const __L2E_SHOW_HALL_PET*>(msg);
        case 44: return *static_cast<const __L2E_SHOW_HOLY_SWORD*>(msg);
        case 45: return *static_cast<const __L2E_SHOW_HALL_ARMS*>(msg);
        case 50: return *static_cast<const __L2E_SHOW_HALL_CASTLE*>(msg);
        case 57: return *static_cast<const __L2E_SEL_EQUIP_POS*>(msg);
        case 58: return *static_cast<const __L2E_UPDATE_EQUIP_LEVEL*>(msg);
        case 59: return *static_cast<const __L2E_UPDATE_EQUIP_STAR*>(msg);
        case 60: return *static_cast<const __L2E_UPDATE_ITEM_COUNT*>(msg);
        case 61: return *static_cast<const __L2E_SHOW_ITEM_WAY*>(msg);
        case 62: return *static_cast<const __L2E_SHOW_ITEM_SWEEP*>(msg);
        case 63: return *static_cast<const __L2E_SWEEP_ITEM*>(msg);
        case 64: return *static_cast<const __L2E_UPDATE_EQUIP_TIP*>(msg);
        case 65: return *static_cast<const __L2E_SEL_PET_POS*>(msg);
        case 66: return *static_cast<const __L2E_UPDATE_PET_LEVEL*>(msg);
        case 67: return *static_cast<const __L2E_UPDATE_FIGHT_PET*>(msg);
        case 68: return *static_cast<const __L2E_UPDATE_PET_TIP*>(msg);
        case 79: return *static_cast<const __L2E_UPDATE_SWORD*>(msg);
        case 80: return *static_cast<const __L2E_UPDATE_FIGHT_SWORD*>(msg);
        case 81: return *static_cast<const __L2E_UPDATE_SWORD_LEVEL*>(msg);
        case 82: return *static_cast<const __L2E_UPDATE_ARMS*>(msg);
        case 83: return *static_cast<const __L2E_UPDATE_ARMS_LEVEL*>(msg);
        case 84: return *static_cast<const __L2E_UPDATE_GEM_COUNT*>(msg);
        case 85: return *static_cast<const __L2E_UPDATE_ARMS_GEM*>(msg);
        case 86: return *static_cast<const __L2E_SHOW_FILL_GEM*>(msg);
        case 87: return *static_cast<const __L2E_UPDATE_ARMS_TIP*>(msg);
        case 133: case 135: return *static_cast<const __L2E_SHOW_JOB*>(msg);
        case 134: return *static_cast<const __L2E_CHANGE_JOB*>(msg);
        case 136: return *static_cast<const __L2E_UPDATE_NAME*>(msg);
        case 113: return *static_cast<const __L2E_UPDATE_GOLD*>(msg);
        case 114: return *static_cast<const __L2E_UPDATE_DIAMOND*>(msg);
        case 115: return *static_cast<const __L2E_UPDATE_VIT*>(msg);
        case 116: return *static_cast<const __L2E_UPDATE_EXP*>(msg);
        case 117: return *static_cast<const __L2E_UPDATE_FORCE*>(msg);
        case 118: return *static_cast<const __L2E_UPDATE_HALL_TIP*>(msg);
        case 124: return *static_cast<const __L2E_SHOW_GET*>(msg);
        case 32: case 33: return *static_cast<const __L2E_SHOW_BATTLE_CHAPTERS*>(msg);
        case 34: return *static_cast<const __L2E_SHOW_CHAPTER_NAME*>(msg);
        case 35: return *static_cast<const __L2E_SHOW_CHAPTER_STAGES*>(msg);
        case 36: return *static_cast<const __L2E_SHOW_STAGE*>(msg);
        case 37: return *static_cast<const __L2E_START_STAGE*>(msg);
        case 38: return *static_cast<const __L2E_OPEN_STAR_BOX*>(msg);
        case 39: return *static_cast<const __L2E_SHOW_STAR_BOUNDS*>(msg);
        case 47: return *static_cast<const __L2E_SHOW_HALL_ABYSS*>(msg);
        case 96: return *static_cast<const __L2E_CHECK_START_ABYSS*>(msg);
        case 97: return *static_cast<const __L2E_SHOW_RESET_ABYSS*>(msg);
        case 98: return *static_cast<const __L2E_RESET_ABYSS*>(msg);
        case 119: return *static_cast<const __L2E_UPDATE_VIT_CD*>(msg);
        case 120: case 121: return *static_cast<const __L2E_SHOW_BUY_VIT*>(msg);
        case 122: return *static_cast<const __L2E_BUY_VIT*>(msg);
        case 123: return *static_cast<const __L2E_UPDATE_VIT_BUY_COUNT*>(msg);
        case 125: return *static_cast<const __L2E_START_PLOT*>(msg);
        case 126: case 127: return *static_cast<const __L2E_SHOW_DIALOG*>(msg);
        case 130: return *static_cast<const __L2E_ADD_NPC*>(msg);
        case 131: return *static_cast<const __L2E_REMOVE_NPC*>(msg);
        case 132: return *static_cast<const __L2E_UNLOCK_FUNC*>(msg);
        case 152: return *static_cast<const __L2E_UPDATE_FREE_DIAMOND*>(msg);
        case 162: return *static_cast<const __L2E_UPDATE_DISCOUNT_STATE*>(msg);
        // tower
        case 48: return *static_cast<const __L2E_SHOW_HALL_TOWER*>(msg);
        case 99: return *static_cast<const __L2E_SHOW_TOWER_SWEEP*>(msg);
        case 100: return *static_cast<const __L2E_RESET_TOWER*>(msg);
        case 101: return *static_cast<const __L2E_START_TOWER_SWEEP*>(msg);
        case 102: return *static_cast<const __L2E_COMPLETE_TOWER_SWEEP*>(msg);
        case 103: return *static_cast<const __L2E_TOWER_TAKE_REWARD*>(msg);
        case 104: return *static_cast<const __L2E_SPEEDUP_TOWER_SWEEP*>(msg);
        case 105: return *static_cast<const __L2E_UPDATE_TOWER_SWEEP_SEC*>(msg);
        // arena
        case 49: return *static_cast<const __L2E_SHOW_HALL_ARENA*>(msg);
        case 106: return *static_cast<const __L2E_SHOW_ARENA_DIVISION*>(msg);
        case 107: return *static_cast<const __L2E_ARENA_START_MATCH_OPP*>(msg);
        case 108: return *static_cast<const __L2E_ARENA_SHOW_ROBOT*>(msg);
        case 109: return *static_cast<const __L2E_UPDATE_ARENA_TICKET*>(msg);
        case 110: return *static_cast<const __L2E_BUY_ARENA_TICKET*>(msg);
        case 111: return *static_cast<const __L2E_UPDATE_ARENA_TICKET_CD*>(msg);
        case 112: return *static_cast<const __L2E_SHOW_ARENA_REWARD*>(msg);
        // pet offers
        case 43: return *static_cast<const __L2E_SHOW_HALL_PET_OFFER*>(msg);
        case 69: return *static_cast<const __L2E_UPDATE_OFFER_ALL_CD*>(msg);
        case 70: return *static_cast<const __L2E_UPDATE_BOARD_OFFER*>(msg);
        case 71: return *static_cast<const __L2E_OPEN_BOARD_OFFER*>(msg);
        case 72: return *static_cast<const __L2E_ADD_OFFER_PET*>(msg);
        case 73: return *static_cast<const __L2E_REMOVE_OFFER_PET*>(msg);
        case 74: return *static_cast<const __L2E_TAKE_BOARD_OFFER*>(msg);
        case 75: return *static_cast<const __L2E_WORK_OFFER_OVER*>(msg);
        case 76: return *static_cast<const __L2E_TAKE_OFFER_REWARD*>(msg);
        case 77: return *static_cast<const __L2E_SHOW_BUY_OFFER*>(msg);
        case 78: return *static_cast<const __L2E_BUY_OFFER*>(msg);
        // proving ground
        case 46: return *static_cast<const __L2E_SHOW_HALL_PROV*>(msg);
        case 88: return *static_cast<const __L2E_CONFIRM_PROV_STAGE*>(msg);
        case 89: return *static_cast<const __L2E_CONFIRM_PROV_FIGHTER*>(msg);
        case 90: return *static_cast<const __L2E_PROV_FIGHT*>(msg);
        case 91: return *static_cast<const __L2E_PROV_WIN*>(msg);
        case 92: return *static_cast<const __L2E_PROV_LOSE*>(msg);
        case 93: return *static_cast<const __L2E_PROV_RESET*>(msg);
        case 94: return *static_cast<const __L2E_PROV_ADD_TICKET*>(msg);
        case 95: return *static_cast<const __L2E_PROV_REFRESH_RESET*>(msg);
        // lucky draw
        case 52: return *static_cast<const __L2E_SHOW_HALL_LUCKY*>(msg);
        case 138: case 139: return *static_cast<const __L2E_DRAW_ONE*>(msg);
        case 140: return *static_cast<const __L2E_DRAW_TEN*>(msg);
        case 141: case 142: return *static_cast<const __L2E_UPDATE_FREE_DRAW*>(msg);
        case 143: return *static_cast<const __L2E_UPDATE_LUCKY_CD*>(msg);
        case 144: return *static_cast<const __L2E_UPDATE_SPECIAL_TICKET*>(msg);
        // shop and discount
        case 53: case 156: return *static_cast<const __L2E_SHOW_HALL_SHOP*>(msg);
        case 54: case 157: return *static_cast<const __L2E_SHOW_PACKAGE_DETAIL*>(msg);
        case 158: return *static_cast<const __L2E_SHOW_PACKAGE_RESULT*>(msg);
        case 146: return *static_cast<const __L2E_UPDATE_FIRST_RECHARGE*>(msg);
        case 56: return *static_cast<const __L2E_SHOW_DISCOUNT*>(msg);
        // VIP, activity, bound missions and jumps
        case 55: return *static_cast<const __L2E_SHOW_VIP*>(msg);
        case 159: return *static_cast<const __L2E_TAKE_VIP_BOUND*>(msg);
        case 160: return *static_cast<const __L2E_SHOW_VIP_DETAIL*>(msg);
        case 148: case 151: return *static_cast<const __L2E_SHOW_CAMPAIGN_ACTIVE*>(msg);
        case 149: return *static_cast<const __L2E_UPDATE_CAMPAIGN_MISSION_BOUND*>(msg);
        case 150: return *static_cast<const __L2E_UPDATE_CAMPAIGN_ACTIVE_BOX*>(msg);
        case 153: return *static_cast<const __L2E_UPDATE_CAMPAIGN_BOUND_MISSION*>(msg);
        case 154: return *static_cast<const __L2E_UPDATE_CAMPAIGN_TIP*>(msg);
        case 147: case 155: case 161: return *static_cast<const L2EMessage*>(msg);
        // battle loading, waves and results
        case 6: return *static_cast<const __L2E_UPDATE_LOAD_STAGE*>(msg);
        case 7: return *static_cast<const __L2E_SETUP_TMX_MAP*>(msg);
        case 8: return *static_cast<const __L2E_SETUP_TMX_MAP_EFFECT*>(msg);
        case 9: return *static_cast<const __L2E_SETUP_HERO*>(msg);
        case 10: return *static_cast<const __L2E_SETUP_WITNESS*>(msg);
        case 11: return *static_cast<const __L2E_SETUP_OPPONENT*>(msg);
        case 12: return *static_cast<const __L2E_SETUP_MONSTER_TEAM*>(msg);
        case 13: return *static_cast<const __L2E_SHOW_FIGHT*>(msg);
        case 31: return *static_cast<const __L2E_PRELOAD_MONSTER_RES*>(msg);
        case 15: return *static_cast<const __L2E_STAGE_VICTORY*>(msg);
        case 19: case 20: return *static_cast<const __L2E_ARENA_RESULT*>(msg);
        case 21: return *static_cast<const __L2E_STAGE_TIME_OVER*>(msg);
        case 22: return *static_cast<const __L2E_STAGE_STAR*>(msg);
        case 23: return *static_cast<const __L2E_STAGE_UPDATE_WAVE_COUNT*>(msg);
        case 26: return *static_cast<const __L2E_UPDATE_HP_BOTTLE_PRICE*>(msg);
        case 27: return *static_cast<const __L2E_UPDATE_COMBO*>(msg);
        default: return {};
        }
    }

    std::vector<Entry> m_entries;
};

class RulesTest : public ::testing::Test {
protected:
    static constexpr double kNow = 1'800'000'000.0;  // 2027-01-15 08:00:00 UTC

    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        wireGame();  // the controller reaches the game through the wiring the program uses
        resetProcess();
        eng::FileUtils::destroyInstance();
        m_dir = eng::makeTempDir("varno-rules");
        ASSERT_FALSE(m_dir.empty()) << "cannot create a temporary directory";
        files().setWritablePath(m_dir);
        files().setResourceRoot(eng::sampleResourceRoot());
        StringData::reloadForTests();
        coAesSetKey("vrnrulestest-device-0001");
        eng::Clock::setVirtual(kNow);
        ::srand48(1);
        recordOutgoing();
        eng::setLogSink([this](const std::string& line) { m_log.push_back(line); });
    }

    void TearDown() override {
        eng::setLogSink({});
        resetProcess();
        eng::FileUtils::destroyInstance();
        eng::Clock::useRealTime();
        eng::removeTempDir(m_dir);
        if (!m_tables.empty()) eng::removeTempDir(m_tables);
    }

    // A writable copy of the sample tables becomes the resource root, for tests that rewrite a
    // table under "<returned dir>/data/"; removed at the end of the test.
    std::string copySampleTables() {
        m_tables = eng::makeTempDir("varno-rules-res");
        EXPECT_FALSE(m_tables.empty()) << "cannot create a temporary directory";
        std::filesystem::copy(eng::sampleResourceRoot() + "/data", m_tables + "/data",
                              std::filesystem::copy_options::recursive);
        files().setResourceRoot(m_tables);
        GameReader::purgeCacheForTests();
        return m_tables;
    }

    static void resetProcess() {
        destroyAllSingletons();
        GameReader::purgeCacheForTests();
    }

    // Records (and swallows) everything the logic sends from now on.
    void recordOutgoing() {
        Singleton<ClientLogic>::instance()->setOutgoingHook([this](const char* family, const void* msg) {
            m_sent.record(family, msg);
            return true;
        });
    }

    // A new process on the same files after an orderly exit: the queued save files written,
    // singletons and caches gone, the recorder back on.
    void restartProcess() {
        eng::flushPendingWrites();
        resetProcess();
        recordOutgoing();
    }

    // The 17 load steps of game state 1, without the finishing call.
    SystemLogic* loadAllModels() {
        SystemLogic* rules = Singleton<SystemLogic>::instance();
        rules->arrangeLoad();
        for (int i = 0; i < 17; ++i) rules->load();
        eng::flushPendingWrites();  // as the frames of the loading would
        m_sent.clear();
        return rules;
    }

    // A view request or a timer message, through the controller's dispatch as the game sends it.
    template <class Record>
    static void request(Record msg) { Singleton<ClientLogic>::instance()->ProcessUIRequest(&msg); }
    static void request(int id) { request(E2LRequest{.id = id}); }
    static void request(int id, int value) { request(__E2L_UPDATE_ONE_VALUE{.id = id, .value = value}); }
    static void timeEvent(int id, int value = 0) {
        __T2L_COMMON msg{.id = id, .value = value};
        Singleton<ClientLogic>::instance()->ProcessTimeResponse(&msg);
    }

    // Sets the player's diamonds, and the total VIT (base first, then plus), to exact values.
    static void setDiamonds(int n) {
        Account* a = Singleton<Account>::instance();
        a->changeDiamond(n - a->getData().diamond);
    }
    static void setTotalVIT(int total) {
        VIT* v = Singleton<VIT>::instance();
        const int now = v->getTotalVIT();
        if (now > total) v->useVIT(now - total);
        if (now < total) v->addPlusVIT(total - now);
    }

    // The full start into the hall: game state 1, its 17 load steps and the finishing frame.
    void loadIntoHall() {
        ClientLogic* logic = Singleton<ClientLogic>::instance();
        logic->ChangeState(GAME_STATE_SYSTEM_LOAD);
        for (int frame = 0; frame < 18; ++frame) logic->mainLoop(0.016f);
        m_sent.clear();
    }

    // Records every call the controller forwards into the logic singletons and the battle, with
    // the int it passes (0 for records and calls without a value); the calls still run.
    void recordForwards() {
        Singleton<ClientLogic>::instance()->setForwardHook([this](const char* target, const void* arg, std::size_t size) {
            int value = 0;
            if (arg != nullptr && size == sizeof(int)) std::memcpy(&value, arg, sizeof value);
            m_forwards.emplace_back(target, value);
            return false;
        });
    }
    [[nodiscard]] int forwardCount(const std::string& target) const {
        return static_cast<int>(std::count_if(m_forwards.begin(), m_forwards.end(),
                                              [&](const auto& f) { return f.first == target; }));
    }

    // The file's bytes, empty when it does not exist.
    [[nodiscard]] std::string fileText(const std::string& name) const {
        std::string text;
        if (FILE* f = std::fopen(savePath(name).c_str(), "rb")) {
            char buf[4096];
            std::size_t n = 0;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
            std::fclose(f);
        }
        return text;
    }

    static eng::FileUtils& files() { return eng::FileUtils::getInstance(); }
    // Writes the queued save files first, so the path can be read or checked right after a request.
    [[nodiscard]] std::string savePath(const std::string& name) const {
        eng::flushPendingWrites();
        return m_dir + "/" + name;
    }

    // Save files as the models keep them: encoded JSON text.
    void writeSave(const std::string& name, const std::string& json) const {
        ASSERT_TRUE(files().writeStringToFile(encode(json), savePath(name))) << name;
    }
    [[nodiscard]] std::string readSave(const std::string& name) const {
        return decode(files().getStringFromFile(savePath(name)));
    }
    [[nodiscard]] bool saveExists(const std::string& name) const { return std::filesystem::exists(savePath(name)); }

    [[nodiscard]] bool logged(const std::string& line) const {
        return std::find(m_log.begin(), m_log.end(), line) != m_log.end();
    }

    std::string m_dir;
    std::string m_tables;  // copySampleTables' directory, empty without one
    SentRecords m_sent;
    std::vector<std::string> m_log;
    std::vector<std::pair<std::string, int>> m_forwards;  // target, value
};
