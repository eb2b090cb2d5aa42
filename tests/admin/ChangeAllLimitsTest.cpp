/*
 * Applies one set of limits to the whole employee table and checks the result as NAMES.TXT holds
 * it. A test gets an AllLimitsChange, either loaded from the program or filled by hand, ticks the
 * parameters to change and passes it to ChangeAllLimits, which updates the table and writes the
 * file. reloaded() then reads that file into a second program, so a change left in memory alone
 * would not pass. The tests also cover a file changed by another computer and an empty table.
 */
#include "admin/ChangeAllLimits.h"

#include "settings/NamesFile.h"
#include "settings/SettingsFile.h"
#include "support/TestProgram.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class ChangeAllLimitsTest : public testing::Test {
protected:
    TestProgram t;
    // A reference into t, so it must be declared after it; a test can change the program's own
    // table through it.
    EmployeeTable& employees = t.program.employees;

    ChangeAllLimitsTest()
    {
        // No setting is altered, but the file has to exist for ReadSettingsFile to read.
        t.writeSettings([](Settings&) {});
        ReadSettingsFile(t.program);
        t.writeFile(QStringLiteral("NAMES.TXT"), ReadTestData(QStringLiteral("admin/NAMES.TXT")));
        EXPECT_TRUE(LoadNamesFile(t.program));
    }

    // The employees as NAMES.TXT holds them now.
    EmployeeTable reloaded()
    {
        // A program apart, with its own files, so nothing held in t's table can hide a value that
        // was not written.
        TestProgram other;
        other.writeFile(QStringLiteral("NAMES.TXT"), t.readFile(QStringLiteral("NAMES.TXT")));
        other.writeSettings([](Settings&) {});
        ReadSettingsFile(other.program);
        EXPECT_TRUE(LoadNamesFile(other.program));
        // Returned by value: the caller gets a copy that outlives the second program.
        return other.program.employees;
    }
};

TEST_F(ChangeAllLimitsTest, TheBoxesOpenWithTheFirstEmployeesLimits)
{
    const AllLimitsChange change = LoadAllLimitsChange(t.program);
    EXPECT_EQ(change.limits.wristHi, QStringLiteral("12.5"));
    EXPECT_EQ(change.limits.wristLo, QStringLiteral("DipSw"));
    EXPECT_EQ(change.limits.footHi, QStringLiteral("50"));
    EXPECT_EQ(change.limits.footLo, QStringLiteral("0.05"));
    EXPECT_TRUE(change.limits.wristRequired);
    EXPECT_FALSE(change.limits.footRequired);
    // The ticks start off, so confirming the window as it opens changes no limit.
    EXPECT_FALSE(change.changeWristHi || change.changeWristLo || change.changeFootHi || change.changeFootLo
                 || change.changeWristRequired || change.changeFootRequired);
}

TEST_F(ChangeAllLimitsTest, OnlyTickedParametersChangeAndOnlyEmployeesThatDifferAreMarked)
{
    AllLimitsChange change = LoadAllLimitsChange(t.program);
    // The first employee's own value, so one row already agrees and the other two have to be
    // changed and marked.
    change.limits.wristHi = QStringLiteral("12.5");
    change.changeWristHi = true;
    change.limits.footLo = QStringLiteral("0.3"); // not ticked
    ASSERT_TRUE(ChangeAllLimits(t.program, change));
    const EmployeeTable after = reloaded();
    ASSERT_EQ(after.EmployeeCount, 3);
    for (qint32 row = 0; row < 3; ++row)
        EXPECT_EQ(after[row].WristMax, 12.5f) << row;
    EXPECT_FALSE(after[0].EmployeeUpdateFlag); // had 12.5 already
    EXPECT_TRUE(after[1].EmployeeUpdateFlag);
    EXPECT_TRUE(after[2].EmployeeUpdateFlag);
    // The typed 0.3 is ignored because its tick is off.
    EXPECT_EQ(after[1].FootMin, 0.05f);
}

