#include "admin/LeaveStatusEditing.h"

#include "core/EmployeeTable.h"
#include "support/FakeReportWindows.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

const QLocale UnitedStates(QLocale::English, QLocale::UnitedStates);
const QDate Today(2026, 12, 15);

QString FreshCopy()
{
    return QString(EmployeeTable::AttendanceLength, u'A');
}

// The days of the year (from 1) whose letter is not "A".
std::vector<int> MarkedDays(const QString& copy)
{
    std::vector<int> days;
    for (int i = 0; i < copy.size(); ++i)
        if (copy[i] != u'A')
            days.push_back(i + 1);
    return days;
}

class MarkLeaveDaysTest : public testing::Test {
protected:
    TestProgram t;
    ScriptedUserInterface& ui = t.ui;
};

TEST_F(MarkLeaveDaysTest, MarksTheDaysOfTheYearFromStartToStop)
{
    struct Case {
        const char* status;
        const char* start;
        const char* stop;
        std::vector<int> marked;
        QChar letter;
    };
    const Case cases[] = {
        // Today's date in both boxes, as a status button leaves them.
        {"V", "12/15/26", "12/15/26", {349}, u'V'},
        // Across a month end: January 30 to February 2.
        {"S", "1/30/2026", "2/2/2026", {30, 31, 32, 33}, u'S'},
        // A stop before the start marks the start day only.
        {"h", "3/3/2026", "3/1/2026", {62}, u'h'},
        // In a leap year February 29 is day 60 and March 1 day 61.
        {"P", "2/28/2024", "3/1/2024", {59, 60, 61}, u'P'},
        // December 31 of a leap year is day 366, the last day the controls touch.
        {"T", "12/31/2024", "12/31/2024", {366}, u'T'},
        // Two letters: the first marks.
        {"n4", "7/4/2026", "7/4/2026", {185}, u'n'},
        // Over a year end the day numbers run from the start's to the stop's: nothing here.
        {"V", "12/20/2026", "1/5/2027", {}, u'V'},
        // Into a later year with a larger day number: as if both lay in one year.
        {"U", "1/2/2026", "1/4/2027", {2, 3, 4}, u'U'},
        // An empty status marks nothing.
        {"", "1/2/2026", "1/4/2026", {}, u'A'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " to " + c.stop);
        QString copy = FreshCopy();
        MarkLeaveDays(ui, UnitedStates, Today,
                      {QString::fromLatin1(c.status), QString::fromLatin1(c.start), QString::fromLatin1(c.stop)}, copy);
        EXPECT_EQ(MarkedDays(copy), c.marked);
        for (const int day : c.marked)
            EXPECT_EQ(copy[day - 1], c.letter);
        EXPECT_EQ(copy.size(), EmployeeTable::AttendanceLength);
        EXPECT_TRUE(ui.nothingShown());
    }
}

TEST_F(MarkLeaveDaysTest, AnIllegalDateIsToldAndMarksNothingTheStartBeingTestedFirst)
{
    struct Case {
        const char* start;
        const char* stop;
        const char* message;
    };
    const Case cases[] = {
        {"soon", "later", "The Start date is illegal.  Use 12/15/26  format."},
        {"", "1/4/2026", "The Start date is illegal.  Use 12/15/26  format."},
        {"1/4/2026", "2/30/2026", "The Stop date is illegal.  Use 12/15/26  format."},
    };
    for (const Case& c : cases) {
        QString copy = FreshCopy();
        MarkLeaveDays(ui, UnitedStates, Today,
                      {QStringLiteral("S"), QString::fromLatin1(c.start), QString::fromLatin1(c.stop)}, copy);
        EXPECT_EQ(copy, FreshCopy());
        const auto shown = ui.takeShown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(shown[0].buttons, MessageButtons::Ok);
    }
}

TEST_F(MarkLeaveDaysTest, CharactersPastDay366AreCarriedUntouched)
{
    QString copy = FreshCopy();
    copy.replace(366, 6, QStringLiteral("xyzXYZ"));
    MarkLeaveDays(ui, UnitedStates, Today,
                  {QStringLiteral("D"), QStringLiteral("1/1/2024"), QStringLiteral("12/31/2024")}, copy);
    EXPECT_EQ(copy.left(366), QString(366, u'D'));
    EXPECT_EQ(copy.mid(366), QStringLiteral("xyzXYZ"));
}

