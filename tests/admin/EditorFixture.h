#pragma once

#include "settings/NamesFileFixture.h"
#include "settings/NamesFileFormat.h"
#include "platform/TextFile.h"

// The record editor's questions.
inline const QString ApplyQuestion =
    QStringLiteral("Apply data modifications? (The Modify button has not been clicked.)");
inline const QString ClearLeaveQuestion =
    QStringLiteral("Do you want to clear the yearly leave status for this person?");

// A program whose NAMES.TXT holds the employees a test sets, for the editors.
class EditorFixture : public NamesFileFixture {
protected:
    // NAMES.TXT written with these employees (last, first, ID, badge) and loaded.
    void saveEmployees(const std::vector<std::array<QString, 4>>& employees)
    {
        writeNames("# placeholder\r\n");
        // Written as the table stands, not taken for another computer's change.
        table.NamesFileTime = QDateTime();
        setEmployees(employees);
        ASSERT_TRUE(WriteNamesFile(program));
        ASSERT_TRUE(LoadNamesFile(program));
        EXPECT_TRUE(t.ui.nothingShown());
    }

    // The employees NAMES.TXT holds now, as its reader takes them.
    std::vector<EmployeeRecord> fileRows() const
    {
        std::vector<EmployeeRecord> rows;
        ReadNamesText(DecodeText(names()), rows, s, t.clock.today());
        return rows;
    }

    QStringList fileLastNames() const
    {
        QStringList last;
        for (const EmployeeRecord& row : fileRows())
            last.append(row.EmployeeLastName);
        return last;
    }

    // Another computer rewrites NAMES.TXT: its employee lines in the given order
    // (indexes into the lines as they are), a line of its own first.
    void rewriteElsewhere(const std::vector<int>& order)
    {
        const QStringList lines = QString::fromUtf8(names()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QString text = lines[0] + QStringLiteral("\r\n") + lines[1] + QStringLiteral("\r\n");
        text += QStringLiteral("Newcomer, Nils, 7-900, 0.5, 10, 0.5, 35, -1, 0, A, 12/15/2026, 12/15/2026, 1, "
                               "01/14/2027, ")
                + QString(372, u'A') + QStringLiteral(", 0, , 0\r\n");
        for (const int line : order)
            text += lines[2 + line] + QStringLiteral("\r\n");
        writeNames(text.toUtf8());
    }
};
