/*
 * Keeps timed events in the GameTime table and turns their due times into messages for
 * ClientLogic. A request record enters through processClientQuest, which picks a method by its id;
 * that method schedules, stops or reads an event. mainLoop then compares the due times with the
 * clock, marks a due entry dead and delivers it. Request 0 has to come first, since it loads the
 * saved table and switches mainLoop on. Fired events and answers share one id range: 6, 11, 14,
 * 19, 25 and 26 are answers, so no event may be scheduled under them.
 */
#include "control/TimeManager.h"

#include <limits>

#include "control/ClientLogic.h"
#include "control/MessageSlots.h"
#include "services/TimeUtil.h"

namespace {
T2LProtocol event(int id) { return static_cast<T2LProtocol>(id); }

std::uint64_t now() {
    // A negative tick becomes 0; cast straight to unsigned it would be a huge time, and nearly
    // every entry would look due.
    const std::int64_t t = TimeUtil::get_system_tick_s();
    return t < 0 ? 0 : static_cast<std::uint64_t>(t);
}

std::uint64_t nextMidnight() {
    const std::int64_t t = TimeUtil::getTimeWithTomorrowHour(1, 0);
    return t < 0 ? 0 : static_cast<std::uint64_t>(t);
}

// now + seconds, never before the epoch.
std::uint64_t after(std::int32_t seconds) {
    // Added in 64 bits, so a large delay cannot wrap. With now at 1000, a delay of 300 gives 1300
    // and one of -1500 gives 0, which is due on the next pass.
    const std::int64_t due = static_cast<std::int64_t>(now()) + seconds;
    return due < 0 ? 0 : static_cast<std::uint64_t>(due);
}

// The value is a point in time, not a delay. Without the test, -1 would turn into the largest
// 64-bit number and never fall due.
std::uint64_t absolute(std::int32_t seconds) { return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds); }

