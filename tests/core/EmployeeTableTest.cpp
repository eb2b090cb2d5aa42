/*
 * Checks how employee records get their default values, how the table adds, removes and replaces
 * rows, and how an id text splits in two. The record tests start from FilledRecord, whose values
 * mostly differ from the defaults, so that a field a function sets can be told from one it leaves
 * alone. The removal tests start from TableOf, whose names, badges and flags follow from the row
 * number, so a row that has moved can be recognised. Date and settings are passed in, which keeps
 * the results independent of the clock and of stored settings.
 */
#include "core/EmployeeTable.h"
#include "core/Settings.h"

#include <gtest/gtest.h>

namespace {

// Late enough in December that thirty days on falls in the next year, so the expiry expected for a
// new employee also crosses a year's end.
const QDate Today(2026, 12, 15);

Settings DefaultLimitSettings()
{
    // Wrist and foot get different values in each pair, so a mix-up of the two would show.
    Settings settings;
    settings.DefaultWristMin = 0.75f;
    settings.DefaultFootMin = 0.5f;
    settings.DefaultWristMax = 10.0f;
    settings.DefaultFootMax = 35.0f;
    settings.DefaultWristRequired = -1;
    settings.DefaultFootRequired = 0;
    return settings;
}

void ExpectDefaultLimits(const EmployeeRecord& record)
{
    EXPECT_FLOAT_EQ(record.WristMin, 0.75f);
    EXPECT_FLOAT_EQ(record.FootMin, 0.5f);
    EXPECT_FLOAT_EQ(record.WristMax, 10.0f);
    EXPECT_FLOAT_EQ(record.FootMax, 35.0f);
    EXPECT_EQ(record.WristRequired, -1);
    EXPECT_EQ(record.FootRequired, 0);
}

// A record that holds something in every field.
EmployeeRecord FilledRecord()
{
    EmployeeRecord record;
    record.EmployeeLastName = QStringLiteral("Harrow");
    record.EmployeeFirstName = QStringLiteral("Tove");
    // Deliberately not "Harrow, Tove": a full name that was not rebuilt from its parts stays
    // recognisable.
    record.EmployeeFullName = QStringLiteral("stale");
    record.EmployeeId = QStringLiteral("123-456");
    record.EmployeeBadge = QStringLiteral("78");
    record.WristRequired = 7;
    record.FootRequired = 7;
    // Equals none of the four default limits, so a limit that was not set fails
    // ExpectDefaultLimits.
    record.WristMin = record.WristMax = record.FootMin = record.FootMax = 99;
    record.EmployeeStatus = QStringLiteral("V");
    record.StatusStartDate = record.StatusStopDate = QDate(1997, 10, 14);
    record.EmployeeAttendance = QString(372, u'V');
    record.CertificationType = QStringLiteral("9");
    record.CertificationExpiration = QDate(2001, 10, 20);
    record.CertificationWarning = 12;
    record.EmployeePassword = QStringLiteral("stored");
    record.EmployeeUpdateFlag = true;
    return record;
}

// n rows named Row0 ... with the update flag on every odd row.
EmployeeTable TableOf(qint32 n)
{
    EmployeeTable table;
    table.EnsureEmployeeCapacity(n);
    for (qint32 row = 0; row < n; ++row) {
        // Writing through changeRow does not count the row as in use; that is why EmployeeCount is
        // set by hand after the loop.
        EmployeeRecord& e = table.changeRow(row);
        e.EmployeeLastName = QStringLiteral("Row%1").arg(row);
        e.EmployeeBadge = QString::number(row * 10);
        e.EmployeeUpdateFlag = row % 2 == 1;
    }
    table.EmployeeCount = n;
    return table;
}

} // namespace

TEST(InitNewEmployee, GivesTheDefaultsAndLeavesIdBadgeWarningPasswordAndFlag)
{
    EmployeeRecord record = FilledRecord();
    InitNewEmployee(record, DefaultLimitSettings(), Today);

    EXPECT_EQ(record.EmployeeFullName, QStringLiteral("Harrow, Tove"));
    ExpectDefaultLimits(record);
    EXPECT_EQ(record.EmployeeStatus, QStringLiteral("A"));
    EXPECT_EQ(record.StatusStartDate, Today);
    EXPECT_EQ(record.StatusStopDate, Today);
    EXPECT_EQ(record.EmployeeAttendance, QString(372, u'A'));
    EXPECT_EQ(record.CertificationType, QStringLiteral("1"));
    // Thirty days after Today: 16 days to 31 December, then 14 more.
    EXPECT_EQ(record.CertificationExpiration, QDate(2027, 1, 14));

    // From here on the values are those FilledRecord put in, which InitNewEmployee must not touch.
    EXPECT_EQ(record.EmployeeLastName, QStringLiteral("Harrow"));
    EXPECT_EQ(record.EmployeeId, QStringLiteral("123-456"));
    EXPECT_EQ(record.EmployeeBadge, QStringLiteral("78"));
    EXPECT_EQ(record.CertificationWarning, 12);
    EXPECT_EQ(record.EmployeePassword, QStringLiteral("stored"));
    EXPECT_TRUE(record.EmployeeUpdateFlag);
}

