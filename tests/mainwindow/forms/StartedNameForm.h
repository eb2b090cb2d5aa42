#pragma once

#include "app/RunningProgram.h"
#include "mainwindow/forms/NameForm.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// What start-up shows on a station whose tester port is 0.
inline const QString ServerOnlyNotice =
    QStringLiteral("The meter meter serial port is set to 0 so this station can only be used as a server.");

// Runs start-up, as main() does, over a NAMES.TXT of three employees; the modal title
// screen closes itself on the test's clock.
inline StartUpOutcome LoadWindow(TestProgram& t, RunningProgram& running)
{
    t.writeFile(QStringLiteral("NAMES.TXT"), ReadTestData(QStringLiteral("mainwindow/NAMES.TXT")));
    QTimer::singleShot(0, [&t] {
        t.clock.advance(5000);
        if (const QPointer<QWidget> modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a modal window is still open: " << modal->objectName().toStdString();
            qobject_cast<QDialog*>(modal.data())->reject();
        }
    });
    return running.startUp();
}

// A window started on a station without tester (as a test may change it), the
// start-up notices taken.
struct StartedWindow {
    explicit StartedWindow(const std::function<void(Settings&)>& change = [](Settings&) {})
    {
        t.writeSettings([&change](Settings& s) {
            s.ComboComport = 0;
            change(s);
        });
        LoadWindow(t, running);
        // A station without tester says so; a server says how long connecting may take.
        for (const QString& text : t.ui.takeShownTexts())
            EXPECT_TRUE(text == ServerOnlyNotice
                        || text == QStringLiteral("Allow several minutes for connecting if using wireless connections."))
                << text.toStdString();
    }

    TestProgram t;
    RunningProgram running{t.program};
    Devices& devices = running.devices;
    NameForm& window = running.window;
};
