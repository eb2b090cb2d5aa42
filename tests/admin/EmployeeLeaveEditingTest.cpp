/*
 * Edits one employee's leave through EmployeeLeaveEditor and shows the vacation help. open() picks
 * the row and fills the boxes and LeaveCopy, the test alters these, and StoreAndSave() puts them
 * into NAMES.TXT, from which fileRows() reads the result. The editor shares the table and its
 * CurrentEmployee with the rest of the program, so both are checked after a save. Two tests
 * rewrite the file between opening and saving, so the employee has to be found again by ID or
 * reported as gone.
 */
#include "admin/EmployeeLeaveEditing.h"

#include "EditorFixture.h"
#include "settings/NamesChangeSaving.h"
#include "reports/ReportViewer.h"
#include "support/FakeReportWindows.h"

#include <gtest/gtest.h>

namespace {

class LeaveEditorTest : public EditorFixture {
protected:
    // The editor member already exists when this runs, so it has no employee's leave until a test
    // calls open().
    void SetUp() override
    {
        saveEmployees(
            {{"Harrow", "Tove", "SHIP-123", "78"}, {"Ng", "Al", "SHIP-124", "124"}, {"Carr", "Bo", "DOCK-9", "9"}});
    }

    EmployeeLeaveEditor editor{program};
};

TEST_F(LeaveEditorTest, OpensOnTheCurrentEmployeeOrRowZero)
{
    // Changed through the file, by a write and a fresh load, so that table and file agree when the
    // editor opens.
    table.changeRow(1).EmployeeStatus = QStringLiteral("V");
    ASSERT_TRUE(WriteNamesFile(program));
    ASSERT_TRUE(LoadNamesFile(program));
    table.CurrentEmployee = 1;
    const LeaveBoxes boxes = editor.open();
    EXPECT_EQ(editor.RecordIndex, 1);
    EXPECT_EQ(table.CurrentEmployee, 1);
    EXPECT_EQ(boxes.status, QStringLiteral("V"));
    EXPECT_EQ(boxes.start, QStringLiteral("12/15/26"));
    EXPECT_EQ(editor.LeaveCopy, table[1].EmployeeAttendance);

    // -1 names no employee; open() falls back to row 0 and stores that in the table too.
    table.CurrentEmployee = -1;
    editor.open();
    EXPECT_EQ(editor.RecordIndex, 0);
    EXPECT_EQ(table.CurrentEmployee, 0);
}

TEST_F(LeaveEditorTest, OkStoresTheLeaveAndTheUpdateFlagAndNothingElse)
{
    table.CurrentEmployee = 2;
    editor.open();
    // The string counts from 1 January at index 0, so index 348 is the 349th day, 15 December in a
    // year of 365 days.
    editor.LeaveCopy[348] = u'h';
    editor.StoreAndSave({QStringLiteral("h"), QStringLiteral("12/15/26"), QStringLiteral("not a date")});
    EXPECT_TRUE(t.ui.nothingShown());
    const std::vector<EmployeeRecord> rows = fileRows();
    EXPECT_EQ(rows[2].EmployeeStatus, QStringLiteral("h"));
    EXPECT_EQ(rows[2].StatusStartDate, t.clock.today());
    // Text that is no date is stored as today, without a message.
    EXPECT_EQ(rows[2].StatusStopDate, t.clock.today());
    EXPECT_EQ(rows[2].EmployeeAttendance[348], u'h');
    EXPECT_TRUE(rows[2].EmployeeUpdateFlag);
    EXPECT_EQ(rows[2].EmployeeBadge, QStringLiteral("9"));
    // A neighbour stays unmarked: the update flag goes to the employee edited.
    EXPECT_FALSE(rows[1].EmployeeUpdateFlag);
    EXPECT_EQ(table.CurrentEmployee, 2);

    // An empty status box stores "A".
    editor.StoreAndSave({QString(), QString(), QString()});
    EXPECT_EQ(fileRows()[2].EmployeeStatus, QStringLiteral("A"));
}

TEST_F(LeaveEditorTest, TheEmployeeIsKeptByIdWhenAnotherComputerReordersTheFile)
{
    table.CurrentEmployee = 0;
    editor.open();
    // Another computer rewrites the file while the window is open.
    rewriteElsewhere({2, 1, 0});
    editor.StoreAndSave({QStringLiteral("S"), QStringLiteral("12/1/26"), QStringLiteral("12/3/26")});
    EXPECT_TRUE(t.ui.nothingShown());
    const std::vector<EmployeeRecord> rows = fileRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].EmployeeLastName, QStringLiteral("Harrow"));
    EXPECT_EQ(rows[3].EmployeeStatus, QStringLiteral("S"));
    // Row 0 is the newcomer; a save by the old row number would have put the leave here.
    EXPECT_EQ(rows[0].EmployeeStatus, QStringLiteral("A"));
    EXPECT_EQ(rows[1].EmployeeStatus, QStringLiteral("A"));
    // The test point's employee is still Harrow.
    EXPECT_EQ(table[table.CurrentEmployee].EmployeeLastName, QStringLiteral("Harrow"));
}

TEST_F(LeaveEditorTest, ALeaveWhoseEmployeeWasRemovedIsToldNotSaved)
{
    table.CurrentEmployee = 1;
    editor.open();
    rewriteElsewhere({0, 2});
    editor.StoreAndSave({QStringLiteral("S"), QString(), QString()});
    const QStringList shown = t.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], ChangeNotSavedText);
    // Row 1 is now Harrow, who must not receive the leave meant for Ng.
    for (const EmployeeRecord& row : fileRows())
        EXPECT_EQ(row.EmployeeStatus, QStringLiteral("A"));
}

TEST_F(LeaveEditorTest, HelpShowsTheVacationHelpOrSaysItCannotBeRead)
{
    FakeReportWindows windows(program);
    s.VacationHelpPath = t.path(QStringLiteral("HelpVacation.TXT"));
    s.PrinterFontName = QStringLiteral("Courier");
    s.PrinterFontSize = 10;
    ShowHelpFile(program, windows, s.VacationHelpPath, QStringLiteral("Help"));
    const auto shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral(" Error opening ") + s.VacationHelpPath);
    EXPECT_EQ(shown[0].icon, MessageIcon::Warning);
    // A file that cannot be read ends with the warning; no empty viewer is opened.
    EXPECT_TRUE(windows.viewers.empty());

    t.writeFile(QStringLiteral("HelpVacation.TXT"), "Mark your days.\r\n");
    ShowHelpFile(program, windows, s.VacationHelpPath, QStringLiteral("Help"));
    ASSERT_EQ(windows.viewers.size(), 1u);
    EXPECT_EQ(windows.viewers[0].content.caption, QStringLiteral("Help"));
    EXPECT_EQ(windows.viewers[0].content.text, QStringLiteral("Mark your days.\r\n"));
    // From a PrinterFontSize of 10 the viewer gets 11, while the printer's own font, checked last,
    // stands at 12.
    EXPECT_EQ(windows.viewers[0].content.fontSize, 11);
    EXPECT_EQ(windows.viewers[0].printMacroName, QStringLiteral("Help.bat"));
    EXPECT_EQ(t.printer.fontSize(), 12);
}

} // namespace
