#include "forms/MinimisedWindowReturn.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A main window without a minimise box and a dialog beside it, as the program shows them.
struct Windows {
    Windows()
    {
        main.show();
        dialog.show();
        QApplication::processEvents();
    }

    QWidget main{nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint};
    MinimisedWindowReturn minimisedWindowReturn{main};
    QDialog dialog{&main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint};
};

bool Minimised(const QWidget& window)
{
    return window.windowState() & Qt::WindowMinimized;
}

} // namespace

// A window manager minimises a dialog and, with it, the main window (openbox
// minimises the whole family): both come back. The main window minimised alone
// is left to its own rule.
TEST(MinimisedWindowReturn, WindowsAWindowManagerMinimisesComeBack)
{
    Windows windows;
    for (QWidget* window : {&windows.main, static_cast<QWidget*>(&windows.dialog)})
        window->setWindowState(window->windowState() | Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_FALSE(Minimised(windows.dialog));
    EXPECT_FALSE(Minimised(windows.main));

    windows.main.setWindowState(windows.main.windowState() | Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_TRUE(Minimised(windows.main));
}

// File, Minimize puts the program away: the main window and the windows minimised
// with it stay minimised until the main window is back; then the rule holds again.
TEST(MinimisedWindowReturn, TheMainWindowsCommandMinimisesTheProgramUntilItIsBack)
{
    Windows windows;
    windows.minimisedWindowReturn.minimiseMainWindow();
    windows.dialog.setWindowState(windows.dialog.windowState() | Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_TRUE(Minimised(windows.main));
    EXPECT_TRUE(Minimised(windows.dialog));

    windows.main.setWindowState(windows.main.windowState() & ~Qt::WindowMinimized);
    windows.dialog.setWindowState(windows.dialog.windowState() & ~Qt::WindowMinimized);
    QApplication::processEvents();
    windows.dialog.setWindowState(windows.dialog.windowState() | Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_FALSE(Minimised(windows.dialog));
}

// A window that asks for a minimise box may be minimised.
TEST(MinimisedWindowReturn, AWindowWithAMinimiseBoxStaysMinimised)
{
    Windows windows;
    QWidget tool(&windows.main, Qt::Window | Qt::WindowMinimizeButtonHint);
    tool.show();
    tool.showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(Minimised(tool));
}
