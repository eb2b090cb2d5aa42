/*
 * Runs WriteTrainingReport on training completions and checks the two report files, the employees'
 * expiration dates and the updates sent to the remote names database. The fixture saves three
 * employees to NAMES.TXT and puts a recording object in place of the remote database. A test then
 * points TrainingDbPath at a source, either SQLite tables filled by useDatabase or a folder of
 * record files from recordFolder, before it starts the report. NamesDbUsage decides where new
 * dates go, and the work group in the selection decides who is listed.
 */
#include "reports/ReportFixture.h"
#include "reports/ReportGenerators.h"

#include "core/RemoteDatabaseServices.h"
#include "platform/Database.h"
#include "platform/UserInterface.h"
#include "settings/NamesFile.h"

#include <QDir>

#include <array>

namespace {

// The remote names database as the training report sees it: the updates it is sent.
class RecordingCertificationUpdates final : public RemoteDatabaseServices {
public:
    // Keeps each call as one text of ID and ISO date, such as "0007 2027-06-01", so that a test
    // can sort and compare whole calls.
    void UpdateRemoteCertification(Program&, const QString& id, const QDate& expiration) override
    {
        updates.append(id + u' ' + expiration.toString(Qt::ISODate));
    }
    QStringList updates;
};

class TrainingReport : public ReportFixture {
protected:
    // The employees must be added before the save, because the report loads NAMES.TXT again and
    // would otherwise not find them. The checks here are EXPECT and not ASSERT, since a fatal
    // GoogleTest assertion returns from its function and cannot be used in a constructor.
    TrainingReport()
    {
        Settings& s = program.settings;
        s.TrainingTxtPath = test.path(QStringLiteral("TRAINING.TXT"));
        s.TrainingCsvPath = test.path(QStringLiteral("TRAINING.CSV"));
        s.NamesDirectory = test.directoryPath();
        // Joined without a separator, so the directory path has to end with one.
        s.NamesFilePath = s.NamesDirectory + QStringLiteral("NAMES.TXT");
        // The names writer wants a directory that holds a file.
        test.writeFile(QStringLiteral("TOLVANE.INI"), QByteArray());
        // A completion on 2026-03-10 therefore gives an expiration of 2027-03-10.
        s.TrainingIntervalMonths = 12;
        s.TrainingDbAccount = QStringLiteral("Uid=Admin; Pwd=");
        // With 4 the new dates are saved in NAMES.TXT and nothing is sent to the remote database;
        // one test changes this to 3 and 2.
        s.NamesDbUsage = 4;
        auto remote = std::make_unique<RecordingCertificationUpdates>();
        // The plain pointer is taken before the move, which leaves the unique_ptr empty. The
        // program owns the object from then on, so the pointer is good only while remoteDatabase
        // is not replaced.
        updates = remote.get();
        program.remoteDatabase = std::move(remote);
        addEmployee(QStringLiteral("Brandt"), QStringLiteral("Odile"), QStringLiteral("SMT-1042"), true, true)
            .CertificationExpiration = QDate(2026, 1, 1);
        // Later than the completions used in these tests can reach, so this date must stay as it
        // is.
        addEmployee(QStringLiteral("Kowalski"), QStringLiteral("Anna"), QStringLiteral("pcb-7"), true, true)
            .CertificationExpiration = QDate(2030, 1, 1);
        addEmployee(QStringLiteral("Lindqvist"), QStringLiteral("Per"), QStringLiteral("QA-55"), true, true);
        // The first save makes NAMES.TXT, after asking.
        test.ui.answerMessageBox(MessageResult::Yes);
        EXPECT_TRUE(WriteNamesFile(program));
        // Taking the question here also clears it, so that a test can expect nothing shown after
        // its report.
        EXPECT_EQ(test.ui.takeShownTexts(),
                  QStringList{
                      QStringLiteral("The names.txt file %1 could not be found, so will create a new one.  Is this OK?")
                          .arg(s.NamesFilePath)});
        EXPECT_TRUE(LoadNamesFile(program));
    }

