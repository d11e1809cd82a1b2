/*
 * Turns the engine clock into tick counts, elapsed times, display texts and local calendar
 * moments. Every reading of the current time goes through eng::Clock, never the system clock
 * directly, so the calendar methods follow a controlled clock too. The formatting methods work
 * only on the seconds passed in, and the hour-based ones start from localNow.
 */
#include "services/TimeUtil.h"

#include "services/GameUtils.h"
#include "engine/base/Clock.h"

#include <ctime>

namespace {
std::tm localNow() {
    const std::time_t now = static_cast<std::time_t>(eng::Clock::nowSeconds());
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm;
}
} // namespace

std::int64_t TimeUtil::get_system_tick_s() { return eng::Clock::nowSeconds(); }

int TimeUtil::get_system_tick() { return static_cast<int>(eng::Clock::nowMilliseconds()); }

std::int64_t TimeUtil::currentTimeMillis() { return eng::Clock::nowMilliseconds(); }

int TimeUtil::currentTimeMillis(std::int64_t since) {
    // Subtracted in 64 bits and narrowed afterwards, so the result is exact for gaps of up to
    // about 24 days.
    return static_cast<int>(eng::Clock::nowMilliseconds() - since);
}

bool TimeUtil::currentTimeInToday(std::int64_t since) {
    // Measures elapsed time, not a change of date; a gap of exactly 86400000 ms still gives false.
    return eng::Clock::nowMilliseconds() - since > 86400000;
}

std::string TimeUtil::timeFormatToMS(std::int64_t seconds) {
    return GameUtils::format("%.2lld:%.2lld", static_cast<long long>(seconds / 60),
                             static_cast<long long>(seconds % 60));
}

std::string TimeUtil::timeFormatToHMS(std::int64_t seconds) {
    return GameUtils::format("%.2lld:%.2lld:%.2lld", static_cast<long long>(seconds / 3600),
                             static_cast<long long>((seconds % 3600) / 60), static_cast<long long>(seconds % 60));
}

std::string TimeUtil::timeFormatToYYMMDD(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buffer[20];
    // A year past 9999 would not fit the 20 bytes; strftime then writes nothing.
    if (std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm) == 0) return {};
    return buffer;
}

std::string TimeUtil::timeFormatToYMD(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buffer[32];
    if (std::strftime(buffer, sizeof buffer, "%Y%m%d", &tm) == 0) return {};
    return buffer;
}

// Plain division with no time zone: for an epoch time the number changes at midnight UTC, not at
// local midnight.
int TimeUtil::timeFormatToDay(std::int64_t seconds) { return static_cast<int>(seconds / 86400); }

std::int64_t TimeUtil::getTimeWithTomorrowHour(int days, int hour) {
    std::tm tm = localNow();
    // May run past the end of the month; mktime carries it over, so the 31st plus 1 becomes the
    // 1st of the next month.
    tm.tm_mday += days;
    tm.tm_hour = hour;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    tm.tm_isdst = -1;  // the target day may lie on the other side of a daylight-saving change
    return static_cast<std::int64_t>(std::mktime(&tm));
}

bool TimeUtil::isGreaterHour(int hour) { return localNow().tm_hour >= hour; }

int TimeUtil::leftSec(int hour) {
    std::tm tm = localNow();
    tm.tm_hour = hour;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    tm.tm_isdst = -1;
    // At 14:30:00 local time, hour 16 gives 5400 and hour 14 gives -1800.
    return static_cast<int>(static_cast<std::int64_t>(std::mktime(&tm)) - get_system_tick_s());
}
