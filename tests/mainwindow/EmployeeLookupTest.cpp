/*
 * Checks how a scanned or typed key becomes an employee row and what happens to that row
 * afterwards. A key may be cut by BadgeCut, is sought through the employee index, the remote
 * database or both as NamesDbUsage says, and may fall to a catch-all row. The result is kept in
 * table.CurrentEmployee, which AdmitEmployee and AdmitAtStation read, so the tests set it directly
 * when they skip the lookup. Rows count from 0; -1 means not found and -2 that the remote database
 * could not be used.
 */
#include "mainwindow/EmployeeLookup.h"

#include "IdentificationFixture.h"
#include "core/EmployeeIndex.h"

namespace {

using Shown = ScriptedUserInterface::Shown;

class EmployeeLookupTest : public IdentificationFixture {
protected:
    // The key travels twice: as text for the remote database, and captured in the function that
    // searches the table's index. LookUpEmployee decides which of the two is used.
    qint32 lookUpBadge(const QString& key)
    {
        return LookUpEmployee(program, key, [&key](EmployeeIndex& index) { return index.firstWithBadge(key); });
    }
};

} // namespace

// The first number is how many characters to keep, from the right when positive and from the left
// when negative; 0 keeps the whole badge. The second skips characters first, from the right when
// positive and from the left when negative. From 12345678, 4 and 2 drop 78 and keep 3456. A skip
// that together with the count reaches the badge's length is ignored: 4 and 4 give 5678, and 4 and
// -6 give 1234. A count beyond the length keeps the whole badge.
TEST(BadgeCut, CutsByCountAndSkip)
{
    struct Case {
        qint16 n;
        qint16 k;
        const char* cut;
    };
    for (const Case& c : {Case{0, 0, "12345678"}, Case{4, 0, "5678"}, Case{4, 2, "3456"}, Case{4, -2, "3456"},
                          Case{4, 6, "5678"}, Case{4, -6, "1234"}, Case{-3, 0, "123"}, Case{10, 0, "12345678"},
                          Case{-9, 0, "12345678"}, Case{0, 3, "12345678"}, Case{8, 0, "12345678"}, Case{4, 4, "5678"}})
        EXPECT_EQ(BadgeCut(QStringLiteral("12345678"), c.n, c.k), QString::fromLatin1(c.cut)) << c.n << " " << c.k;
    EXPECT_EQ(BadgeCut(QString(), 4, 2), QString());
}

TEST_F(EmployeeLookupTest, TheLowestRowOfAKeyWinsWhateverTheLetterCase)
{
    addEmployee("Berg", "Anna", "1-10", "ab12");
    addEmployee("Lind", "Oskar", "1-11", "AB12");
    addEmployee("Moreau", "Claire", "2-12", "77");
    EXPECT_EQ(lookUpBadge("AB12"), 0);
    EXPECT_EQ(table.CurrentEmployee, 0);
    EXPECT_EQ(lookUpBadge("77"), 2);
    EXPECT_EQ(lookUpBadge("78"), -1);
    // A miss overwrites the row of the previous hit, so an earlier employee cannot be admitted on
    // an unknown key.
    EXPECT_EQ(table.CurrentEmployee, -1);
}

TEST_F(EmployeeLookupTest, EmptyKeysMatchNoEmptyBadgeOrId)
{
    // This row has no badge and nothing after the hyphen of its ID, so an empty key would match it
    // if the index did not refuse empty keys.
    addEmployee("Berg", "Anna", "1-", "");
    addEmployee("Lind", "Oskar", "1-11", "11");
    EmployeeIndex& index = program.employeeIndex;
    EXPECT_EQ(index.firstWithBadge(QString()), -1);
    EXPECT_EQ(index.firstWithIdNumber(QString()), -1);
    EXPECT_EQ(index.firstWithFullName(QString()), -1);
    // The ID number is the part after the hyphen: 11 finds 1-11.
    EXPECT_EQ(index.firstWithIdNumber("11"), 1);
    EXPECT_EQ(index.firstWithFullName("LIND, oskar"), 1);
}

TEST_F(EmployeeLookupTest, BadgeValuesMatchByNumberAndOnlyNumericBadges)
{
    // Row 0 is passed over because of its letter, although it starts with the right digits. Row 1
    // matches since leading zeros do not change the value, and it comes before the equal row 2. A
    // badge of -0 counts as 0.
    addEmployee("Berg", "Anna", "1-1", "1000002A");
    addEmployee("Lind", "Oskar", "1-2", "0001000002");
    addEmployee("Moreau", "Claire", "1-3", "1000002");
    addEmployee("Zero", "Zed", "1-4", "-0");
    EmployeeIndex& index = program.employeeIndex;
    EXPECT_EQ(index.firstWithBadgeValue(1000002), 1);
    EXPECT_EQ(index.firstWithBadgeValue(0), 3);
    EXPECT_EQ(index.firstWithBadgeValue(5), -1);
}

