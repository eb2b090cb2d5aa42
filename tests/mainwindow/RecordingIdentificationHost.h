#pragma once

#include "core/Program.h"
#include "mainwindow/IdentificationHost.h"

#include <QStringList>

#include <vector>

// The main window as identification sees it: the entry box as a text with its
// history, and the tests started and ended recorded.
class RecordingIdentificationHost final : public IdentificationHost {
public:
    explicit RecordingIdentificationHost(Program& program) : program_(program) {}

    QString entry;
    // Every text the box was given, in order.
    QStringList shownInEntry;
    // CurrentEmployee at each test start.
    std::vector<qint32> testedRows;
    int testWindowsUnloaded = 0;

    QString entryText() const override { return entry; }
    void setEntryText(const QString& text) override
    {
        entry = text;
        shownInEntry.append(text);
    }
    void StartEmployeeTest() override { testedRows.push_back(program_.employees.CurrentEmployee); }
    // Closing the test window ends the test.
    void UnloadTestWindow() override
    {
        ++testWindowsUnloaded;
        program_.test.AcceptTesterInput = 0;
    }

private:
    Program& program_;
};
