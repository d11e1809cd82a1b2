/*
 * Checks the time helpers against fixed instants and fixed local dates. Each test runs in a
 * fixture that switches the process to the Central European rule string and gives back the old
 * zone afterwards. Tests that depend on the current moment first set the engine clock to a virtual
 * time, which TearDown turns back to real time. The formatter and calendar tests compare against
 * tables of literal values, so the results don't depend on the machine's own zone.
 */
#include "services/TimeUtil.h"

#include "engine/base/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Central European time with its daylight-saving rules, written out so no zone database is needed.
constexpr const char* kCET = "CET-1CEST,M3.5.0,M10.5.0/3";

class TimeUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string because the pointer from getenv may not survive the
        // setenv below. An empty optional means TZ was unset, which TearDown must tell apart from
        // a value that is set.
        if (const char* tz = std::getenv("TZ")) m_oldTz = tz;
        setenv("TZ", kCET, 1);
        tzset();
    }
    void TearDown() override {
        if (m_oldTz) setenv("TZ", m_oldTz->c_str(), 1);
        else unsetenv("TZ");
        // The C library keeps its own parsed copy of the zone, so changing the variable is not
        // enough without this call.
        tzset();
        eng::Clock::useRealTime();
    }
    static void at(std::int64_t epochSeconds) { eng::Clock::setVirtual(static_cast<double>(epochSeconds)); }

private:
    std::optional<std::string> m_oldTz;
};

TEST_F(TimeUtilTest, ClocksReadTheEngineClockIn64Bits) {
    eng::Clock::setVirtual(2177452800.75);  // 2039: past the 32-bit second counter
    EXPECT_EQ(TimeUtil::get_system_tick_s(), 2177452800);
    EXPECT_EQ(TimeUtil::currentTimeMillis(), 2177452800750);
    const std::int64_t start = TimeUtil::currentTimeMillis();
    // The fraction .75 is exact in binary and so is this step of 1.5 s, so the millisecond values
    // can be compared for equality.
    eng::Clock::advance(1.5);
    EXPECT_EQ(TimeUtil::currentTimeMillis(start), 1500);
    // The result is false for a stamp 1.5 s old and true once a further 86400 s have passed.
    EXPECT_FALSE(TimeUtil::currentTimeInToday(start));
    eng::Clock::advance(86400.0);
    EXPECT_TRUE(TimeUtil::currentTimeInToday(start));
}

TEST_F(TimeUtilTest, DurationFormatters) {
    struct Case {
        std::int64_t seconds;
        const char* ms;
        const char* hms;
    };
    // 3725 s is 62 * 60 + 5 in the first form and 1 * 3600 + 2 * 60 + 5 in the second.
    const Case cases[] = {
        {0, "00:00", "00:00:00"},
        {59, "00:59", "00:00:59"},
        {3600, "60:00", "01:00:00"},   // minutes are not wrapped
        {3725, "62:05", "01:02:05"},
        {90061, "1501:01", "25:01:01"},  // hours are not wrapped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeUtil::timeFormatToMS(c.seconds), c.ms) << c.seconds;
        EXPECT_EQ(TimeUtil::timeFormatToHMS(c.seconds), c.hms) << c.seconds;
    }
    // Whole days are counted by dropping the rest: one second short of a day still gives 0.
    EXPECT_EQ(TimeUtil::timeFormatToDay(86399), 0);
    EXPECT_EQ(TimeUtil::timeFormatToDay(86400 * 3 + 5), 3);
}

TEST_F(TimeUtilTest, DateFormattersUseLocalTime) {
    EXPECT_EQ(TimeUtil::timeFormatToYYMMDD(1769900400), "2026-02-01 00:00:00");  // 23:00 UTC the day before
    EXPECT_EQ(TimeUtil::timeFormatToYMD(1769900400), "20260201");
    EXPECT_EQ(TimeUtil::timeFormatToYYMMDD(1774778400), "2026-03-29 12:00:00");  // summer time
}

TEST_F(TimeUtilTest, GetTimeWithTomorrowHourAcrossMonthsYearsAndDaylightSaving) {
    struct Case {
        std::int64_t now;
        int days, hour;
        std::int64_t expected;
        const char* why;
    };
    // The steps across a clock change are not multiples of 86400: noon to noon is 82800 s (23
    // hours) in March and 90000 s (25 hours) in October. Adding whole days in seconds would miss
    // both by an hour.
    const Case cases[] = {
        {1769868000, 1, 0, 1769900400, "Jan 31 -> midnight of Feb 1"},
        {1769868000, 0, 0, 1769900400 - 86400, "(0, 0) is today's midnight"},
        {1798756200, 1, 0, 1798758000, "Dec 31 23:30 -> Jan 1 of the next year"},
        {1774695600, 1, 12, 1774778400, "into summer time: noon is still 12:00 local"},
        {1774695600, 2, 0, 1774821600, "midnight after the spring change"},
        {1792836000, 1, 12, 1792926000, "back to winter time: noon is still 12:00 local"},
        {1792836000, 2, 0, 1792969200, "midnight after the autumn change"},
    };
    for (const auto& c : cases) {
        at(c.now);
        EXPECT_EQ(TimeUtil::getTimeWithTomorrowHour(c.days, c.hour), c.expected) << c.why;
    }
}

TEST_F(TimeUtilTest, LeftSecAndIsGreaterHourAroundTheHour) {
    at(1770714005);  // Feb 10 2026, 10:00:05 local
    EXPECT_EQ(TimeUtil::leftSec(10), -5) << "just after the hour: slightly negative";
    EXPECT_EQ(TimeUtil::leftSec(11), 3595);
    // Hour 0 means the midnight already past, not the coming one: 10:00:05 is 36005 s after it.
    EXPECT_EQ(TimeUtil::leftSec(0), -36005);
    EXPECT_TRUE(TimeUtil::isGreaterHour(10));
    EXPECT_FALSE(TimeUtil::isGreaterHour(11));
    at(1770714000 - 1);  // 09:59:59
    EXPECT_EQ(TimeUtil::leftSec(10), 1);
    EXPECT_FALSE(TimeUtil::isGreaterHour(10));
}

} // namespace