TEST_F(ChangeAllLimitsTest, DipSwSetsTheTestersOwnLimitAndRequiredFlagsFollowTheirBoxes)
{
    AllLimitsChange change;
    UseTesterLimits(change);
    change.limits.footRequired = false;
    // The upper wrist limit and the lower foot limit stay unticked, so those two must come through
    // as they were.
    change.changeWristLo = change.changeFootHi = change.changeWristRequired = change.changeFootRequired = true;
    ASSERT_TRUE(ChangeAllLimits(t.program, change));
    const EmployeeTable after = reloaded();
    for (qint32 row = 0; row < 3; ++row) {
        // "DipSw" reads as 0, so an automatic -1 becomes 0 as well.
        EXPECT_EQ(after[row].WristMin, 0) << row;
        EXPECT_EQ(after[row].FootMax, 0) << row;
        // A required flag is stored as -1 for yes and 0 for no.
        EXPECT_EQ(after[row].WristRequired, -1) << row;
        EXPECT_EQ(after[row].FootRequired, 0) << row;
        EXPECT_TRUE(after[row].EmployeeUpdateFlag) << row;
    }
    // Not ticked, so the employee's own 10 stays.
    EXPECT_EQ(after[1].WristMax, 10.0f);
}

TEST_F(ChangeAllLimitsTest, NothingTickedWritesTheFileWithoutChangingAnyone)
{
    const QByteArray before = t.readFile(QStringLiteral("NAMES.TXT"));
    ASSERT_TRUE(ChangeAllLimits(t.program, LoadAllLimitsChange(t.program)));
    const EmployeeTable after = reloaded();
    // A write by itself marks nobody; the update flag is for employees whose values changed.
    for (qint32 row = 0; row < 3; ++row)
        EXPECT_FALSE(after[row].EmployeeUpdateFlag) << row;
    // With no row changed, this file is the sign that a write took place; it holds the text
    // NAMES.TXT had before.
    EXPECT_TRUE(t.fileExists(QStringLiteral("NameModRot1.txt")));
    EXPECT_EQ(t.readFile(QStringLiteral("NameModRot1.txt")), before);
}

TEST_F(ChangeAllLimitsTest, ANamesFileAnotherComputerChangedIsReadFirstSoBothChangesAreKept)
{
    // Another station adds an employee and renames one while the window is open.
    QByteArray changed = t.readFile(QStringLiteral("NAMES.TXT"));
    // The comma after the name is part of the pattern, so a longer name beginning the same way
    // would not match.
    changed.replace("Lind, Oskar,", "Lind, Oskara,");
    changed += QByteArray("Novak, Ivo,           300-3001:5004,        -1.000, 20.00, -1.000, -1.00, -1, -1, A, "
                          "12/15/2026, 12/15/2026, 1, 12/15/2027, ")
               + QByteArray(372, 'A') + ", 0, , 0\r\n";
    t.writeFile(QStringLiteral("NAMES.TXT"), changed);
    QFile file(t.path(QStringLiteral("NAMES.TXT")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A minute ahead, so the file's time differs from the one noted at loading even when the test
    // runs within one tick of the file system's clock.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();

    AllLimitsChange change = LoadAllLimitsChange(t.program);
    change.limits.footHi = QStringLiteral("75");
    change.changeFootHi = true;
    ASSERT_TRUE(ChangeAllLimits(t.program, change));
    // The file was read before the change, not by the writer after it.
    for (const QString& shown : t.ui.takeShownTexts())
        EXPECT_FALSE(shown.contains(QStringLiteral("has been modified"))) << shown.toStdString();
    const EmployeeTable after = reloaded();
    // The added employee survives, so the write did not put the old three-row table over the other
    // station's file.
    ASSERT_EQ(after.EmployeeCount, 4);
    EXPECT_EQ(after[1].EmployeeFirstName, QStringLiteral("Oskara"));
    EXPECT_EQ(after[3].EmployeeLastName, QStringLiteral("Novak"));
    // The new employee gets the limit as well, which needs the reading to come before the change.
    for (qint32 row = 0; row < 4; ++row)
        EXPECT_EQ(after[row].FootMax, 75.0f) << row;
}

TEST_F(ChangeAllLimitsTest, AnEmptyTableChangesNothingAndTheWriterRefuses)
{
    // The table alone is emptied; NAMES.TXT keeps its employees, which a write of no rows would
    // lose.
    employees.EmployeeCount = 0;
    AllLimitsChange change;
    change.changeWristHi = true;
    change.limits.wristHi = QStringLiteral("5");
    // The change itself has no rows to visit, and the writer's refusal is passed on as false.
    EXPECT_FALSE(ChangeAllLimits(t.program, change));
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{"There are no names to write, please enter a user name in the setup user window"});
    EXPECT_EQ(t.readFile(QStringLiteral("NAMES.TXT")), ReadTestData(QStringLiteral("admin/NAMES.TXT")));
}

} // namespace
