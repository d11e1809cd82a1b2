#pragma once
// Wall-clock time for timers, cooldowns and saved due times. Reads eng::Clock, so tests and the
// headless host control it; calendar work is in the device's local time zone (TZ).
#include <cstdint>
#include <string>

class TimeUtil {
public:
    // Whole seconds since the epoch, 64-bit (a 32-bit count would overflow in 2038).
    static std::int64_t get_system_tick_s();
    // Milliseconds since the epoch kept to 32 bits (wraps).
    static int get_system_tick();
    static std::int64_t currentTimeMillis();
    // Milliseconds from `since` to now, kept to 32 bits.
    static int currentTimeMillis(std::int64_t since);
    // True when more than a day (86,400,000 ms) has passed since `since`.
    static bool currentTimeInToday(std::int64_t since);

    // "%.2d:%.2d": minutes are not wrapped (3725 -> "62:05").
    static std::string timeFormatToMS(std::int64_t seconds);
    // "%.2d:%.2d:%.2d": hours are not wrapped (90061 -> "25:01:01").
    static std::string timeFormatToHMS(std::int64_t seconds);
    // Local "%Y-%m-%d %H:%M:%S" and "%Y%m%d" of seconds since the epoch.
    static std::string timeFormatToYYMMDD(std::int64_t seconds);
    static std::string timeFormatToYMD(std::int64_t seconds);
    static int timeFormatToDay(std::int64_t seconds);

    // Local now, day of month + days, at hour:00:00, normalised by mktime (daylight saving left
    // to the library): (1, 0) is the next local midnight, (0, h) today at h o'clock.
    static std::int64_t getTimeWithTomorrowHour(int days, int hour);
    // True when the current local hour is >= hour.
    static bool isGreaterHour(int hour);
    // Seconds from now until today's hour:00:00 local; negative once that hour has begun.
    static int leftSec(int hour);
};