    // A training database in SQLite with the product's three tables; the rows are
    // user name, first name, last name and completion date.
    void useDatabase(const std::vector<std::array<const char*, 4>>& completions)
    {
        // The driver is named in the connection string, so an SQLite file can carry the .mdb
        // ending.
        const QString file = test.path(QStringLiteral("Sco Records.mdb"));
        DatabaseError error;
        std::unique_ptr<DatabaseConnection> db =
            program.platform.database.open(QStringLiteral("DRIVER=SQLite3;Database=") + file, &error);
        // A failed ASSERT leaves only this helper, and the calling test runs on without a complete
        // database.
        ASSERT_TRUE(db) << error.description.toStdString();
        ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE Users (ID INTEGER, UserName TEXT, FirstName TEXT, "
                                               "LastName TEXT)")));
        ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE Courses (ID INTEGER, Name TEXT)")));
        ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE UserCourseInfo (UserID INTEGER, CourseID INTEGER, "
                                               "DateLastCompleted TEXT)")));
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Courses VALUES (1, 'ESD')")));
        // Numbers the users from 1 and ties each completion to its user. A person given twice
        // becomes two users with the same name, each with one completion of course 1.
        int user = 0;
        for (const auto& [name, first, last, date] : completions) {
            ++user;
            ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Users VALUES (?, ?, ?, ?)"),
                                    {QString::number(user), name, first, last}));
            ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO UserCourseInfo VALUES (?, 1, ?)"),
                                    {QString::number(user), date}));
        }
        program.settings.TrainingDbPath = QStringLiteral("DRIVER=SQLite3;Database=") + file;
    }

    // A record folder below the program directory, named the product's way.
    QString recordFolder()
    {
        EXPECT_TRUE(QDir(test.directoryPath()).mkpath(QStringLiteral("ESD/Records")));
        // Backslashes are used on purpose: the report must find the folder from this spelling,
        // while the returned path with slashes is for writing the files.
        program.settings.TrainingDbPath = test.directoryPath() + QStringLiteral("\\ESD\\Records");
        return test.path(QStringLiteral("ESD/Records/"));
    }

    // Writes the layout the report reads: the [Student] heading, the ID and the name on a line
    // each, then the given lines, all ended by CR LF. The file is closed when the QFile goes out
    // of scope, before the report opens it.
    void writeRecord(const QString& path, const QString& id, const QString& name, const QStringList& lines)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringList({QStringLiteral("[Student]"), id, name}).join(u"\r\n").toUtf8() + "\r\n"
                   + lines.join(u"\r\n").toUtf8() + "\r\n");
    }

    // Rows follow the order of adding: 0 is Brandt, 1 is Kowalski and 2 is Lindqvist.
    QDate expiration(qint32 row) const { return program.employees[row].CertificationExpiration; }

    RecordingCertificationUpdates* updates = nullptr;
};

