#include "core/CurrentTest.h"

void ResetCurrentTest(CurrentTest& test, const QDate& today)
{
    test.WristMinLimit = 0.75f;
    test.WristMaxLimit = 10.0f;
    test.FootMinLimit = 0.75f;
    test.FootMaxLimit = 99.98f;
    test.AcceptTesterInput = 0;
    test.LastTestedEmployee = -1;
    test.LastTestWindowClose = QDateTime(today, QTime(0, 0));
    test.TestWindowClosed = -1;
}

TestOutcomeScope::TestOutcomeScope(CurrentTest& test) : test_(test)
{
    ++test_.outcomeDepth;
}

TestOutcomeScope::~TestOutcomeScope()
{
    if (--test_.outcomeDepth > 0)
        return;
    while (!test_.afterOutcome.empty()) {
        std::function<void()> action = std::move(test_.afterOutcome.front());
        test_.afterOutcome.erase(test_.afterOutcome.begin());
        action();
    }
}

bool TestOutcomeRunning(const CurrentTest& test)
{
    return test.outcomeDepth > 0;
}

void RunAfterTestOutcome(CurrentTest& test, std::function<void()> action)
{
    if (TestOutcomeRunning(test))
        test.afterOutcome.push_back(std::move(action));
    else
        action();
}
