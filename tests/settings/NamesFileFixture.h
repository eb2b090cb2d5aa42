#pragma once

#include "settings/NamesFile.h"
#include "support/TestProgram.h"

#include <QFileInfo>

#include <gtest/gtest.h>

// The default work group, limits and required flags the names tests read with.
inline void SetNamesDefaults(Settings& s)
{
    s.DefaultWorkGroup = QStringLiteral("7");
    s.DefaultWristMin = 0.75f;
    s.DefaultFootMin = 0.5f;
    s.DefaultWristMax = 10.0f;
    s.DefaultFootMax = 35.0f;
    s.DefaultWristRequired = -1;
    s.DefaultFootRequired = 0;
}

// A program whose NAMES.TXT lies in its own program directory, with the defaults
// above set as a settings file would give them.
class NamesFileFixture : public testing::Test {
protected:
    NamesFileFixture()
    {
        s.NamesDirectory = t.directoryPath();
        s.NamesFilePath = s.NamesDirectory + QStringLiteral("NAMES.TXT");
        SetNamesDefaults(s);
    }

    void writeNames(const QByteArray& bytes) { t.writeFile(QStringLiteral("NAMES.TXT"), bytes); }
    QByteArray names() const { return t.readFile(QStringLiteral("NAMES.TXT")); }

    // Loads a file that must load, leaving nothing shown.
    void loadNames(const QByteArray& bytes)
    {
        writeNames(bytes);
        ASSERT_TRUE(LoadNamesFile(program));
        ASSERT_TRUE(t.ui.nothingShown());
    }

    // A table of employees with the given names, IDs and badges, as if loaded from a
    // file that now holds them.
    void setEmployees(const std::vector<std::array<QString, 4>>& employees)
    {
        table.EmployeeCount = qint32(employees.size());
        for (qint32 row = 0; row < table.EmployeeCount; ++row) {
            EmployeeRecord& e = table.changeRow(row);
            e = EmployeeRecord{};
            e.EmployeeLastName = employees[size_t(row)][0];
            e.EmployeeFirstName = employees[size_t(row)][1];
            e.EmployeeId = employees[size_t(row)][2];
            e.EmployeeBadge = employees[size_t(row)][3];
            InitNewEmployee(e, s, t.clock.today());
        }
    }

    // The rows' last names, in table order.
    QStringList lastNames() const
    {
        QStringList last;
        for (qint32 row = 0; row < table.EmployeeCount; ++row)
            last.append(table[row].EmployeeLastName);
        return last;
    }

    TestProgram t;
    Program& program = t.program;
    Settings& s = program.settings;
    EmployeeTable& table = program.employees;
};