TEST_F(TrainingReport, DatabaseCompletionsMoveExpirationsForwardAndAreListed)
{
    useDatabase({{{" 1042 ", "Odile", "Brandt", "2026-03-10"}},
                 {{"1042", "Odile", "Brandt", "2026-01-05"}},
                 {{"0007", "Anna", "Kowalski", "2026-06-01"}},
                 {{"x", "Per", "Lindqvist", "2025-11-30"}}});
    // Twelve months after Lindqvist's completion of 2025-11-30 is 2026-11-30, already past on the
    // report day of 2026-12-15. The date expected for him below is instead 30 days after the
    // report day.
    WriteTrainingReport(program);
    EXPECT_TRUE(test.ui.nothingShown());
    // The later of two completions moves the date; an earlier never moves it back.
    EXPECT_EQ(expiration(0), QDate(2027, 3, 10));
    // The completion of 2026-06-01 would give 2027-06-01, which is earlier than the date held.
    EXPECT_EQ(expiration(1), QDate(2030, 1, 1));
    // The ID text "0007" is not "7", but the names match.
    EXPECT_EQ(expiration(2), QDate(2027, 1, 14));
    // Brandt gets one line, with the date of the second row and not the later date that moved the
    // expiration. Names are filled up to 30 characters, and the three heading lines are there even
    // when nobody is listed.
    EXPECT_EQ(fileLines(QStringLiteral("TRAINING.TXT")),
              (QStringList{"Acme Tools Certification Training Report as of 12-15-2026",
                           "LastName, FirstName            Grp  ID       Date course was passed", "",
                           "Brandt, Odile" + QString(17, u' ') + "SMT  1042      01/05/2026",
                           "Kowalski, Anna" + QString(16, u' ') + "pcb  7         06/01/2026",
                           "Lindqvist, Per" + QString(16, u' ') + "QA   55        11/30/2025"}));
    EXPECT_EQ(fileLines(QStringLiteral("TRAINING.CSV")),
              (QStringList{"Brandt, Odile, SMT, 1042, 01/05/2026", "Kowalski, Anna, pcb, 7, 06/01/2026",
                           "Lindqvist, Per, QA, 55, 11/30/2025"}));
    // The moved dates were saved.
    ASSERT_TRUE(LoadNamesFile(program));
    EXPECT_EQ(expiration(0), QDate(2027, 3, 10));
    EXPECT_TRUE(updates->updates.isEmpty());
}

TEST_F(TrainingReport, WorkGroupsSelectWithoutRegardToCaseAndUsageDecidesWhereDatesGo)
{
    useDatabase({{{"1042", "Odile", "Brandt", "2026-03-10"}}, {{"0007", "Anna", "Kowalski", "2026-06-01"}}});
    // Matches the group "pcb" and limits the list alone: Brandt of SMT is not listed, yet the date
    // for 1042 is still sent.
    selection.ReportWorkGroup = QStringLiteral("PCB");
    program.settings.NamesDbUsage = 3;
    WriteTrainingReport(program);
    EXPECT_EQ(fileLines(QStringLiteral("TRAINING.CSV")), QStringList{"Kowalski, Anna, pcb, 7, 06/01/2026"});
    // Sorted because the order of the calls is not part of what is checked.
    updates->updates.sort();
    // The ID goes out as the training database spells it, "0007", not as the 7 of the employee
    // table.
    EXPECT_EQ(updates->updates, (QStringList{"0007 2027-06-01", "1042 2027-03-10"}));

    // Usage 2: the remote database alone; nobody is listed.
    updates->updates.clear();
    program.settings.NamesDbUsage = 2;
    selection.ReportWorkGroup = QStringLiteral("ALL");
    WriteTrainingReport(program);
    EXPECT_EQ(updates->updates.size(), 2);
    // Just the heading lines.
    EXPECT_EQ(fileLines(QStringLiteral("TRAINING.TXT")).size(), 3);
}

