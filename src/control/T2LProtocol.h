#pragma once
// Timer records: the timed-event id space, the events GameTime keeps, the requests the logic
// sends with ClientLogic::pass2Time and the timer-to-logic (T2L) messages that come back
// through ClientLogic::ProcessTimeResponse. All are passed by address for the call only.
#include <cstdint>

// Timed-event id and, in the same numbers, T2L message id (0 to 26). The numbers are the
// names; build one with static_cast<T2LProtocol>(n).
enum T2LProtocol : std::int32_t {};

// One timed event as GameTime keeps it; the valid flag is never saved.
struct __TIME_EVENT {
    std::uint64_t time = 0;                       // due, whole seconds of the system clock
    T2LProtocol event = static_cast<T2LProtocol>(0);  // equals the entry's key
    bool valid = false;                           // cleared when fired or stopped
};

// A timer request {id; argument fields}; which fields a request reads is its own.
struct TimeRequest {
    std::int32_t id = 0;      // request id 0 to 27
    std::int32_t value = 0;   // seconds, work slot (request 6) or absolute due time (24, 25)
    std::int32_t value2 = 0;  // work slot 1 to 3 of request 5
};

// Every fired event (value = seconds late) and the one-value answers 11, 14, 25, 26
// (value = seconds remaining, not clamped).
struct __T2L_COMMON {
    std::int32_t id = 0;
    std::int32_t value = 0;
};

// Answer to request 4: remaining seconds of events 1, 2, 3, 4, -1 for an absent one.
struct __T2L_UPDATE_OFFER_ALL_CD {
    std::int32_t id = 6;
    std::int32_t boardSec = 0;  // event 1, the board renewal
    std::int32_t work1Sec = 0;  // event 2, work slot 1
    std::int32_t work2Sec = 0;  // event 3, work slot 2
    std::int32_t work3Sec = 0;  // event 4, work slot 3
};

// Answer to request 21: remaining seconds of events 17 and 18, 0 for an absent one.
struct __T2L_UPDATE_LUCKY_CD {
    std::int32_t id = 19;
    std::int32_t normalSec = 0;   // event 17, the free normal draw
    std::int32_t specialSec = 0;  // event 18, the free special draw
};
