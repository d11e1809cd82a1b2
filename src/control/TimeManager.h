#pragma once
// Serves the logic's timer requests (ClientLogic::pass2Time) and, once started by request 0,
// fires every due event once a frame of game states 3 and 4 as T2L {id, seconds late} through
// ClientLogic::ProcessTimeResponse. Answers to requests 4, 12, 16, 21, 26 and 27 are delivered
// before the request returns.
//
// A request that schedules "unless waiting" (1, 3, 7, 8, 9, 11, 13, 14, 17, 18, 19, 20, 22-25)
// treats an entry that has fired or been stopped as absent, so a daily handler can arm the
// next day from inside its own delivery.
#include <array>
#include <cstdint>

#include "control/GameTime.h"
#include "services/Singleton.h"
#include "control/T2LProtocol.h"

class TimeManager : public Singleton<TimeManager> {
public:
    static constexpr int kRequestBound = 27;

    TimeManager();  // creates GameTime when missing
    TimeManager(const TimeManager&) = delete;
    TimeManager& operator=(const TimeManager&) = delete;

    // A null request or an id outside 0 to 27 is dropped.
    void processClientQuest(void* request);
    // Fires due events in ascending id order, then erases the dead ones (saving when any were).
    // Does nothing before request 0. dt is not used.
    void mainLoop(float dt);

    void loadData();  // GameTime::readFlagJson
    void saveData();  // GameTime::save2FlagJson; a no-op before the file has been read

    [[nodiscard]] bool isStarted() const { return m_started; }

private:
    using Request = void (TimeManager::*)(void*);

    // ---- requests, slot = id ----
    void startApp(void* request);                // 0
    void startRestoreVIT(void* request);         // 1
    void resetOfferBoardRefresh(void* request);  // 2
    void addVipLoginDay(void* request);          // 3
    void updateOfferAllCD(void* request);        // 4
    void startWorkOffer(void* request);          // 5
    void stopWorkOffer(void* request);           // 6
    void refreshProvReset(void* request);        // 7
    void resetVITBuyCount(void* request);        // 8
    void startTowerSweep(void* request);         // 9
    void stopTowerSweep(void* request);          // 10
    void refreshTowerReset(void* request);       // 11
    void updateTowerSweepCD(void* request);      // 12
    void refreshAbyss(void* request);            // 13
    void restoreArenaTicket(void* request);      // 14
    void stopArenaTicketRestore(void* request);  // 15
    void getArenaTicketCD(void* request);        // 16
    void refreshArenaReward(void* request);      // 17
    void refreshEveryday(void* request);         // 18
    void restoreDrawNormal(void* request);       // 19
    void restoreDrawSpecial(void* request);      // 20
    void getLuckyCD(void* request);              // 21
    void refreshCampaignActive(void* request);   // 22
    void resetFreeDiamond(void* request);        // 23
    void waitDiscountOpen(void* request);        // 24
    void waitDiscountClose(void* request);       // 25
    void getDiscountCloseSec(void* request);     // 26
    void getVITRestoreCD(void* request);         // 27

    // Schedules event id at due unless a valid entry of it waits; saves when scheduled.
    void scheduleUnlessWaiting(int id, std::uint64_t due);
    // Schedules event id at due, replacing any entry; saves.
    void scheduleReplacing(int id, std::uint64_t due);
    void stopEvent(int id);  // invalidates a waiting entry; no save
    // Due time minus now of a waiting event, or `absent` when none waits.
    [[nodiscard]] std::int32_t remaining(int id, std::int32_t absent) const;
    void answer(int id, std::int32_t value);  // T2L {id, value}

    std::array<Request, kRequestBound + 1> m_requests{};
    GameTime* m_gameTime = nullptr;  // singleton, lives for the process
    bool m_started = false;
};
