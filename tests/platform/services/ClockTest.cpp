/*
 * Pins down calendar arithmetic, formatting and the two clock sources. Most cases build a
 * LocalTime from fields, with an optional offset from UTC in seconds as the last argument, and
 * compare it with literal text or epoch seconds. No offset means UTC here, so the results do not
 * depend on the machine's time zone.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/services/Clock.h"

using namespace tb;

TEST(Clock, FormatsTheScreenshotPattern) {
    auto t = LocalTime::fromFields(2024, 3, 7, 9, 5, 3);
    EXPECT_EQ(t.format("dd-MM-yyyy_HH:mm:ss"), "07-03-2024_09:05:03");
}

TEST(Clock, TwelveHourClockAndDesignator) {
    struct Case {
        int hour;
        int hour12;
        const char* amPm;
        // Hours 0 and 12 are the edge cases: both show as 12, with AM for midnight and PM for
        // noon.
        const char* formatted;
    } cases[] = {
        {0, 12, "AM", "12:07 AM"}, {9, 9, "AM", "09:07 AM"},   {12, 12, "PM", "12:07 PM"},
        {15, 3, "PM", "03:07 PM"}, {23, 11, "PM", "11:07 PM"},
    };
    for (const auto& c : cases) {
        auto t = LocalTime::fromFields(2024, 3, 7, c.hour, 7, 0);
        EXPECT_EQ(t.hour12(), c.hour12) << c.hour;
        EXPECT_EQ(t.amPm(), c.amPm) << c.hour;
        EXPECT_EQ(t.format("hh:mm tt"), c.formatted) << c.hour;
    }
    auto t = LocalTime::fromFields(2024, 3, 7, 15, 4, 9);
    // Single letters print without padding and a single t gives only the first letter of PM. Text
    // in single quotes is copied as it stands, so 'at' is not read as a pattern.
    EXPECT_EQ(t.format("d/M/yy H h m s t 'at' yyyy"), "7/3/24 15 3 4 9 P at 2024");
}

TEST(Clock, AddingHoursCrossesDaysMonthsAndYears) {
    auto t = LocalTime::fromFields(2023, 12, 31, 23, 30, 0, 3600);
    auto later = t.addHours(2);
    EXPECT_EQ(later.year(), 2024);
    EXPECT_EQ(later.month(), 1);
    EXPECT_EQ(later.day(), 1);
    EXPECT_EQ(later.hour(), 1);
    EXPECT_EQ(later.secondsSinceEpoch() - t.secondsSinceEpoch(), 7200);
    EXPECT_LT(t, later);
    EXPECT_EQ(t.addHours(-24).day(), 30);
    // Leap day, and a day past the end of the month rolls over.
    EXPECT_EQ(LocalTime::fromFields(2024, 2, 28, 12, 0, 0).addHours(24).day(), 29);
    // April has 30 days, so day 31 becomes 1 May instead of being refused.
    auto rolled = LocalTime::fromFields(2024, 4, 31, 0, 0, 0);
    EXPECT_EQ(rolled.month(), 5);
    EXPECT_EQ(rolled.day(), 1);
}

TEST(Clock, EpochAndOffsetAgreeWithTheCalendar) {
    EXPECT_EQ(LocalTime::fromFields(2024, 3, 7, 9, 5, 3).secondsSinceEpoch(), 1709802303);
    auto cet = LocalTime::fromFields(2024, 3, 7, 10, 5, 3, 3600);
    // 10:05:03 at one hour ahead of UTC is the same instant as 09:05:03 UTC above, so both give
    // the same epoch value.
    EXPECT_EQ(cet.secondsSinceEpoch(), 1709802303);
    EXPECT_EQ(cet.iso8601(), "2024-03-07T10:05:03+01:00");
    // The offset is -19800 seconds, so epoch 0 falls five and a half hours before midnight, on the
    // last day of 1969.
    EXPECT_EQ(LocalTime::fromEpoch(0, -5 * 3600 - 1800).iso8601(), "1969-12-31T18:30:00-05:30");
}

TEST(Clock, SystemClockReadsNowAndFakeClockIsSetByTheTest) {
    std::int64_t before = std::time(nullptr);
    auto now = SystemClock().now();
    EXPECT_GE(now.secondsSinceEpoch(), before);
    EXPECT_LE(now.secondsSinceEpoch(), before + 5);

    FakeClock clock(LocalTime::fromFields(2024, 3, 7, 21, 40, 0));
    clock.advanceHours(24);
    EXPECT_EQ(clock.now().format("dd HH:mm"), "08 21:40");
}
