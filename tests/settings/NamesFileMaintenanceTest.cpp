/*
 * Runs the names file's maintenance operations against real files in the fixture's directory, with
 * user answers given by script. The usual path is that loadEmployees fills the table, has the
 * program write it to NAMES.TXT and loads it back, so that table and file agree before a test
 * changes one of them. Answers are queued before the call that asks for them, and the shown
 * messages are taken after it. The table in memory and the file on disk are checked separately,
 * because several operations change one and leave the other as it was.
 */
#include "NamesFileFixture.h"

#include "platform/TextFile.h"
#include "settings/NamesChangeSaving.h"
#include "settings/NamesFileMaintenance.h"

#include <QDir>

namespace {

using Shown = ScriptedUserInterface::Shown;
using Row = std::array<QString, 4>;

// Compared as a whole with what is shown, so the two spaces after the question mark count too.
const QString SortQuestion = QStringLiteral(
    "Are you sure you want to put the users names in alphabetical order?  This will also delete duplicate names "
    "and duplicate ID numbers.");

class NamesFileMaintenanceTest : public NamesFileFixture {
protected:
    // Loads a file of these employees, written by the program itself.
    void loadEmployees(const std::vector<Row>& rows)
    {
        // Changes the table in memory; NAMES.TXT does not exist until the write below.
        setEmployees(rows);
        t.writeFile(QStringLiteral("other.txt"), "x");
        // Has to be queued before the write, which asks whether it may create the missing file.
        t.ui.answerMessageBox(MessageResult::Yes);
        // A failed ASSERT in this helper returns from the helper alone; the calling test goes on
        // after it.
        ASSERT_TRUE(WriteNamesFile(program));
        // Taking the texts also clears them, so the calling test sees just the messages of its own
        // steps.
        EXPECT_EQ(t.ui.takeShownTexts(),
                  QStringList{
                      QStringLiteral("The names.txt file %1 could not be found, so will create a new one.  Is this OK?")
                          .arg(t.path(QStringLiteral("NAMES.TXT")))});
        // Reading the file back makes the table remember this file's time and size. A later
        // ReloadNamesIfChanged then finds it unchanged, unless the test alters the file or
        // NamesFileTime.
        ASSERT_TRUE(LoadNamesFile(program));
    }
};

// SortedNamesRows leaves the table alone and returns row numbers. A missing number is a dropped
// duplicate.
TEST_F(NamesFileMaintenanceTest, SortOrderAndDuplicateRules)
{
    struct Case {
        const char* what;
        std::vector<Row> rows;
        std::vector<qint32> kept; // rows of the table, in the order written
    };
    // In the shared ID case the names sort as Alm (0), Berg (2), Carr (3), Dahl (1); Berg repeats
    // Alm's 1-1 and goes, leaving 0, 3, 1. Three rows all holding 1-1 stay, because the ID rule
    // starts at four employees. In the last case the order follows the first letters' codes: Z is
    // 5A, Ä is C4, Ω is 3A9 and И is 418 in hexadecimal, where a dictionary order would put Ä near
    // A.
    const Case cases[] = {
        {"names equal but for case keep table order, the second is dropped",
         {{"smith", "ann", "1-1", "1"}, {"Smith", "Ann", "1-2", "2"}, {"Smith", "Bob", "1-3", "3"}},
         {0, 2}},
        {"last name first, then first name, by character code",
         {{"b", "A", "1-1", "1"}, {"A", "z", "1-2", "2"}, {"A", "b", "1-3", "3"}},
         {2, 1, 0}},
        {"with three employees IDs are not compared",
         {{"Carr", "Al", "1-1", "1"}, {"Berg", "Bo", "1-1", "1"}, {"Alm", "Cy", "1-1", "1"}},
         {2, 1, 0}},
        {"with four, the first in sorted order keeps a shared ID, the first row included",
         {{"Alm", "Cy", "1-1", "1"}, {"Dahl", "Di", "1-2", "2"}, {"Berg", "Bo", "1-1", "1"}, {"Carr", "Al", "1-4", "4"}},
         {0, 3, 1}},
        {"IDs are compared exactly",
         {{"A", "a", "x-1", "1"}, {"B", "b", "X-1", "1"}, {"C", "c", "x-1 ", "1"}, {"D", "d", "x-1", "1"}},
         {0, 1, 2}},
        {"a dropped duplicate name still drops the next equal name",
         {{"Lee", "Kim", "1-1", "1"}, {"LEE", "KIM", "1-2", "2"}, {"lee", "kim", "1-3", "3"}, {"Zed", "Z", "1-4", "4"}},
         {0, 3}},
        {"letters outside the Latin alphabet are sorted and kept",
         {{"Ωmega", "A", "1-1", "1"}, {"Ärlig", "B", "1-2", "2"}, {"Zola", "C", "1-3", "3"}, {"Иванов", "D", "1-4", "4"}},
         {2, 1, 0, 3}},
    };
    for (const Case& c : cases) {
        // Replaces the whole table, so no rows carry over from the case before.
        setEmployees(c.rows);
        EXPECT_EQ(SortedNamesRows(table), c.kept) << c.what;
    }
}

TEST_F(NamesFileMaintenanceTest, SortWritesThroughTheWriterInItsEncodingAndTheReloadTakesTheOrder)
{
    loadEmployees({{"Carr", "Al", "1-1", "1"}, {"Alm", "Cy", "1-2", "2"}, {"Berg", "Bo", "1-3", "3"}});
    // Kept to compare with the backup, which must hold the file exactly as it was before the sort.
    const QByteArray before = names();
    // Set after the load, so the sort's own write must pick it up. The result is expected to open
    // with FF FE, the mark of little-endian UTF-16.
    s.UnicodeOutput = -1;
    t.ui.answerMessageBox(MessageResult::Yes);
    SortNamesFile(program);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{SortQuestion});
    EXPECT_EQ(t.ui.busyCalls(), 2);
    EXPECT_EQ(lastNames(), (QStringList{"Carr", "Alm", "Berg"})); // the table keeps its order

