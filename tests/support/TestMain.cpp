// Every test executable starts here: the offscreen platform unless another is
// set, and the application object before any test, so windows can be made.
// A child process of a test runs its job instead of the tests.
#include "support/ChildJobs.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char* argv[])
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    if (const int code = RunChildJobIfAsked(); code >= 0)
        return code;
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // ctest shows a run whose every case was skipped (no PostgreSQL server, say) as skipped.
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    if (result == 0 && unit.test_to_run_count() > 0 && unit.skipped_test_count() == unit.test_to_run_count())
        return 77;
    return result;
}
