/*
 * Checks that the offset and daylight saving time follow the computer's zone at the program
 * clock's date, once in January and once in July.
 */
#include "settings/TimeZoneRoutines.h"

#include "support/TestProgram.h"

#include <gtest/gtest.h>

TEST(TimeZoneRoutines, TakeTheComputersZoneAtTheProgramsClock)
{
    TestProgram test;
    test.system.setTimeZone(QTimeZone("Europe/Berlin"));
    test.clock.setNow(QDateTime(QDate(2026, 1, 15), QTime(12, 0), QTimeZone::utc()));
    // Hours count westward: Berlin at UTC+1 gives -1, New York's summer UTC-4 gives 4.
    EXPECT_FLOAT_EQ(GetGmtOffsetHours(test.program), -1.0f);
    EXPECT_FALSE(IsDaylightSavingTime(test.program));

    test.system.setTimeZone(QTimeZone("America/New_York"));
    test.clock.setNow(QDateTime(QDate(2026, 7, 15), QTime(12, 0), QTimeZone::utc()));
    EXPECT_FLOAT_EQ(GetGmtOffsetHours(test.program), 4.0f);
    EXPECT_TRUE(IsDaylightSavingTime(test.program));
}