TEST(BeginLoadedEmployee, EveryFieldTakesTheLoadersDefaultWhateverTheRowHeld)
{
    EmployeeRecord record = FilledRecord();
    // The row number 12 becomes the id text "12", as checked below.
    BeginLoadedEmployee(record, 12, DefaultLimitSettings(), Today);

    EXPECT_EQ(record.EmployeeLastName, QString());
    EXPECT_EQ(record.EmployeeFirstName, QStringLiteral("zzz"));
    EXPECT_EQ(record.EmployeeId, QStringLiteral("12"));
    EXPECT_EQ(record.EmployeeBadge, QString());
    ExpectDefaultLimits(record);
    EXPECT_EQ(record.EmployeeStatus, QStringLiteral("E"));
    EXPECT_EQ(record.StatusStartDate, Today);
    EXPECT_EQ(record.StatusStopDate, Today);
    EXPECT_EQ(record.CertificationType, QStringLiteral("1"));
    // A loaded row's certification expires on the day itself, unlike that of a new employee, which
    // gets thirty days.
    EXPECT_EQ(record.CertificationExpiration, Today);
    EXPECT_EQ(record.CertificationWarning, 0);
    EXPECT_EQ(record.EmployeeAttendance, FreshAttendance());
    EXPECT_EQ(record.EmployeePassword, QString());
    EXPECT_FALSE(record.EmployeeUpdateFlag);
}

TEST(FreshAttendance, IsEveryDayOfTheYearAtWork)
{
    // The length is checked against the constant and then as a plain number, so changing
    // AttendanceLength alone fails the second check.
    EXPECT_EQ(FreshAttendance(), QString(EmployeeTable::AttendanceLength, LeaveStatusCode::AtWork));
    EXPECT_EQ(FreshAttendance().size(), 372);
}

TEST(EmployeeTableRemoveRow, TheLastRowOfAOneRowTableLeavesAnEmptyTableAtRowZero)
{
    EmployeeTable table = TableOf(1);
    table.CurrentEmployee = 0;
    EXPECT_TRUE(table.removeRow(0));
    EXPECT_EQ(table.EmployeeCount, 0);
    // With no rows left the current row stays 0 and does not become -1, so code that uses
    // CurrentEmployee as a row number never gets a negative one from this.
    EXPECT_EQ(table.CurrentEmployee, 0);
}

TEST(EmployeeTableRemoveRow, LaterRowsMoveDownWholeWithTheirUpdateFlags)
{
    EmployeeTable table = TableOf(5);
    table.CurrentEmployee = 4;
    EXPECT_TRUE(table.removeRow(1));

    EXPECT_EQ(table.EmployeeCount, 4);
    const char* names[] = {"Row0", "Row2", "Row3", "Row4"};
    // The flags must travel with their rows. TableOf flags rows 1 and 3; once row 1 is gone, Row3
    // sits at row 2 and is the one still flagged. Flags left in place would read false, true,
    // false, true.
    const bool flags[] = {false, false, true, false};
    const char* badges[] = {"0", "20", "30", "40"};
    for (qint32 row = 0; row < 4; ++row) {
        EXPECT_EQ(table[row].EmployeeLastName, QString::fromLatin1(names[row]));
        EXPECT_EQ(table[row].EmployeeUpdateFlag, flags[row]) << names[row];
        EXPECT_EQ(table[row].EmployeeBadge, QString::fromLatin1(badges[row]));
    }
    EXPECT_EQ(table.CurrentEmployee, 3) << "clamped to the last row left";
    EXPECT_EQ(table[4].EmployeeLastName, QString()) << "the freed row holds no one";

    // Removing row 3 of four leaves rows 0 to 2, so a current row of 1 is still valid and needs no
    // clamping.
    table.CurrentEmployee = 1;
    EXPECT_TRUE(table.removeRow(3));
    EXPECT_EQ(table.CurrentEmployee, 1) << "a row within the table stays";
    EXPECT_EQ(table.EmployeeCount, 3);
}

