#include "teststation/forms/TestWindows.h"

#include "core/Program.h"
#include "teststation/LocalTester.h"
#include "teststation/forms/CartoonForm.h"
#include "teststation/forms/PressForm.h"
#include "teststation/forms/RS232Form.h"
#include "teststation/forms/SimForm.h"

#include <QMainWindow>
#include <QPushButton>

TestWindows::TestWindows(Program& program, LocalTester& tester, QMainWindow& mainWindow)
    : program_(program),
      tester_(tester),
      pressForm_(new PressForm(program, &mainWindow)),
      cartoonForm_(new CartoonForm(program, &mainWindow)),
      simForm_(new SimForm(program, &mainWindow)),
      testWindow_(new RS232Form(program, tester, *pressForm_, *cartoonForm_, *simForm_, mainWindow))
{
    cartoonForm_->placeBeside(*pressForm_, *testWindow_);
    simForm_->placeBelow(*testWindow_, *cartoonForm_);
    simForm_->judge = [this] { testWindow_->JudgeMeterReading(); };
    simForm_->closeTestWindow = [this] { closeTestWindow(); };
}

// The reception lets go of the test window's timers before the window goes.
TestWindows::~TestWindows()
{
    tester_.reception().detachTestWindow();
    delete testWindow_;
    delete simForm_;
    delete cartoonForm_;
    delete pressForm_;
}

void TestWindows::openTestWindows()
{
    // A test window still open closes first, before its companions are opened
    // for the new test: its unload closes them too.
    testWindow_->Form_Unload();
    cartoonForm_->Form_Unload();
    pressForm_->showPrompt();
    testWindow_->showTestWindow();
    testWindow_->ClearTesterInput();
    testWindow_->ClearTesterInput();
    testWindow_->activateWindow();
    testWindow_->CancelButton->setFocus();
    if (program_.settings.Simulation == -1)
        simForm_->showSimulator();
    testWindow_->raiseTestWindows();
}

void TestWindows::closeTestWindow()
{
    if (testWindow_->isLoaded())
        testWindow_->requestClose();
}
