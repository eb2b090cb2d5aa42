/*
 * Checks the scrub, which removes employees that the remote table does not have and lists them in
 * a text and a CSV report. The tests prepare local names and remote rows, run the scrub, then load
 * NAMES.TXT again and compare the reports byte for byte. They cover the limit of half the
 * employees found, the refreshing of those who stay, a names file changed during the scrub, and
 * databases that cannot be used. One further test, run on SQLite alone, measures the columns of
 * the text report.
 */
#include "remotedb/NamesScrub.h"

#include "remotedb/RemoteDbFixture.h"
#include "settings/NamesFile.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

class NamesScrub : public RemoteDbTest {
protected:
    // The company name opens the heading of the text report, so it needs a known value.
    void useDatabase(const QString& connect) override
    {
        RemoteDbTest::useDatabase(connect);
        t.program.settings.CompanyName = QStringLiteral("Acme");
    }

    // Employees E0 .. E<count-1>, IDs 100 on, badges 500 on; the first `found` of
    // them are in the remote table, the rest are not.
    void employees(int count, int found)
    {
        for (int n = 0; n < count; ++n) {
            const QString number = QString::number(n);
            t.addEmployee(QStringLiteral("E") + number, QStringLiteral("F") + number,
                          QStringLiteral("SMT-") + QString::number(100 + n), QString::number(500 + n));
            // The remote row has group and number in columns of their own: for n = 3 the local ID
            // "SMT-103" is "SMT" and "103" there.
            if (n < found)
                table->insert({QStringLiteral("E") + number, QStringLiteral("F") + number, QString::number(500 + n),
                               "SMT", QString::number(100 + n)});
        }
        t.saveNames();
    }

    QByteArray txt() const { return t.readFile(QStringLiteral("REMOVED_EMPLOYEES.TXT")); }
    QByteArray csv() const { return t.readFile(QStringLiteral("REMOVED_EMPLOYEES.CSV")); }
};

TEST_P(NamesScrub, HalfFoundRemovesTheOthersAndListsThem)
{
    // Exactly half, 5 of 10, is still enough for the scrub to remove the rest.
    employees(10, 5);
    ScrubEmployeesWithRemoteDatabase(t.program);
    EXPECT_TRUE(t.ui.nothingShown());
    ASSERT_TRUE(LoadNamesFile(t.program));
    EXPECT_EQ(t.employees(), (QStringList{"E0, F0, SMT-100, 500", "E1, F1, SMT-101, 501", "E2, F2, SMT-102, 502",
                                          "E3, F3, SMT-103, 503", "E4, F4, SMT-104, 504"}));
    QByteArray expected = "Acme Employees that have been removed from the Tolvane data base as of "
                          + t.clock.today().toString(QStringLiteral("MM-dd-yyyy")).toLatin1()
                          + "\r\nLastName, FirstName            Grp  ID\r\n";
    QByteArray expectedCsv;
    for (int n = 5; n < 10; ++n) {
        // "E5, F5" has 6 characters and 24 blanks fill it to 30; "SMT" and two blanks bring the
        // line to 35, where the ID starts.
        expected += "E" + QByteArray::number(n) + ", F" + QByteArray::number(n) + QByteArray(24, ' ') + "SMT  "
                    + QByteArray::number(100 + n) + " \r\n";
        expectedCsv += "E" + QByteArray::number(n) + ", F" + QByteArray::number(n) + ", SMT, "
                       + QByteArray::number(100 + n) + "\r\n";
    }
    EXPECT_EQ(txt(), expected);
    EXPECT_EQ(csv(), expectedCsv);
}

TEST_P(NamesScrub, FewerThanHalfFoundRemovesNobody)
{
    // 4 of 10 is 40%. 5 of 11 is about 45%, but 11 / 2 in whole numbers is 5, so a limit worked
    // out that way would wrongly let the second pair pass.
    for (const auto& [count, found] : {std::pair{10, 4}, {11, 5}}) {
        SCOPED_TRACE(count);
        // Both pairs use the same fixture, so the employees and remote rows of the first must go
        // before the second is set up.
        t.program.employees.EmployeeCount = 0;
        table->run(QStringLiteral("DELETE FROM %1"));
        employees(count, found);
        ScrubEmployeesWithRemoteDatabase(t.program);
        const char* line = "Did not remove any names from the Tolvane data base because less than 50% of them were "
                           "found in the remote data base";
        EXPECT_EQ(t.ui.takeShownTexts(), QStringList{QString::fromLatin1(line)});
        // The line that was shown also takes the place of the list in both reports.
        EXPECT_EQ(txt(), QByteArray(line) + "\r\n");
        EXPECT_EQ(csv(), QByteArray(line) + "\r\n");
        EXPECT_EQ(t.program.employees.EmployeeCount, count);
    }
}