TEST_F(EmployeeLookupTest, TheIndexFollowsEveryChangeOfTheTable)
{
    addEmployee("Berg", "Anna", "1-10", "5001");
    EmployeeIndex& index = program.employeeIndex;
    EXPECT_EQ(index.firstWithBadge("5001"), 0);
    addEmployee("Lind", "Oskar", "1-11", "5002");
    EXPECT_EQ(index.firstWithBadge("5002"), 1) << "an appended row";
    // The edit goes through changeRow, and the index must then drop the old badge as well as learn
    // the new one.
    table.changeRow(0).EmployeeBadge = QStringLiteral("6001");
    EXPECT_EQ(index.firstWithBadge("6001"), 0) << "a changed row";
    EXPECT_EQ(index.firstWithBadge("5001"), -1);
    ASSERT_TRUE(table.removeRow(0));
    // Removing row 0 moves the later rows up, so the same badge now answers 0 instead of 1.
    EXPECT_EQ(index.firstWithBadge("5002"), 0) << "a removed row";

    saveAndLoad();
    std::vector<EmployeeRecord> loaded(1);
    loaded[0].EmployeeLastName = QStringLiteral("Ng");
    loaded[0].EmployeeBadge = QStringLiteral("9");
    table.replaceRows(loaded);
    EXPECT_EQ(index.firstWithBadge("5002"), -1) << "a load";
    EXPECT_EQ(index.firstWithBadge("9"), 0);
}

TEST_F(EmployeeLookupTest, RowsBeyond32767AreFound)
{
    // More rows than a 16-bit signed number can count. Badges start at 100000, so 139999 lies in
    // row 39999 and 133000 in row 33000, both beyond that limit.
    constexpr qint32 Rows = 40000;
    for (qint32 row = 0; row < Rows; ++row)
        addEmployee("Last", QString::number(row), "1-" + QString::number(row), QString::number(100000 + row));
    EXPECT_EQ(lookUpBadge("139999"), Rows - 1);
    EXPECT_EQ(program.employeeIndex.firstWithBadgeValue(133000), 33000);
}

TEST_F(EmployeeLookupTest, TheNamesDatabaseUsageOrdersTableAndRemoteDatabase)
{
    struct Case {
        qint32 usage;
        std::vector<qint32> remote; // the remote database's answers, in order
        const char* key;
        qint32 found;
        int remoteLookups;
    };
    const Case cases[] = {
        // 1: the table first; only a key it lacks is asked remotely.
        {1, {}, "5001", 0, 0},
        {1, {1}, "9999", 1, 1},
        // 2: the remote database alone.
        {2, {-1}, "5001", -1, 1},
        {2, {-2}, "5001", -2, 1},
        // 3: remote first; the table only when the database cannot be used.
        {3, {-2}, "5001", 0, 1},
        {3, {-1}, "5001", -1, 1},
        {3, {1}, "5001", 1, 1},
        // 4: the table alone.
        {4, {}, "9999", -1, 0},
    };
    addEmployee("Berg", "Anna", "1-10", "5001");
    addEmployee("Lind", "Oskar", "1-11", "5002");
    for (const Case& c : cases) {
        // A new script replaces the old one for each case, so its recorded keys start empty. The
        // reference is good until the next replacement.
        ScriptedRemoteDatabase& remote = useRemoteDatabase(c.usage);
        remote.results = c.remote;
        EXPECT_EQ(lookUpBadge(c.key), c.found) << "usage " << c.usage << " key " << c.key;
        EXPECT_EQ(remote.keys.size(), c.remoteLookups) << "usage " << c.usage;
        // The first key may be read only when a lookup was made; an empty list has no front.
        if (c.remoteLookups > 0) {
            EXPECT_EQ(remote.keys.front(), c.key);
        }
    }
}

TEST_F(EmployeeLookupTest, RowZeroTakesUnrecognisedKeysOnlyAsTheCatchAllEmployee)
{
    struct Case {
        const char* id;
        qint32 found;
    };
    addEmployee("Visitor", "Any", "", "V");
    for (const Case& c : {Case{"VISITOR-???", 0}, Case{"???", 0}, Case{"VISITOR-??", -1},
                          Case{"VISITOR-??"
                               "?-1",
                               -1}}) {
        table.changeRow(0).EmployeeId = QString::fromLatin1(c.id);
        table.CurrentEmployee = -1;
        // An empty function stands for no enrolment, which leaves the catch-all row as the way to
        // take the key.
        TakeUnrecognisedKey(program, {});
        EXPECT_EQ(table.CurrentEmployee, c.found) << c.id;
    }
    // With enrolment in force its answer is final, even when it enrols nobody.
    table.changeRow(0).EmployeeId = QStringLiteral("VISITOR-???");
    table.CurrentEmployee = -1;
    TakeUnrecognisedKey(program, [] { return -1; });
    EXPECT_EQ(table.CurrentEmployee, -1);
}

