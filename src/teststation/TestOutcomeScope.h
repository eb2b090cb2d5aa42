#pragma once

#include "core/CurrentTest.h"

#include <functional>

// The outcome steps of a judged reply (the verdict pulse, the log line and its
// retries) wait with events running. A badge read or a closing key arriving
// then must not change the employee or close the test window under them, so
// the steps run inside this scope and such actions wait until it ends.
class TestOutcomeScope {
public:
    explicit TestOutcomeScope(CurrentTest& test);
    ~TestOutcomeScope();
    TestOutcomeScope(const TestOutcomeScope&) = delete;
    TestOutcomeScope& operator=(const TestOutcomeScope&) = delete;

private:
    CurrentTest& test_;
};

bool TestOutcomeRunning(const CurrentTest& test);

// Runs the action now, or, while outcome steps run, as soon as they have ended
// (actions in the order they came).
void RunAfterTestOutcome(CurrentTest& test, std::function<void()> action);
