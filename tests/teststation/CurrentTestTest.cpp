/*
 * Checks that ReadSettingsFile() puts the current test's fields back to their start-up values.
 */
#include "core/CurrentTest.h"

#include "settings/SettingsFile.h"
#include "teststation/TestStation.h"

#include <gtest/gtest.h>

namespace {

TEST(CurrentTest, ReadingTheSettingsGivesTheStartUpValues)
{
    TestStation t;
    CurrentTest& test = t.program.test;
    // 3 is none of the limits expected below, so a limit that is not reset fails.
    test.straps.WristMinLimit = test.straps.WristMaxLimit = test.straps.FootMinLimit = test.straps.FootMaxLimit = 3;
    test.AcceptTesterInput = 1;
    test.LastTestedEmployee = 12;
    // A time in the afternoon shows that the expected midnight comes from the date alone.
    t.clock.setNow(QDateTime(QDate(2027, 2, 3), QTime(17, 45)));
    ReadSettingsFile(t.program);
    EXPECT_EQ(test.straps.WristMinLimit, 0.75f);
    EXPECT_EQ(test.straps.WristMaxLimit, 10.0f);
    EXPECT_EQ(test.straps.FootMinLimit, 0.75f);
    EXPECT_EQ(test.straps.FootMaxLimit, 99.98f);
    EXPECT_EQ(test.AcceptTesterInput, 0);
    EXPECT_EQ(test.LastTestedEmployee, -1);
    EXPECT_EQ(test.LastTestWindowClose, QDateTime(QDate(2027, 2, 3), QTime(0, 0)));
}

} // namespace
