#pragma once

#include "teststation/TestStart.h"

class CartoonForm;
class LocalTester;
class PressForm;
class QMainWindow;
class RS232Form;
class SimForm;
struct Program;

// The windows of a local test, beside the main window: the test window, the
// button prompt, the result pictures and the simulator, over the local tester.
class TestWindows final : public TestWindowHost {
public:
    // The main window takes no input while a test window is open.
    TestWindows(Program& program, LocalTester& tester, QMainWindow& mainWindow);
    ~TestWindows() override;
    TestWindows(const TestWindows&) = delete;
    TestWindows& operator=(const TestWindows&) = delete;

    void openTestWindows() override;
    void closeTestWindow() override;

    RS232Form& testWindow() { return *testWindow_; }
    PressForm& pressForm() { return *pressForm_; }
    CartoonForm& cartoonForm() { return *cartoonForm_; }
    SimForm& simForm() { return *simForm_; }

private:
    Program& program_;
    LocalTester& tester_;
    // Children of the main window, so they stay in front of it.
    PressForm* pressForm_;
    CartoonForm* cartoonForm_;
    SimForm* simForm_;
    RS232Form* testWindow_;
};