TEST(EmployeeTableRemoveRow, ARowNotInUseChangesNothing)
{
    EmployeeTable table = TableOf(3);
    table.CurrentEmployee = 2;
    // One below the first row, the first row past the count, and one far beyond it.
    for (qint32 row : {-1, 3, 100000}) {
        EXPECT_FALSE(table.removeRow(row)) << row;
        EXPECT_EQ(table.EmployeeCount, 3);
        EXPECT_EQ(table.CurrentEmployee, 2);
        EXPECT_EQ(table[2].EmployeeLastName, QStringLiteral("Row2"));
    }
    // No capacity was ever set here: removeRow must refuse row 0 on a table as constructed.
    EmployeeTable empty;
    EXPECT_FALSE(empty.removeRow(0));
    EXPECT_EQ(empty.EmployeeCount, 0);
}

// The capacity is a limit, not rows made up front: rows exist as they are filled, and
// a row never filled reads as an empty one.
TEST(EmployeeTableCapacity, AppendAndInsertStopAtTheCapacityAndALoadAtRowFullCapacity)
{
    EmployeeTable table;
    table.EnsureEmployeeCapacity(0);
    EXPECT_EQ(table.MaxEmployees, EmployeeTable::FullCapacity);
    EXPECT_TRUE(table[EmployeeTable::FullCapacity].EmployeeLastName.isEmpty()) << "a row never filled";

    EmployeeRecord named;
    named.EmployeeLastName = QStringLiteral("Last");
    // Stops one short of the capacity, so that the insert below takes the last free place and the
    // append after it is the first to be refused.
    for (qint32 row = 0; row < EmployeeTable::FullCapacity - 1; ++row)
        ASSERT_EQ(table.appendRow(named), row);
    EXPECT_TRUE(table.insertRow(0, named)) << "one below the capacity";
    EXPECT_EQ(table.EmployeeCount, EmployeeTable::FullCapacity);
    EXPECT_EQ(table.appendRow(named), -1) << "at the capacity";
    EXPECT_FALSE(table.insertRow(0, named));
    EXPECT_EQ(table.EmployeeCount, EmployeeTable::FullCapacity);
    EXPECT_EQ(table[EmployeeTable::FullCapacity - 1].EmployeeLastName, QStringLiteral("Last"));

    // A load fills rows 0 to FullCapacity and no more.
    for (const size_t loadedRows : {size_t(EmployeeTable::FullCapacity) + 1, size_t(EmployeeTable::FullCapacity) + 2}) {
        // A load may hold one row more than appendRow and insertRow allow. The first size fits
        // exactly; the second is one too long, and its last row is dropped.
        std::vector<EmployeeRecord> loaded(loadedRows, named);
        table.replaceRows(loaded);
        EXPECT_EQ(table.EmployeeCount, EmployeeTable::FullCapacity + 1) << loadedRows;
        EXPECT_EQ(table[EmployeeTable::FullCapacity].EmployeeLastName, QStringLiteral("Last"));
    }
    std::vector<EmployeeRecord> fewer(2, named);
    table.replaceRows(fewer);
    EXPECT_EQ(table.EmployeeCount, 2);
    // Row 2 held "Last" after the larger loads, so this fails if replaceRows merely lowers the
    // count and leaves old rows behind.
    EXPECT_TRUE(table[2].EmployeeLastName.isEmpty()) << "no row is left beyond a smaller load";
}

TEST(EmployeeIdText, WorkGroupAndIdNumber)
{
    struct Case {
        const char* idText;
        const char* workGroup;
        const char* idNumber;
    };
    // The text is cut at the colon, then split at the first hyphen, and blanks around the parts
    // are dropped. "123-456:78" gives "123" and "456"; "B-7-8" keeps its second hyphen in the
    // number, "7-8". Without a hyphen the whole text is the number and the work group is empty.
    const Case cases[] = {
        {"123-456:78", "123", "456"},
        {"123", "", "123"},
        {"456", "", "456"},
        {" B -7", "B", "7"},
        {"B-7:99", "B", "7"},
        {"B-7-8", "B", "7-8"},
        {"A-", "A", ""},
        {"-456", "", "456"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.idText);
        EXPECT_EQ(GetWorkGroup(text), QString::fromLatin1(c.workGroup)) << c.idText;
        EXPECT_EQ(GetIdNumber(text), QString::fromLatin1(c.idNumber)) << c.idText;
    }
}