    const QStringList lines = SplitTextLines(DecodeText(names()));
    ASSERT_TRUE(names().startsWith("\xFF\xFE"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], NamesFileSortHeader().line1);
    EXPECT_EQ(lines[1], NamesFileSortHeader().line2);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Alm, Cy,")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Carr, Al,")));
    // The sort goes through the ordinary write, so the replaced file moves into the same backup
    // rotation as after an edit.
    EXPECT_EQ(t.readFile(QStringLiteral("NameModRot1.txt")), before);
    // A finished write leaves no temporary file in the directory.
    EXPECT_EQ(QDir(t.directoryPath()).entryList({QStringLiteral("NamesTemp*")}), QStringList());

    // SortNamesFile changes the file alone; the new order reaches the table by this load.
    ASSERT_TRUE(LoadNamesFile(program));
    EXPECT_EQ(lastNames(), (QStringList{"Alm", "Berg", "Carr"}));
}

TEST_F(NamesFileMaintenanceTest, SortAnsweredNoChangesNothingAndAFailedSortSaysSo)
{
    loadEmployees({{"Carr", "Al", "1-1", "1"}, {"Alm", "Cy", "1-2", "2"}});
    const QByteArray before = names();
    t.ui.answerMessageBox(MessageResult::No);
    SortNamesFile(program);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{SortQuestion});
    EXPECT_EQ(names(), before);

    // The file can still be read but not replaced, so the sort gets past its question and fails in
    // the write.
    QFile::setPermissions(t.path("NAMES.TXT"), QFileDevice::ReadOwner);
    t.ui.answerMessageBox(MessageResult::Yes);
    SortNamesFile(program);
    // Three messages in order: the question, the writer's reason, then the sort's own warning. The
    // full records are taken here because the icon is checked as well as the text.
    const std::vector<Shown> shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, QStringLiteral("The names.txt file is read only, so can not be modified."));
    EXPECT_EQ(shown[2].text, QStringLiteral("Error writing sorted Names.txt"));
    EXPECT_EQ(shown[2].icon, MessageIcon::Warning);
    EXPECT_EQ(names(), before);
    // The busy state has to end on the failing path too.
    EXPECT_FALSE(t.ui.busy());
}

