/*
 * Counts nested scopes in outcomeDepth and holds actions in afterOutcome until the outermost scope
 * ends.
 */
#include "teststation/TestOutcomeScope.h"

TestOutcomeScope::TestOutcomeScope(CurrentTest& test) : test_(test)
{
    ++test_.outcomeDepth;
}

TestOutcomeScope::~TestOutcomeScope()
{
    if (--test_.outcomeDepth > 0)
        return;
    while (!test_.afterOutcome.empty()) {
        // Taken off the queue before it runs: an action that opens its own scope drains the queue
        // too, and would otherwise run itself again.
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
