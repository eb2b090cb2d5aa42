#pragma once

#include "teststation/TestStart.h"

// Test windows that open and close nothing, and count what they were asked to do.
class RecordingTestWindowHost final : public TestWindowHost {
public:
    void openTestWindows() override { ++opened; }
    void closeTestWindow() override { ++closed; }

    int opened = 0;
    int closed = 0;
};