TEST_F(TrainingReport, UnreadableSourcesLeaveTheNoticeAndSaveNothing)
{
    // SQLite creates a missing file when it opens one, but not a missing folder, so this path
    // makes the open fail.
    const QString missing = test.path(QStringLiteral("no such folder/Sco.mdb"));
    struct Case {
        QString path;
        QString shown;
        // What both files hold afterwards: the notice, or none for a report without rows.
        QString notice;
    };
    // clang-format off
    const Case cases[] = {
        {QStringLiteral("abc"),
         QStringLiteral("Training data base not found.  Please enter the path or connection string in the Setup "
                        "Certification window."),
         QStringLiteral("Could not find or read the data base file abc")},
        {test.path(QStringLiteral("missing.mdb")),
         QStringLiteral("Could not find the certification training data base file ")
             + test.path(QStringLiteral("missing.mdb")),
         QStringLiteral("Could not find or read the data base file ") + test.path(QStringLiteral("missing.mdb"))},
        // A connect string's password is neither shown nor written into the files the scheduler mails.
        {QStringLiteral("DRIVER=SQLite3;PWD=Tr4inSecret;Database=") + missing,
         QStringLiteral("Could not find the certification training data base file DRIVER=SQLite3;PWD=***;Database=")
             + missing,
         QStringLiteral("Could not find or read the data base file DRIVER=SQLite3;PWD=***;Database=") + missing},
        {test.path(QStringLiteral("missing.MDB")), QStringLiteral("The certification training data base was not recognized"),
         QString()},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        program.settings.TrainingDbPath = c.path;
        WriteTrainingReport(program);
        EXPECT_EQ(test.ui.takeShownTexts(), QStringList{c.shown});
        // An upper-case ".MDB" is not recognized as a data base. That case shows its message but
        // still writes the headings, so the text file has three lines and no notice.
        if (c.notice.isEmpty()) {
            EXPECT_EQ(fileLines(QStringLiteral("TRAINING.TXT")).size(), 3);
            continue;
        }
        EXPECT_EQ(fileLines(QStringLiteral("TRAINING.TXT")), QStringList{c.notice});
        EXPECT_EQ(fileLines(QStringLiteral("TRAINING.CSV")), QStringList{c.notice});
    }
}

TEST_F(TrainingReport, RecordFilesNeedAPassingTestWithinTheInterval)
{
    const QString folder = recordFolder();
    // Compared by number value: 000055 is employee 55.
    writeRecord(folder + "d0000001.txd", "000055", "Per Lindqvist",
                {"Course, 12/01/2026 [Last Activity] x", "70% *[Cert. Test]* passed"});
    // 69 is not a pass, a score after the marker is 0, and a line without "%" holds none.
    writeRecord(folder + "d0000002.txd", "1042", "Odile Brandt",
                {"x, 11/01/2026[Last Activity]", " 69 % *[Cert. Test]*", "*[Cert. Test]* 99%", "99 *[Cert. Test]*"});
    // Not record files by their names.
    writeRecord(folder + "D0000003.txd", "1042", "Odile Brandt", {"x, 11/01/2026[Last Activity]", "99% *[Cert. Test]*"});
    // The number here has six digits where the accepted names have seven, and the name before it
    // starts with a capital D.
    writeRecord(folder + "d000004.txd", "1042", "Odile Brandt", {"x, 11/01/2026[Last Activity]", "99% *[Cert. Test]*"});
    // Completed two intervals ago: too old.
    writeRecord(folder + "d0000005.txd", "0007", "Anna Kowalski",
                {"x, 11/01/2024[Last Activity]", "99% *[Cert. Test]*"});
    WriteTrainingReport(program);
    EXPECT_TRUE(test.ui.nothingShown());
    // Lindqvist's 70 is just enough to pass, and the date comes from the [Last Activity] line.
    EXPECT_EQ(fileLines(QStringLiteral("TRAINING.CSV")), QStringList{"Lindqvist, Per, QA, 55, 12/01/2026"});
    EXPECT_EQ(expiration(2), QDate(2027, 12, 1));
    // Had one of Brandt's files counted, this would be 2027-11-01.
    EXPECT_EQ(expiration(0), QDate(2026, 1, 1));
}

TEST_F(TrainingReport, ReloadsTheEmployeeFileFirst)
{
    // Another computer renamed the employee since this one loaded the file.
    test.writeFile(QStringLiteral("NAMES.TXT"), test.readFile(QStringLiteral("NAMES.TXT")).replace("Odile", "Odette"));
    // The user name "x" fits no ID, so only the names can match. The table in memory still says
    // Odile, and the row finds its employee only if the report loads the changed file before it
    // compares.
    useDatabase({{{"x", "Odette", "Brandt", "2026-03-10"}}});
    WriteTrainingReport(program);
    EXPECT_EQ(fileLines(QStringLiteral("TRAINING.CSV")), QStringList{"Brandt, Odette, SMT, 1042, 03/10/2026"});
}

} // namespace