// Seconds as a 32-bit message value, saturated.
std::int32_t clampSeconds(std::int64_t s) {
    if (s > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (s < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(s);
}

const TimeRequest& req(void* request) { return *static_cast<const TimeRequest*>(request); }

// The three work slots 1 to 3 are events 2 to 4; 0 for another slot.
int workEvent(std::int32_t slot) { return (slot >= 1 && slot <= 3) ? slot + 1 : 0; }

// The events request 0 adds when they are missing; 1 is the board renewal, the rest daily.
constexpr int kDailyStanding[] = {7, 8, 10, 12, 15, 20, 21, 22};
}  // namespace

TimeManager::TimeManager() : m_gameTime(Singleton<GameTime>::instance()) {
    // One line per request id.
    m_requests[0] = &TimeManager::startApp;
    m_requests[1] = &TimeManager::startRestoreVIT;
    m_requests[2] = &TimeManager::resetOfferBoardRefresh;
    m_requests[3] = &TimeManager::addVipLoginDay;
    m_requests[4] = &TimeManager::updateOfferAllCD;
    m_requests[5] = &TimeManager::startWorkOffer;
    m_requests[6] = &TimeManager::stopWorkOffer;
    m_requests[7] = &TimeManager::refreshProvReset;
    m_requests[8] = &TimeManager::resetVITBuyCount;
    m_requests[9] = &TimeManager::startTowerSweep;
    m_requests[10] = &TimeManager::stopTowerSweep;
    m_requests[11] = &TimeManager::refreshTowerReset;
    m_requests[12] = &TimeManager::updateTowerSweepCD;
    m_requests[13] = &TimeManager::refreshAbyss;
    m_requests[14] = &TimeManager::restoreArenaTicket;
    m_requests[15] = &TimeManager::stopArenaTicketRestore;
    m_requests[16] = &TimeManager::getArenaTicketCD;
    m_requests[17] = &TimeManager::refreshArenaReward;
    m_requests[18] = &TimeManager::refreshEveryday;
    m_requests[19] = &TimeManager::restoreDrawNormal;
    m_requests[20] = &TimeManager::restoreDrawSpecial;
    m_requests[21] = &TimeManager::getLuckyCD;
    m_requests[22] = &TimeManager::refreshCampaignActive;
    m_requests[23] = &TimeManager::resetFreeDiamond;
    m_requests[24] = &TimeManager::waitDiscountOpen;
    m_requests[25] = &TimeManager::waitDiscountClose;
    m_requests[26] = &TimeManager::getDiscountCloseSec;
    m_requests[27] = &TimeManager::getVITRestoreCD;
}

void TimeManager::processClientQuest(void* request) { callSlot(*this, m_requests, request); }

void TimeManager::mainLoop(float /*dt*/) {
    if (!m_started) return;
    const std::uint64_t t = now();
    // Walk by key: handlers may add or replace entries while we walk, and an entry added with
    // a higher id is visited in this same pass.
    const auto& table = m_gameTime->events();
    for (auto it = table.begin(); it != table.end();) {
        const T2LProtocol id = it->first;
        const std::uint64_t due = it->second.time;
        if (due <= t) {
            // Marked dead before delivery, so a handler that asks for the same id finds nothing
            // waiting and can arm it again. The id and due time were copied first because the
            // handler may overwrite this entry.
            m_gameTime->invalidEvent(id);
            __T2L_COMMON fired{.id = static_cast<std::int32_t>(id), .value = clampSeconds(static_cast<std::int64_t>(t - due))};
            Singleton<ClientLogic>::instance()->ProcessTimeResponse(&fired);
        }
        // Looks the position up afresh, as the handler may have changed the table. It also steps
        // past an entry just re-armed under the same id, so one that is due at once waits for the
        // next frame instead of looping here.
        it = table.upper_bound(id);
    }
    if (m_gameTime->removeDeadEvent()) saveData();
}

void TimeManager::loadData() { m_gameTime->readFlagJson(); }

void TimeManager::saveData() { m_gameTime->save2FlagJson(); }

// ---- helpers ----

void TimeManager::scheduleUnlessWaiting(int id, std::uint64_t due) {
    // A repeated request keeps the first due time: asking for 600 seconds at 1000 and again at
    // 1100 still fires at 1600.
    if (m_gameTime->isWaiting(event(id))) return;
    m_gameTime->addEvent(event(id), due);
    saveData();
}

void TimeManager::scheduleReplacing(int id, std::uint64_t due) {
    m_gameTime->addEvent(event(id), due);
    saveData();
}

// The next mainLoop pass erases the entry and writes the file.
void TimeManager::stopEvent(int id) { m_gameTime->invalidEvent(event(id)); }

std::int32_t TimeManager::remaining(int id, std::int32_t absent) const {
    const __TIME_EVENT* e = m_gameTime->find(event(id));
    if (!e || !e->valid) return absent;  // a fired or stopped entry no longer counts down
    // Subtracted as signed numbers, because an entry can be due but not yet fired: due 1000 read
    // at 1003 gives -3.
    return clampSeconds(static_cast<std::int64_t>(e->time) - static_cast<std::int64_t>(now()));
}

void TimeManager::answer(int id, std::int32_t value) {
    // The record lives on this stack frame and is gone once the call returns.
    __T2L_COMMON msg{.id = id, .value = value};
    Singleton<ClientLogic>::instance()->ProcessTimeResponse(&msg);
}

// ---- requests ----

void TimeManager::startApp(void*) {
    // Loading comes first, so that the lookups below see the saved entries and a standing event is
    // not added over one of them.
    loadData();
    const std::uint64_t t = now();
    bool added = false;
    // Uses find, not isWaiting: a saved entry that fell due while the game was closed is kept and
    // fires on the first pass. Event 7 due at 5000, with a start at 9000, is delivered with value
    // 4000.
    if (!m_gameTime->find(event(1))) {
        m_gameTime->addEvent(event(1), t + 1200);
        added = true;
    }
    const std::uint64_t midnight = nextMidnight();
    for (int id : kDailyStanding) {
        if (m_gameTime->find(event(id))) continue;
        m_gameTime->addEvent(event(id), midnight);
        added = true;
    }
    if (added) saveData();
    m_started = true;
}

void TimeManager::startRestoreVIT(void* r) { scheduleUnlessWaiting(0, after(req(r).value)); }
void TimeManager::resetOfferBoardRefresh(void* r) { scheduleReplacing(1, after(req(r).value)); }
// The VIP day: without it only the timer's start armed event 20, and a game left running across
// two midnights counted one login day.
void TimeManager::addVipLoginDay(void*) { scheduleUnlessWaiting(20, nextMidnight()); }

void TimeManager::updateOfferAllCD(void*) {
    __T2L_UPDATE_OFFER_ALL_CD msg{
        .id = 6, .boardSec = remaining(1, -1), .work1Sec = remaining(2, -1), .work2Sec = remaining(3, -1),
        .work3Sec = remaining(4, -1)};
    Singleton<ClientLogic>::instance()->ProcessTimeResponse(&msg);
}

void TimeManager::startWorkOffer(void* r) {
    // The slot is in value2 and the delay in value, while stopWorkOffer reads the slot from value.
    // Slot 2 with 600 arms event 3 ten minutes ahead. The test against 0 matters because 0 is
    // itself a real event id, the one startRestoreVIT uses.
    const int id = workEvent(req(r).value2);
    if (id != 0) scheduleReplacing(id, after(req(r).value));
}

void TimeManager::stopWorkOffer(void* r) {
    const int id = workEvent(req(r).value);
    if (id != 0) stopEvent(id);
}

void TimeManager::refreshProvReset(void*) { scheduleUnlessWaiting(7, nextMidnight()); }
void TimeManager::resetVITBuyCount(void*) { scheduleUnlessWaiting(8, nextMidnight()); }
void TimeManager::startTowerSweep(void* r) { scheduleUnlessWaiting(9, after(req(r).value)); }
void TimeManager::stopTowerSweep(void*) { stopEvent(9); }
void TimeManager::refreshTowerReset(void*) { scheduleUnlessWaiting(10, nextMidnight()); }
void TimeManager::updateTowerSweepCD(void*) { answer(11, remaining(9, -1)); }
void TimeManager::refreshAbyss(void*) { scheduleUnlessWaiting(12, nextMidnight()); }
void TimeManager::restoreArenaTicket(void* r) { scheduleUnlessWaiting(13, after(req(r).value)); }
void TimeManager::stopArenaTicketRestore(void*) { stopEvent(13); }
void TimeManager::getArenaTicketCD(void*) { answer(14, remaining(13, -1)); }
void TimeManager::refreshArenaReward(void*) { scheduleUnlessWaiting(15, nextMidnight()); }
void TimeManager::refreshEveryday(void*) { scheduleUnlessWaiting(16, nextMidnight()); }
void TimeManager::restoreDrawNormal(void* r) { scheduleUnlessWaiting(17, after(req(r).value)); }
void TimeManager::restoreDrawSpecial(void* r) { scheduleUnlessWaiting(18, after(req(r).value)); }

void TimeManager::getLuckyCD(void*) {
    // A missing timer reads 0 here, not -1 as in the offer answer, so no timer and one due this
    // second look alike.
    __T2L_UPDATE_LUCKY_CD msg{.id = 19, .normalSec = remaining(17, 0), .specialSec = remaining(18, 0)};
    Singleton<ClientLogic>::instance()->ProcessTimeResponse(&msg);
}

void TimeManager::refreshCampaignActive(void*) { scheduleUnlessWaiting(21, nextMidnight()); }
void TimeManager::resetFreeDiamond(void*) { scheduleUnlessWaiting(22, nextMidnight()); }
void TimeManager::waitDiscountOpen(void* r) { scheduleUnlessWaiting(23, absolute(req(r).value)); }
void TimeManager::waitDiscountClose(void* r) { scheduleUnlessWaiting(24, absolute(req(r).value)); }
void TimeManager::getDiscountCloseSec(void*) { answer(25, remaining(24, 0)); }
void TimeManager::getVITRestoreCD(void*) { answer(26, remaining(0, 0)); }