TEST(EditorDates, AYearMoreThanThirtyYearsBackIsMovedACenturyOn)
{
    EXPECT_EQ(ReadEditorDate(UnitedStates, QStringLiteral("6/1/1995"), Today), QDate(2095, 6, 1));
    EXPECT_EQ(ReadEditorDate(UnitedStates, QStringLiteral("6/1/1996"), Today), QDate(1996, 6, 1));
    // The short form's two-digit year reads back as the date it shows.
    EXPECT_EQ(ReadEditorDate(UnitedStates, EditorDateText(UnitedStates, QDate(2027, 2, 3)), Today), QDate(2027, 2, 3));
    EXPECT_FALSE(ReadEditorDate(UnitedStates, QStringLiteral("DipSw"), Today).isValid());
    EXPECT_EQ(EditorDateOrToday(UnitedStates, QString(), Today), Today);
    // Day first where the locale says so.
    EXPECT_EQ(ReadEditorDate(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("03.02.2026"), Today),
              QDate(2026, 2, 3));
}

TEST(LeaveSummary, ShowsEachDaysLetterUnderItsDayNumber)
{
    EmployeeRecord record;
    record.EmployeeFirstName = QStringLiteral("Tove");
    record.EmployeeLastName = QStringLiteral("Harrow");
    record.EmployeeId = QStringLiteral("SHIP-123");
    QString copy = FreshCopy();
    copy[0] = u'S';   // January 1
    copy[59] = u'V';  // day 60: March 1 of 2026, February 29 of a leap year
    copy[364] = u'h'; // December 31 of 2026
    copy[365] = u'X'; // day 366
    copy.replace(366, 6, QStringLiteral("QQQQQQ"));

    const QString text = LeaveSummaryText(record, copy, 2026);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 18); // 17 lines, each ended
    EXPECT_EQ(lines[17], QString());
    EXPECT_EQ(lines[0], QString(28, u' ') + QStringLiteral("Leave Status in 2026 for Tove Harrow ID# SHIP-123"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QString(42, u' ') + QStringLiteral("Day of Month"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Mo 01 02 03")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" 30 31")));
    EXPECT_EQ(lines[4], QString(96, u'-'));
    EXPECT_EQ(lines[5], QStringLiteral("01  S") + QString(2, u' ') + QStringLiteral("A  ").repeated(30));
    EXPECT_EQ(lines[6].size(), 4 + 28 * 3); // February 2026 has 28 days
    EXPECT_EQ(lines[7].mid(4, 1), QStringLiteral("V"));
    EXPECT_EQ(lines[16], QStringLiteral("12  ") + QStringLiteral("A  ").repeated(30) + QStringLiteral("h  "));
    // Day d's letter stands at column 3d + 1 (from 0), under the second digit of its number.
    for (int day = 1; day <= 31; ++day)
        EXPECT_EQ(lines[3][3 * day + 1], QChar(u'0' + day % 10)) << day;
    EXPECT_EQ(lines[5][3 * 1 + 1], u'S');
    EXPECT_EQ(lines[16][3 * 31 + 1], u'h');
    EXPECT_FALSE(text.contains(u'X'));
    EXPECT_FALSE(text.contains(u'Q'));

    // In a leap year February has 29 days, day 60 is shown there, and day 366 on December 31.
    const QStringList leap = LeaveSummaryText(record, copy, 2024).split(QStringLiteral("\r\n"));
    EXPECT_EQ(leap[6].size(), 4 + 29 * 3);
    EXPECT_EQ(leap[6][4 + 28 * 3], u'V');
    EXPECT_EQ(leap[16][4 + 30 * 3], u'X');
}

TEST(LeaveSummary, IsShownInTheViewerWithTheLeaveMacroAndThePrinterFont)
{
    TestProgram t;
    t.program.settings.PrinterFontName = QStringLiteral("Courier");
    t.program.settings.PrinterFontSize = 9;
    FakeReportWindows windows(t.program);
    EmployeeRecord record;
    record.EmployeeFirstName = QStringLiteral("Tove");
    ShowLeaveSummary(t.program, windows, record, FreshCopy());
    ASSERT_EQ(windows.viewers.size(), 1u);
    const FakeReportWindows::ShownViewer& viewer = windows.viewers[0];
    EXPECT_EQ(viewer.content.caption, QStringLiteral("Leave Status"));
    EXPECT_EQ(viewer.printMacroName, QStringLiteral("Leave.bat"));
    EXPECT_EQ(viewer.content.fontName, QStringLiteral("Courier"));
    EXPECT_EQ(viewer.content.fontSize, 9);
    EXPECT_TRUE(viewer.content.text.contains(QStringLiteral("Leave Status in 2026 for Tove")));
    // Closing the viewer forgets the macro.
    EXPECT_TRUE(t.program.settings.PrintMacroName.isEmpty());
}

} // namespace