TEST_P(NamesScrub, FoundEmployeesAreRefreshedByNameOrBadge)
{
    t.addEmployee("Oldname", "Ann", "QA-1", "11"); // same badge: kept, takes the remote names and group
    t.addEmployee("Bauer", "Ben", "QA-2", "22");   // same last name, new badge
    t.addEmployee("Other", "Carl", "QA-3", "33");  // another name and badge: removed
    t.addEmployee("Dorn", "Dora", "QA-4", "44");   // empty remote first name: keeps its own
    t.saveNames();
    // Three of the four employees are found, which is over half, so the fourth may be removed.
    // Stranger shares first name, group and number with Other, but neither last name nor badge,
    // and so does not count as a match.
    table->insert({"Newname", "Ann", "11", "ENG", "1"});
    table->insert({"Bauer", "Benjamin", "99", "", "2"});
    table->insert({"Stranger", "Carl", "77", "QA", "3"});
    table->insert({"Dorn", "", "44", "QA", "4"});
    ScrubEmployeesWithRemoteDatabase(t.program);
    ASSERT_TRUE(LoadNamesFile(t.program));
    // A remote group replaces the local one and the number stays, so QA-1 becomes ENG-1. Empty
    // remote values replace nothing: Bauer keeps the group QA and Dorn her first name.
    EXPECT_EQ(t.employees(),
              (QStringList{"Newname, Ann, ENG-1, 11", "Bauer, Benjamin, QA-2, 99", "Dorn, Dora, QA-4, 44"}));
    EXPECT_EQ(csv(), "Other, Carl, QA, 3\r\n");
    // The remote strap and expiration columns came along.
    EXPECT_EQ(t.program.employees[0].WristRequired, -1);
    // The inserts above give only five values; strap use and expiration come from the defaults of
    // the row type.
    EXPECT_EQ(t.program.employees[0].FootRequired, 0);
    EXPECT_EQ(t.program.employees[0].CertificationExpiration, QDate(2027, 6, 30));
}

TEST_P(NamesScrub, VerdictsFollowTheEmployeeAcrossAReload)
{
    employees(4, 2);
    // A second program on the same directory, whose database calls can be interrupted. The
    // fixture's own program plays the other computer.
    HookedProgram station(t);
    // The station has read its settings from the file and does not know the remote table. Making
    // the table anew through the station's program points those settings at it, but also leaves it
    // empty, so the two found employees are inserted again.
    table.emplace(station.program, t.program.settings.NamesDbConnect, GetParam().postgres);
    // The table drops itself through the station's program: it must go first.
    const auto dropTableFirst = qScopeGuard([&] { table.reset(); });
    for (int n = 0; n < 2; ++n)
        table->insert({QStringLiteral("E") + QString::number(n), QStringLiteral("F") + QString::number(n),
                       QString::number(500 + n), "SMT", QString::number(100 + n)});
    ASSERT_TRUE(LoadNamesFile(station.program));
    // While the scrub asks the database, another computer puts a new employee at the top of NAMES.TXT.
    station.database.beforeStatement = [&](int before) {
        // The argument is the number of statements already run, so this acts once, just before the
        // second one, when the scrub has its first answer.
        if (before != 1)
            return;
        ASSERT_TRUE(LoadNamesFile(t.program));
        EmployeeTable& names = t.program.employees;
        // A copy of E0 with another last name and ID. At row 0 it moves the others down by one:
        // verdicts kept by row number would then spare Newcomer and E0 but remove E1 and E2.
        EmployeeRecord newcomer = names[0];
        newcomer.EmployeeLastName = QStringLiteral("Newcomer");
        newcomer.EmployeeFullName = QStringLiteral("Newcomer, F0");
        newcomer.EmployeeId = QStringLiteral("SMT-900");
        ASSERT_TRUE(names.insertRow(0, std::move(newcomer)));
        ASSERT_TRUE(WriteNamesFile(t.program));
    };
    // Making the table and filling it ran through the same counter. Without the reset the count
    // would already be past 1 and the hook would do nothing.
    station.database.statements = 0;
    ScrubEmployeesWithRemoteDatabase(station.program);
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{"The names.txt file has been modified, so will reread it before rewriting it."});
    ASSERT_TRUE(LoadNamesFile(station.program));
    QStringList names;
    for (qint32 row = 0; row < station.program.employees.EmployeeCount; ++row)
        names.append(station.program.employees[row].EmployeeLastName);
    // The newcomer was never checked and stays; E2 and E3 were not found and go.
    EXPECT_EQ(names, (QStringList{"Newcomer", "E0", "E1"}));
    EXPECT_TRUE(csv().startsWith("E2, F2, SMT, 102\r\nE3, F3, SMT, 103\r\n")) << csv().toStdString();
}

