#pragma once

#include "core/Program.h"
#include "support/ProgramFakes.h"
#include "support/ScriptedUserInterface.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <functional>

// A whole program on fakes, started in a fresh program directory of its own.
// The program directory holds no settings file until the test writes one.
class TestProgram : public ProgramFakes {
public:
    TestProgram();

    ScriptedUserInterface ui;

private:
    QTemporaryDir directory_;

public:
    Program program;

    // The program directory, ending with "/".
    QString directoryPath() const { return directory_.path() + u'/'; }
    QString path(const QString& name) const { return directoryPath() + name; }
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readFile(const QString& name) const;
    bool fileExists(const QString& name) const;
    // The files of the directory that a file replacement writes before it renames
    // them: "<target>.tolvane-XXXXXX".
    QStringList replacementTemporaries() const;
    // A TOLVANE.INI of the start-up values with the test's changes, for the program to read.
    void writeSettings(const std::function<void(Settings&)>& change);
};

// A path below tests/data.
QString TestDataPath(const QString& name);
QByteArray ReadTestData(const QString& name);
