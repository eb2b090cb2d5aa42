#pragma once

#include "mainwindow/RecordingIdentificationHost.h"
#include "settings/NamesFile.h"
#include "settings/NamesFileFormat.h"
#include "support/TestProgram.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

// The remote names database as a script: each lookup is recorded and answered with
// the next queued result (-2, not to be used, when none is queued).
class ScriptedRemoteDatabase final : public RemoteDatabaseServices {
public:
    std::vector<qint32> results;
    QStringList keys;

    qint32 LookUpEmployeeInRemoteDatabase(Program&, const QString& key, qint16 column) override
    {
        EXPECT_EQ(column, 0);
        keys.append(key);
        if (results.empty())
            return -2;
        const qint32 result = results.front();
        results.erase(results.begin());
        return result;
    }
};

// A program whose NAMES.TXT lies in its program directory, searched in the table only
// (names database usage 4), with the main window recorded.
class IdentificationFixture : public testing::Test {
protected:
    IdentificationFixture()
    {
        s.NamesDirectory = t.directoryPath();
        s.NamesFilePath = s.NamesDirectory + QStringLiteral("NAMES.TXT");
        s.DefaultWorkGroup = QStringLiteral("7");
        s.DefaultWristMin = 0.75f;
        s.DefaultWristMax = 10.0f;
        s.DefaultFootMin = 0.5f;
        s.DefaultFootMax = 35.0f;
        s.DefaultWristRequired = -1;
        s.DefaultFootRequired = -1;
        s.NamesDbUsage = 4;
        s.DefaultIdNotFoundMessage = QStringLiteral("Sorry your ID was not found.  Please contact your supervisor.");
        // The names writer wants a directory that holds a file.
        t.writeFile(QStringLiteral("TOLVANE.INI"), QByteArray());
    }

    // An employee with the defaults of a new one.
    EmployeeRecord newEmployee(const QString& last, const QString& first, const QString& id, const QString& badge)
    {
        EmployeeRecord e;
        e.EmployeeLastName = last;
        e.EmployeeFirstName = first;
        e.EmployeeId = id;
        e.EmployeeBadge = badge;
        InitNewEmployee(e, s, t.clock.today());
        return e;
    }

    // Appends the new employee; its row.
    qint32 addEmployee(const QString& last, const QString& first, const QString& id, const QString& badge)
    {
        return table.appendRow(newEmployee(last, first, id, badge));
    }

    // Writes the table as NAMES.TXT and loads it, as if the program had started with it.
    void saveAndLoad()
    {
        const bool created = !t.fileExists(QStringLiteral("NAMES.TXT"));
        if (created)
            t.ui.answerMessageBox(MessageResult::Yes);
        ASSERT_TRUE(WriteNamesFile(program));
        if (created) {
            EXPECT_EQ(t.ui.takeShownTexts(),
                      QStringList{QStringLiteral(
                                      "The names.txt file %1 could not be found, so will create a new one.  Is this OK?")
                                      .arg(t.path(QStringLiteral("NAMES.TXT")))});
        }
        ASSERT_TRUE(LoadNamesFile(program));
        ASSERT_TRUE(t.ui.nothingShown());
    }

    // Another computer puts an employee first in NAMES.TXT, so every row of the file
    // moves down one.
    void insertEmployeeElsewhere(const QString& last, const QString& first, const QString& id, const QString& badge)
    {
        const EmployeeRecord e = newEmployee(last, first, id, badge);
        QList<QByteArray> lines = t.readFile(QStringLiteral("NAMES.TXT")).split('\n');
        ASSERT_GT(lines.size(), 2);
        lines.insert(2, FormatNamesLine(e).toUtf8() + '\r');
        t.writeFile(QStringLiteral("NAMES.TXT"), lines.join('\n'));
        QFile file(t.path(QStringLiteral("NAMES.TXT")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(table.NamesFileTime.addSecs(60), QFileDevice::FileModificationTime);
    }

    // The employees of NAMES.TXT as it is now, by full name.
    QStringList namesInFile()
    {
        std::vector<EmployeeRecord> rows;
        ReadNamesText(QString::fromUtf8(t.readFile(QStringLiteral("NAMES.TXT"))), rows, s, t.clock.today());
        QStringList names;
        for (const EmployeeRecord& e : rows)
            names.append(e.EmployeeLastName + QStringLiteral(", ") + e.EmployeeFirstName);
        return names;
    }

    // Today's leave letter of a row.
    void setLeaveToday(qint32 row, QChar letter)
    {
        table.changeRow(row).EmployeeAttendance[t.clock.today().dayOfYear() - 1] = letter;
    }

    ScriptedRemoteDatabase& useRemoteDatabase(qint32 usage)
    {
        s.NamesDbUsage = usage;
        auto remote = std::make_unique<ScriptedRemoteDatabase>();
        ScriptedRemoteDatabase& scripted = *remote;
        program.remoteDatabase = std::move(remote);
        return scripted;
    }

    TestProgram t;
    Program& program = t.program;
    Settings& s = program.settings;
    EmployeeTable& table = program.employees;
    RecordingIdentificationHost host{program};
};