TEST_P(NamesScrub, WithoutDatabaseOnlyTheNoticeIsWritten)
{
    employees(2, 2);
    // Too short to be a connect string: the scrub writes its notice to both reports and shows
    // nothing. A string that is tried and fails, as below, is also reported on the screen.
    t.program.settings.NamesDbConnect = QStringLiteral("ab");
    ScrubEmployeesWithRemoteDatabase(t.program);
    const QByteArray notice = "Could not find or read the remote data base file.  Please check the Setup Remote data "
                              "base window\r\n";
    EXPECT_EQ(txt(), notice);
    EXPECT_EQ(csv(), notice);
    EXPECT_TRUE(t.ui.nothingShown());

    t.program.settings.NamesDbConnect = QStringLiteral("DRIVER=NoSuchOdbcDriver");
    ScrubEmployeesWithRemoteDatabase(t.program);
    const QStringList shown = t.ui.takeShownTexts();
    ASSERT_FALSE(shown.isEmpty());
    // Only the last text is compared; what comes before it is left open.
    EXPECT_EQ(shown.back(), QStringLiteral("Could not open the remote base.  Please check the connect string in the "
                                           "Setup Remote data base window."));
    EXPECT_EQ(txt(), notice);
    EXPECT_EQ(t.program.employees.EmployeeCount, 2);
}

TEST(RemovedEmployeeLine, NamePartFilledTo30AndGroupPartTo35)
{
    RemoteDbProgram t;
    // Declared after the program, so it is destroyed first: dropping the table still needs that
    // program's database.
    NamesTable table(t.program, BackendConnect(Backend{"SQLite", false}, t), false);
    t.addEmployee("Abcdefg", "Hijk", "SMT-1");        // 13 characters of name part
    t.addEmployee(QString(26, u'L'), "Four", "QA-2"); // 32 characters
    t.addEmployee("Keep", "Me", "SMT-3");
    t.addEmployee("Keep", "Too", "SMT-4");
    t.saveNames();
    // Two of four are found, just enough for the other two to be removed and listed.
    table.insert({"Keep", "Me", "", "SMT", "3"});
    table.insert({"Keep", "Too", "", "SMT", "4"});
    ScrubEmployeesWithRemoteDatabase(t.program);
    const QList<QByteArray> lines = t.readFile(QStringLiteral("REMOVED_EMPLOYEES.TXT")).split('\n');
    // Two heading lines come first, so the removed employees start at index 2. Splitting at the
    // line feed leaves the carriage return on each line.
    ASSERT_GE(lines.size(), 4);
    // 13 characters and 17 blanks make 30; "SMT " and one more blank make 35.
    EXPECT_EQ(lines[2], "Abcdefg, Hijk" + QByteArray(17, ' ') + "SMT " + QByteArray(1, ' ') + "1 \r");
    // 26 + 2 + 4 = 32 characters are already past 30: the name is neither cut nor filled. "QA "
    // then ends exactly at 35, so the ID follows without further blanks.
    EXPECT_EQ(lines[3], QByteArray(26, 'L') + ", FourQA 2 \r");
}

INSTANTIATE_TEST_SUITE_P(Databases, NamesScrub, Backends(), BackendName);

} // namespace
