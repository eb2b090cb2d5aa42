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
    return RUN_ALL_TESTS();
}