TEST_F(NamesFileMaintenanceTest, ReloadTakesTheFileOnlyWhenItsTimeOrSizeChanged)
{
    // Missing file: nothing.
    ReloadNamesIfChanged(program);
    EXPECT_EQ(table.EmployeeCount, 0);
    EXPECT_TRUE(t.ui.nothingShown());

    // Never loaded: counts as changed.
    loadEmployees({{"Carr", "Al", "1-1", "1"}, {"Alm", "Cy", "1-2", "2"}});
    // A null time stands for a table that was never loaded, and it differs from the time of any
    // existing file.
    table.NamesFileTime = QDateTime();
    // This text exists in memory alone. If it is gone after the call, the file was read; if it is
    // still there, the file was not.
    table.changeRow(0).EmployeeFirstName = QStringLiteral("in memory");
    ReloadNamesIfChanged(program);
    EXPECT_EQ(table[0].EmployeeFirstName, QStringLiteral("Al"));

    // Unchanged: the table stays as it is in memory.
    table.changeRow(0).EmployeeFirstName = QStringLiteral("in memory");
    ReloadNamesIfChanged(program);
    EXPECT_EQ(table[0].EmployeeFirstName, QStringLiteral("in memory"));

    // Changed within the same millisecond: its size tells.
    const QDateTime time = QFileInfo(t.path("NAMES.TXT")).lastModified();
    QFile file(t.path("NAMES.TXT"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("Dahl, Di, 1-3\r\n");
    // Puts the old time back, leaving the 15 added bytes as the difference. setFileTime needs an
    // open file, so it comes before close.
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    file.close();
    ReloadNamesIfChanged(program);
    EXPECT_EQ(lastNames(), (QStringList{"Carr", "Alm", "Dahl"}));
}

TEST_F(NamesFileMaintenanceTest, NoReloadRunsInsideTheWaitsOfAWrite)
{
    loadEmployees({{"Carr", "Al", "1-1", "1"}, {"Alm", "Cy", "1-2", "2"}});
    // The oldest backup cannot be deleted, so the rotation waits and retries.
    QDir(t.directoryPath()).mkpath(QStringLiteral("NameModRot5.txt/inside"));
    table.changeRow(0).EmployeeFirstName = QStringLiteral("Changed");
    // Starts as true so that the test also fails if the scheduled step below does not run during
    // the write.
    bool reloadedInside = true;
    // Runs while the write is waiting. It puts other content in NAMES.TXT, which would give a
    // reload a reason to act, then notes whether the unsaved change in the table survived.
    t.clock.schedule(1500, [&] {
        t.writeFile(QStringLiteral("NAMES.TXT"), "Other, Computer, 9-9\r\n");
        ReloadNamesIfChanged(program);
        reloadedInside = table[0].EmployeeFirstName != QStringLiteral("Changed");
    });
    // A failed backup is reported but does not stop the write, which still returns true.
    EXPECT_TRUE(WriteNamesFile(program));
    EXPECT_EQ(
        t.ui.takeShownTexts(),
        QStringList{
            QStringLiteral("Could not back up %1 because Is a directory").arg(t.path(QStringLiteral("NAMES.TXT")))});
    EXPECT_FALSE(reloadedInside);
    // The write finishes with the table's rows, replacing what the scheduled step had put in the
    // file.
    EXPECT_TRUE(names().contains("Carr, Changed,"));
}

TEST_F(NamesFileMaintenanceTest, SendCopiesToEveryReachableStationAndReportsTheOthers)
{
    const QString source = QStringLiteral("Names.txt");
    t.writeFile(source, "the server's employees\r\n");
    // A fixed past time, so a copy that keeps the source's time can be told from one stamped at
    // the moment of copying.
    const QDateTime sourceTime(QDate(2024, 2, 29), QTime(8, 30));
    {
        QFile file(t.path(source));
        // Append opens the file for writing without emptying it. The inner block closes it before
        // it is sent.
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_TRUE(file.setFileTime(sourceTime, QFileDevice::FileModificationTime));
    }
    QDir dir(t.directoryPath());
    // "empty" gets a subdirectory but no file, and "missing" is not created at all; both count as
    // unreachable.
    for (const char* station : {"one", "two", "three", "empty/sub", "full"})
        dir.mkpath(QLatin1String(station));
    // A station needs at least one file in its directory to be accepted, hence these small ones.
    t.writeFile(QStringLiteral("one/LOG.TXT"), "x");
    t.writeFile(QStringLiteral("two/NAMES.TXT"), "old");
    t.writeFile(QStringLiteral("three/LOG.TXT"), "x");
    t.writeFile(QStringLiteral("full/x"), "x");
    dir.mkpath(QStringLiteral("full/Names.txt/inside")); // cannot be replaced by a file
    // "three" is written relative to the program directory, as the log sort takes it.
    t.writeFile(QStringLiteral("NetList.txt"), (t.path("one") + "\r\n\r\n" + t.path("missing") + "\r\n" + t.path("empty")
                                                + "\r\n" + t.path("two") + "\r\nthree\r\n" + t.path("full") + "\r\n")
                                                   .toUtf8());
    SendNamesToStations(program);

    const QString unreachable = QStringLiteral(
        " can not be accessed to send the names.txt file to, or their are no other files in the directory.  Please "
        "check the network connections");
    // Messages come in the order of the station list. The blank line in it adds none, and a
    // failing station does not stop the ones after it.
    const std::vector<Shown> shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, t.path("missing") + unreachable);
    EXPECT_EQ(shown[1].text, t.path("empty") + unreachable);
    EXPECT_EQ(shown[2].text, QStringLiteral("Could not copy Names.txt to ") + t.path("full/Names.txt")
                                 + QStringLiteral(".  Make sure the test station names.txt file is not open or write "
                                                  "protected."));
    EXPECT_EQ(shown[2].ticks, 3 * 4);
    EXPECT_EQ(t.readFile(QStringLiteral("one/Names.txt")), QByteArray("the server's employees\r\n"));
    EXPECT_EQ(t.readFile(QStringLiteral("two/NAMES.TXT")), QByteArray("the server's employees\r\n"));
    EXPECT_EQ(t.readFile(QStringLiteral("three/Names.txt")), QByteArray("the server's employees\r\n"));
    EXPECT_EQ(QFileInfo(t.path("two/NAMES.TXT")).lastModified(), sourceTime);
    // The existing NAMES.TXT is overwritten under its own spelling. On a file system that tells
    // case apart, a second Names.txt would show up here.
    EXPECT_EQ(QDir(t.path("two")).entryList(QDir::Files), QStringList{QStringLiteral("NAMES.TXT")});
}

TEST_F(NamesFileMaintenanceTest, SendWithoutAStationListSaysSo)
{
    SendNamesToStations(program);
    const std::vector<Shown> shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Could not find the file list file NetList.txt"));
    EXPECT_EQ(shown[0].ticks, 3 * 4);
}

TEST_F(NamesFileMaintenanceTest, TheNamesListHasALineForEachEmployeeAnEmptyOneAndFromSixtyABlankOne)
{
    struct Case {
        qint32 employees;
        int rows;
        int selected;
    };
    // There is one line more than employees, and two more from sixty on: 59 give 60 lines, 60 give
    // 62. With no employees nothing is selected.
    for (const Case c : {Case{0, 1, -1}, Case{1, 2, 0}, Case{59, 60, 0}, Case{60, 62, 0}}) {
        std::vector<Row> rows;
        for (qint32 i = 0; i < c.employees; ++i)
            rows.push_back({QStringLiteral("Last%1").arg(i), QStringLiteral("First"), QStringLiteral("1-%1").arg(i),
                            QString::number(i)});
        setEmployees(rows);
        // A value other than 0, to show that filling the list resets it, even for an empty table.
        table.CurrentEmployee = 5;
        FillNamesList(program);
        const NamesListModel& list = program.namesList;
        EXPECT_EQ(list.rowCount(), c.rows) << c.employees;
        EXPECT_EQ(list.selectedRow(), c.selected) << c.employees;
        EXPECT_EQ(table.CurrentEmployee, 0);
        EXPECT_EQ(list.line(c.employees), QString()) << c.employees;
        if (c.employees >= 60) {
            EXPECT_EQ(list.line(c.employees + 1), QStringLiteral("   "));
        }
    }
    // The list still holds the sixty employees of the last case. Lines are numbered from 1, after
    // one space and right-aligned in five places; 100000 takes six, so that line grows by one
    // character.
    EXPECT_EQ(program.namesList.data(program.namesList.index(0)).toString(), QStringLiteral("     1. Last0, First"));
    EXPECT_EQ(program.namesList.line(59), QStringLiteral("    60. Last59, First"));
    EXPECT_EQ(NamesListLine(99999, QStringLiteral("Ng, Al")), QStringLiteral(" 100000. Ng, Al"));
}

TEST_F(NamesFileMaintenanceTest, TheCurrentEmployeeIsFoundAgainByIdAndBadgeAfterAReload)
{
    loadEmployees({{"Carr", "Al", "1-1", "1"}, {"Alm", "Cy", "1-2", "2"}, {"Berg", "Bo", "1-3", "3"}});
    // Another computer puts the file in a new order and drops Carr.
    const auto reorder = [this](const QByteArray& bytes) {
        // The null time makes the next reload take the file, whatever its real time and size.
        writeNames(bytes);
        table.NamesFileTime = QDateTime();
    };
    table.CurrentEmployee = 2; // Berg
    // These lines carry no badge of their own; the loader takes it from the ID, 1-3 giving 3, so
    // Berg still matches on both values.
    reorder("Alm, Cy, 1-2\r\nBerg, Bo, 1-3\r\nCarr, Al, 1-1\r\n");
    {
        // Notes who is current when built and looks that employee up again when the block ends. It
        // must therefore be built before the reload and outlive it.
        const CurrentEmployeeAcrossReload keep(table);
        ReloadNamesIfChanged(program);
        // Still inside the block, so this is the first row as set by the reload; Berg's new row is
        // put in afterwards.
        EXPECT_EQ(table.CurrentEmployee, 0);
    }
    EXPECT_EQ(table.CurrentEmployee, 1);
    table.CurrentEmployee = 2; // Carr
    reorder("Berg, Bo, 1-3\r\nAlm, Cy, 1-2\r\n");
    {
        const CurrentEmployeeAcrossReload keep(table);
        ReloadNamesIfChanged(program);
    }
    // Carr is no longer in the file, so nobody is current, rather than whoever now has the old row
    // number.
    EXPECT_EQ(table.CurrentEmployee, -1);
    // A current row that named nobody is put back as it was.
    table.CurrentEmployee = 7;
    {
        const CurrentEmployeeAcrossReload keep(table);
        FillNamesList(program);
    }
    EXPECT_EQ(table.CurrentEmployee, 7);
    // The same ID with another badge is someone else.
    EXPECT_EQ(FindEmployeeAgain(table, QStringLiteral("1-2"), QStringLiteral("2")), 1);
    EXPECT_EQ(FindEmployeeAgain(table, QStringLiteral("1-2"), QStringLiteral("22")), -1);
}

TEST_F(NamesFileMaintenanceTest, TheNamesCommandsAskTheAdministratorPasswordFirst)
{
    s.AdminPassword = QStringLiteral("boss");
    loadEmployees({{"Carr", "Al", "1-1", "1"}, {"Alm", "Cy", "1-2", "2"}});
    const QByteArray before = names();
    for (const auto command : {&SortNamesFileCommand, &SendNamesToStationsCommand, &BackupNamesFileCommand}) {
        // No value means the password question was cancelled. Each command must stop there,
        // without its own question or any other message.
        t.ui.answerPassword(std::nullopt);
        command(program);
        EXPECT_EQ(t.ui.takeShownTexts(), QStringList{QStringLiteral("Please enter the Administrator password.")});
    }
    EXPECT_EQ(names(), before);
    EXPECT_FALSE(t.fileExists(QStringLiteral("NameBakRot1.txt")));

    // Answers are used in the order of the questions: the password first, then the Yes to the
    // sort.
    t.ui.answerPassword(QStringLiteral("boss"));
    t.ui.answerMessageBox(MessageResult::Yes);
    SortNamesFileCommand(program);
    EXPECT_EQ(
        t.ui.takeShownTexts(),
        QStringList(
            {QStringLiteral("Please enter the Administrator password."),
             QStringLiteral(
                 "Are you sure you want to put the users names in alphabetical order?  This will also delete duplicate names and duplicate ID numbers.")}));
    // Unlike SortNamesFile, the command also brings the new order into the table.
    EXPECT_EQ(lastNames(), (QStringList{"Alm", "Carr"}));

    BackupNamesFileCommand(program); // the password is still given
    EXPECT_TRUE(t.ui.nothingShown());
    // The command's backups have their own rotation, apart from the NameModRot files made by
    // writes.
    EXPECT_EQ(t.readFile(QStringLiteral("NameBakRot1.txt")), names());

    t.ui.answerMessageBox(MessageResult::No);
    // There is no NetList.txt here, so going on after the No would show a second message.
    SendNamesToStationsCommand(program);
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{QStringLiteral("Are you sure you want to send the user information in the server Names.txt "
                                         "file to all all the test stations?")});
}

} // namespace