TEST_F(EmployeeLookupTest, OnlyACapitalXTodayRefusesAndThenNoGateOrTestFollows)
{
    addEmployee("Berg", "Anna", "1-10", "5001");
    s.CertExpiredAccess = 1;
    table.changeRow(0).CertificationExpiration = t.clock.today().addDays(-1);
    // The certification expired yesterday as well, so the refusal by certification proves that the
    // check went past the small x.
    setLeaveToday(0, u'x');
    table.CurrentEmployee = 0;
    EXPECT_EQ(AdmitEmployee(program, host), Admission::CertificationRefused) << "a small x does not refuse";
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{"Sorry, your training certification has expired.  Please see your supervisor."});

    // Now both reasons to refuse hold. The leave letter is looked at first and ends the admission
    // without a message.
    setLeaveToday(0, u'X');
    EXPECT_EQ(AdmitEmployee(program, host), Admission::LeaveExpired);
    EXPECT_TRUE(t.ui.nothingShown()) << "no gate after the refusal";
    // The day before carries no X.
    t.clock.setNow(t.clock.now().addDays(-1));
    // The certification is renewed against the moved clock, so a leftover X from the following day
    // would be the remaining reason to refuse.
    table.changeRow(0).CertificationExpiration = t.clock.today().addDays(30);
    EXPECT_EQ(AdmitEmployee(program, host), Admission::TestStarted);
    EXPECT_EQ(host.testedRows, std::vector<qint32>{0});
    table.CurrentEmployee = -2;
    EXPECT_EQ(AdmitEmployee(program, host), Admission::NotFound);
}

TEST_F(EmployeeLookupTest, StationAdmissionWritesTheGridRowAndTheTesterWait)
{
    addEmployee("Berg", "Anna", "1-10", "5001");
    s.SecondsToRetest = 4;
    StationTable& stations = program.stations;
    stations.ComTimer[7] = t.clock.createTimer();
    Timer& testerTimer = *stations.ComTimer[7];
    // Reads the grid anew at each call, so one name serves after every admission. Station 3 is
    // shown in grid row 4.
    const auto action = [&] { return stations.StationStatusGrid[4][StationTable::ActionColumn]; };

    stations.StationReaderBuffer[3] = "5001\r";
    table.CurrentEmployee = 0;
    AdmitAtStation(program, 3, StationForm::GeneralRS232);
    EXPECT_EQ(action(), QStringLiteral("Found name"));
    EXPECT_EQ(stations.StationStatusGrid[4][StationTable::EmployeeNameColumn], QStringLiteral("Berg, Anna"));
    EXPECT_EQ(stations.StationEmployee[3], 0);
    EXPECT_TRUE(stations.StationReaderBuffer[3].isEmpty());
    EXPECT_TRUE(testerTimer.isEnabled());
    // SecondsToRetest is in seconds and the timer in milliseconds: 4 becomes 4000.
    EXPECT_EQ(testerTimer.interval(), 4000);
    EXPECT_EQ(stations.StationPortState[7], StationTable::AwaitingTest);

    // The timer still runs from the first admission, so this also shows that a failed one stops it
    // and sets the port back to idle.
    table.CurrentEmployee = -1;
    AdmitAtStation(program, 3, StationForm::Proximity);
    EXPECT_EQ(action(), QStringLiteral("Badge not found"));
    EXPECT_EQ(t.ui.beeps(), 1);
    EXPECT_EQ(stations.StationEmployee[3], -1);
    EXPECT_FALSE(testerTimer.isEnabled()) << "the tester wait stops whatever the outcome";
    EXPECT_EQ(stations.StationPortState[7], StationTable::PortIdle);

    setLeaveToday(0, u'X');
    table.CurrentEmployee = 0;
    AdmitAtStation(program, 3, StationForm::Proximity);
    EXPECT_EQ(action(), QStringLiteral("Badge has eXpired"));
    // A refused employee is still noted at the station; it is the tester wait that does not start.
    EXPECT_EQ(stations.StationEmployee[3], 0);
    EXPECT_FALSE(testerTimer.isEnabled());

    // Another letter replaces the X, or the leave refusal would hide the certification check.
    setLeaveToday(0, u'A');
    s.CertExpiredAccess = 1;
    table.changeRow(0).CertificationExpiration = t.clock.today().addDays(-1);
    AdmitAtStation(program, 3, StationForm::Proximity);
    EXPECT_EQ(action(), QStringLiteral("Certification expired"));
    EXPECT_EQ(
        t.ui.takeShownTexts(),
        QStringList({QStringLiteral("Sorry, your training certification has expired.  Please see your supervisor.")}));
    EXPECT_TRUE(host.testedRows.empty()) << "a station never starts a local test";
}

TEST_F(EmployeeLookupTest, TheIdNotFoundTextFallsBackToTheStringTableAndTheDefault)
{
    s.IdNotFoundMessage = QStringLiteral("See the desk.");
    EXPECT_EQ(IdNotFoundText(program), QStringLiteral("See the desk."));
    // An empty message counts as not set, and the fixture's default takes its place.
    s.IdNotFoundMessage.clear();
    EXPECT_EQ(IdNotFoundText(program), s.DefaultIdNotFoundMessage);
}
