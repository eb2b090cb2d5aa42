/*
 * Drives loading and writing of the names file against real files in a test directory, with a
 * scripted user interface and a clock that moves without real waiting. Most tests put fixture
 * bytes on disk, load them into the shared employee table, change rows or the file, then compare
 * the table, the bytes on disk, the backups and the messages shown. A write depends on the load
 * before it: the table remembers which file it came from, and a write that finds another one
 * rereads it and reports failure. Taking the shown messages empties the list, so each check sees
 * only what came after the last one.
 */
#include "NamesFileFixture.h"

#include "platform/PasswordHash.h"
#include "platform/TextFile.h"
#include "settings/NamesChangeSaving.h"
#include "settings/StaleTemporaryFiles.h"
#include "support/FileSizeLimit.h"

#include <QDir>

namespace {

using Shown = ScriptedUserInterface::Shown;

// These three texts are compared whole with what the loader shows, so their spelling and spacing
// have to match the program's character for character. A change of wording there has to be made
// here as well.
const QString AtLeastOneName =
    QStringLiteral("Error reading Names.txt . Make sure there is at least one name in the file.");
const QString NoExtraReturns = QStringLiteral(
    "Error reading Names.txt . Make sure there are no extra carrage returns at the end of the file, and that there "
    "are less than the maximim number of names.");
const QString NoNames = QStringLiteral(
    "Did not find any names in the names.txt file.  Please add some by clicking Setup All_User_Information.");

// Returns the raw bytes, undecoded, so that the same fixture can serve as a UTF-16 or Windows-1252
// file on disk and as the expected content in a byte-for-byte comparison.
QByteArray Fixture(const char* name)
{
    return ReadTestData(QStringLiteral("names/") + QLatin1String(name));
}

class LoadNamesFileTest : public NamesFileFixture {
protected:
    // The migration's workers finish, then its poll takes their hashes.
    void finishPasswordMigration()
    {
        // The order matters: moving the test clock does not make worker threads finish. If the 250
        // ms poll came first, it could find the hashes not ready and the outcome would depend on
        // thread timing.
        program.passwordMigration.waitForWorkers();
        t.clock.advance(250);
    }
};

TEST_F(LoadNamesFileTest, ReadsTheWrittenFormBack)
{
    loadNames(Fixture("written.txt"));
    ASSERT_EQ(table.EmployeeCount, 3);
    EXPECT_EQ(lastNames(), (QStringList{"Harrow", "Abernathey", "Ng"}));
    // The attendance string is 372 characters long, so mid(365) is its last 7. Checking the tail
    // shows that the long field was read to its end.
    EXPECT_EQ(table[0].EmployeeAttendance.mid(365), QStringLiteral("VxyzXYZ"));
    EXPECT_EQ(table[1].EmployeeBadge, QStringLiteral("7"));
    EXPECT_EQ(table[2].EmployeeId, QStringLiteral("9-ab"));
    EXPECT_EQ(table[2].EmployeeBadge, QStringLiteral("AB"));
    EXPECT_EQ(table.CurrentEmployee, 0);
    EXPECT_EQ(table.NamesFileTime, QFileInfo(t.path("NAMES.TXT")).lastModified());
    // The list holds one row more than there are employees: 4 rows for 3 here, 2 rows for 1 in the
    // next test.
    EXPECT_EQ(program.namesList.rowCount(), 4);
}

TEST_F(LoadNamesFileTest, AShorterFileLeavesNoEmployeeBehindTheRowsItCounts)
{
    // The order is the point: three employees first, then one, so that rows 1 and 2 have something
    // to leave behind. Row 1 is then read although it lies beyond EmployeeCount.
    loadNames(Fixture("written.txt"));
    loadNames(Fixture("utf16.txt"));
    ASSERT_EQ(table.EmployeeCount, 1);
    // A row added later starts from nothing the earlier file held, its password included.
    EXPECT_TRUE(table[1].EmployeeLastName.isEmpty());
    EXPECT_TRUE(table[1].EmployeePassword.isEmpty());
    EXPECT_EQ(program.namesList.rowCount(), 2);
}

TEST_F(LoadNamesFileTest, FindsTheFileWithoutRegardToTheCaseOfItsName)
{
    // Written by hand under the lower-case name, while the other tests use NAMES.TXT. On a file
    // system that tells case apart, the load succeeds only if the directory is searched for the
    // name.
    t.writeFile(QStringLiteral("names.txt"), Fixture("written.txt"));
    EXPECT_TRUE(LoadNamesFile(program));
    EXPECT_EQ(table.EmployeeCount, 3);
}

TEST_F(LoadNamesFileTest, ReadsUtf16AndWindows1252Files)
{
    // The same call loads both files with no encoding passed in. The accented letters come out
    // right only if the loader recognised how each file is encoded.
    loadNames(Fixture("utf16.txt"));
    EXPECT_EQ(table[0].EmployeeFullName, QStringLiteral("Ærø, Zoë"));
    loadNames(Fixture("windows-1252.txt"));
    EXPECT_EQ(table[0].EmployeeFullName, QStringLiteral("Müller, Jürgen"));
}

TEST_F(LoadNamesFileTest, DamagedFilesGiveTheirMessageAndKeepTheEarlierTable)
{
    // One damaged file and its expected outcome. An employees value of 3 with loads false means
    // the table of written.txt survived; 1 or 2 with loads true means the damaged file was
    // accepted and replaced it.
    struct Case {
        const char* fixture;
        bool loads;
        QString message; // empty: none
        qint32 employees;
    };
    const Case cases[] = {
        {"empty.txt", false, AtLeastOneName, 3},
        {"header-only.txt", false, NoNames, 3},
        {"blank-before-first.txt", false, AtLeastOneName, 3},
        {"garbage.bin", false, AtLeastOneName, 3},
        {"flag-out-of-range.txt", false, NoExtraReturns, 3},
        // The message turns at 5 lines read, comment lines counted.
        {"error-on-line-4.txt", false, AtLeastOneName, 3},
        {"error-on-line-5.txt", false, NoExtraReturns, 3},
        {"impossible-date.txt", false, AtLeastOneName, 3},
        {"blank-after-last.txt", true, QString(), 1},
        {"truncated-line.txt", true, QString(), 2},
        {"wrong-field-count.txt", true, QString(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        // Loaded anew for each case, since a fixture that does load replaces the table and would
        // otherwise become the earlier table of the next case.
        loadNames(Fixture("written.txt"));
        const QDateTime loadedTime = table.NamesFileTime;
        // A load leaves CurrentEmployee at 0, so a 2 that is still there afterwards shows that the
        // failed load did not touch the selection.
        table.CurrentEmployee = 2;
        writeNames(Fixture(c.fixture));
        EXPECT_EQ(LoadNamesFile(program), c.loads);
        EXPECT_EQ(table.EmployeeCount, c.employees);
        // Accepted files end here. The checks below are about what a failed load must leave alone:
        // the rows, the remembered file time, the selection and the file itself.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(t.ui.nothingShown());
            continue;
        }
        const std::vector<Shown> shown = t.ui.takeShown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.message);
        EXPECT_EQ(shown[0].ticks, 180 * 4);
        EXPECT_EQ(lastNames(), (QStringList{"Harrow", "Abernathey", "Ng"}));
        EXPECT_EQ(table.NamesFileTime, loadedTime);
        EXPECT_EQ(table.CurrentEmployee, 2);
        EXPECT_EQ(names(), Fixture(c.fixture)) << "the loader never writes over a file it cannot read";
    }
}

TEST_F(LoadNamesFileTest, LinesThatEndEarlyKeepTheirDefaults)
{
    // The last line of this file breaks off inside a record. Fields before the break are taken
    // from the file, and the field it cuts through falls back to its default as a whole, without
    // keeping the part that was read.
    loadNames(Fixture("truncated-line.txt"));
    EXPECT_EQ(table[1].EmployeeFullName, QStringLiteral("Ng, Al"));
    EXPECT_EQ(table[1].EmployeeStatus, QStringLiteral("S"));
    EXPECT_EQ(table[1].EmployeeAttendance, QString(372, u'A')); // cut short: the default
    EXPECT_FALSE(table[1].EmployeeUpdateFlag);
    loadNames(Fixture("wrong-field-count.txt"));
    // Row 0 is the line with too few fields, and its wrist limits show the defaults of 1 and 10.
    // Row 1 is the line after it, checked to show that a short record does not upset the reading
    // of the next one.
    EXPECT_FLOAT_EQ(table[0].WristMin, 1.0f);
    EXPECT_FLOAT_EQ(table[0].WristMax, 10.0f);
    EXPECT_EQ(table[0].EmployeeStatus, QStringLiteral("E"));
    EXPECT_EQ(table[1].EmployeeAttendance, QString(372, u'S'));
}

// Guards against data loss: after a failed load the table and the disk hold different files, and a
// plain write would replace the user's file with the older rows.
TEST_F(LoadNamesFileTest, AFailedLoadIsNotWrittenOverByTheNextWrite)
{
    loadNames(Fixture("written.txt"));
    writeNames(Fixture("flag-out-of-range.txt"));
    EXPECT_FALSE(LoadNamesFile(program));
    EXPECT_EQ(
        t.ui.takeShownTexts(),
        QStringList({QStringLiteral(
            "Error reading Names.txt . Make sure there are no extra carrage returns at the end of the file, and that there are less than the maximim number of names.")}));
    // The table still holds the earlier file; the file on disk is not that one.
    EXPECT_FALSE(WriteNamesFile(program));
    // Two messages, in this order: the write notices that the file is not the one loaded and says
    // it will reread it, then the reread fails for the same reason as before. The write gives up
    // there.
    EXPECT_EQ(
        t.ui.takeShownTexts(),
        (QStringList{QStringLiteral("The names.txt file has been modified, so will reread it before rewriting it."),
                     NoExtraReturns}));
    EXPECT_EQ(names(), Fixture("flag-out-of-range.txt"));
    // The refusal comes before the rotation, so not even a backup is made.
    EXPECT_FALSE(t.fileExists(QStringLiteral("NameModRot1.txt")));
}

TEST_F(LoadNamesFileTest, AMissingFileIsTriedTwentyOneTimesAQuarterSecondApart)
{
    EXPECT_FALSE(LoadNamesFile(program));
    // 21 tries have 20 pauses between them: 20 * 250 = 5000 ms on the test clock, with no pause
    // after the last try.
    EXPECT_EQ(t.clock.elapsed(), 20 * 250);
    const std::vector<Shown> shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    const QString path = s.NamesFilePath;
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Error opening ") + path + QStringLiteral(".  Either add the ")
                                         + path
                                         + QStringLiteral(" file, or set the path to the correct Names.txt file "
                                                          "location in the directories window, or manually generate a "
                                                          "new file by entering names in the Setup User information "
                                                          "window. ")))
        << shown[0].text.toStdString();
    EXPECT_EQ(shown[0].ticks, 180 * 4);

    // With employees in the table the failure is silent.
    loadNames(Fixture("written.txt"));
    // The retries fail just as before, but a filled table is still usable, so the caller gets
    // false and the user is not interrupted.
    QFile::remove(t.path("NAMES.TXT"));
    EXPECT_FALSE(LoadNamesFile(program));
    EXPECT_TRUE(t.ui.nothingShown());
    EXPECT_EQ(table.EmployeeCount, 3);
}

TEST_F(LoadNamesFileTest, AFileThatAppearsDuringTheRetriesIsLoaded)
{
    // Runs while the loader is waiting between tries. The tries fall at 0, 250, 500, 750 and 1000
    // ms, so the file is found at 1000 or, if that try comes just before the file is written, at
    // 1250. Hence the upper bound below instead of an exact time.
    t.clock.schedule(1000, [this] { writeNames(Fixture("written.txt")); });
    EXPECT_TRUE(LoadNamesFile(program));
    EXPECT_EQ(table.EmployeeCount, 3);
    EXPECT_LE(t.clock.elapsed(), 1250);
}

// Follows one migration from start to end: load with plain values, hash on workers, take the
// hashes into the table at the poll, rewrite the file once, and then load again with nothing left
// to do.
TEST_F(LoadNamesFileTest, PlainPasswordsVerifyAtOnceAndAreHashedMeanwhileThenTheFileIsRewrittenOnce)
{
    loadNames(Fixture("plain-passwords.txt"));
    ASSERT_EQ(table.EmployeeCount, 3);
    // The table is usable before the hashes are in: the plain values verify as before.
    EXPECT_TRUE(program.passwordMigration.pending());
    EXPECT_TRUE(VerifyPassword(QStringLiteral("kiwi"), table[0].EmployeePassword));
    // The stored value is "Banana". Comparison respects case, both with the plain value here and
    // with its hash further down.
    EXPECT_FALSE(VerifyPassword(QStringLiteral("banana"), table[2].EmployeePassword));
    // The file is still as it was: it is rewritten only once the hashes have been taken into the
    // table.
    EXPECT_EQ(names(), Fixture("plain-passwords.txt"));

    finishPasswordMigration();
    EXPECT_FALSE(program.passwordMigration.pending());
    for (qint32 row : {0, 2})
        EXPECT_TRUE(IsHashedPassword(table[row].EmployeePassword)) << row;
    // Row 1 has no password. It has to stay empty, because a hash of nothing would turn "no
    // password" into a password.
    EXPECT_TRUE(table[1].EmployeePassword.isEmpty());
    EXPECT_TRUE(VerifyPassword(QStringLiteral("kiwi"), table[0].EmployeePassword));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("Banana"), table[2].EmployeePassword));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("banana"), table[2].EmployeePassword));
    EXPECT_TRUE(table[0].EmployeePassword.startsWith(QStringLiteral("$pbkdf2-sha256$10000$")));
    // The busy state was entered at least once during the work and has been left again. A missed
    // release would leave the interface busy.
    EXPECT_GT(t.ui.busyCalls(), 0);
    EXPECT_FALSE(t.ui.busy());

    const QByteArray rewritten = names();
    // Skips the header, which is as long as the whole of header-only.txt, so that only the
    // employee lines are searched for the plain words.
    const QByteArray employees = rewritten.mid(Fixture("header-only.txt").size());
    EXPECT_FALSE(employees.contains("kiwi"));
    EXPECT_FALSE(employees.contains("Banana"));
    EXPECT_TRUE(employees.contains(table[0].EmployeePassword.toUtf8()));
    // The rewrite goes through the ordinary rotation, so the file as loaded becomes NameModRot1. A
    // second write would have pushed it on to NameModRot2, which is why the absence of that file
    // below proves there was just one.
    EXPECT_EQ(t.readFile(QStringLiteral("NameModRot1.txt")), Fixture("plain-passwords.txt"));
    // The stamp is the rewritten file's, so it does not count as changed by another computer.
    EXPECT_FALSE(NamesFileChangedSinceLoad(program, QFileInfo(t.path("NAMES.TXT"))));

    // A later load has nothing to hash and writes nothing.
    const QString hashed = table[0].EmployeePassword;
    ASSERT_TRUE(LoadNamesFile(program));
    EXPECT_FALSE(program.passwordMigration.pending());
    t.clock.advance(1000);
    EXPECT_EQ(table[0].EmployeePassword, hashed);
    EXPECT_EQ(names(), rewritten);
    EXPECT_FALSE(t.fileExists(QStringLiteral("NameModRot2.txt")));
}

TEST_F(LoadNamesFileTest, AWriteWhileHashingTakesTheHashesFirstAndAPasswordChangedMeanwhileKeepsItsValue)
{
    loadNames(Fixture("plain-passwords.txt"));
    // The worker was given "Banana" for this row. Its result no longer belongs to the current
    // value and must be dropped, or the new password would be lost to the old one's hash.
    table.changeRow(2).EmployeePassword = QStringLiteral("Cherry");
    ASSERT_TRUE(WriteNamesFile(program));
    // The write does not wait for the poll: it completes the migration itself, so the file gets
    // hashes at the first write. "Cherry", which no worker was given, has to be hashed on the way
    // out as well.
    EXPECT_FALSE(program.passwordMigration.pending());
    EXPECT_TRUE(VerifyPassword(QStringLiteral("kiwi"), table[0].EmployeePassword));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("Cherry"), table[2].EmployeePassword));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("Banana"), table[2].EmployeePassword));
    const QByteArray written = names();
    for (const char* plain : {"kiwi", "Banana", "Cherry"})
        EXPECT_FALSE(written.mid(Fixture("header-only.txt").size()).contains(plain)) << plain;

    // Nothing is left for a poll to write a second time.
    t.clock.advance(1000);
    EXPECT_EQ(names(), written);
    EXPECT_FALSE(t.fileExists(QStringLiteral("NameModRot2.txt")));
}

TEST_F(LoadNamesFileTest, ATableLoadedWhileHashingKeepsItsOwnPasswords)
{
    loadNames(Fixture("plain-passwords.txt"));
    // The second load replaces the rows while hashes for the first ones are still outstanding.
    // They have to be abandoned, since row 0 is now another employee and a late result would give
    // that person a stranger's password.
    loadNames(Fixture("written.txt"));
    EXPECT_FALSE(program.passwordMigration.pending());
    t.clock.advance(1000);
    EXPECT_EQ(names(), Fixture("written.txt"));
    EXPECT_EQ(lastNames(), (QStringList{"Harrow", "Abernathey", "Ng"}));
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(LoadNamesFileTest, PlainPasswordsOfAReadOnlyFileAreHashedInTheTableOnly)
{
    writeNames(Fixture("plain-passwords.txt"));
    QFile::setPermissions(t.path("NAMES.TXT"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    ASSERT_TRUE(LoadNamesFile(program));
    finishPasswordMigration();
    // WriteNamesFile tells the user when the file is read only. The migration runs unasked in the
    // background, so it leaves the file alone and shows nothing.
    EXPECT_TRUE(t.ui.nothingShown());
    EXPECT_TRUE(IsHashedPassword(table[0].EmployeePassword));
    EXPECT_EQ(names(), Fixture("plain-passwords.txt"));
}

// Tests of the writing side. They start with no names file: loadWritten gives a file and a table
// that agree, while setEmployees fills the table with no file behind it, for the cases where the
// file is missing.
class WriteNamesFileTest : public NamesFileFixture {
protected:
    // The table of written.txt, as it would be loaded.
    void loadWritten() { loadNames(Fixture("written.txt")); }
};

TEST_F(WriteNamesFileTest, WritesTheGoldenFile)
{
    loadWritten();
    // An unchanged table must give back the loaded file byte for byte, so a change to any column
    // width, number format or header line shows up here.
    ASSERT_TRUE(WriteNamesFile(program));
    EXPECT_EQ(names(), Fixture("written.txt"));
    EXPECT_TRUE(t.ui.nothingShown());
    EXPECT_EQ(table.CurrentEmployee, 0);
    EXPECT_EQ(QDir(t.directoryPath()).entryList({QStringLiteral("NamesTemp*")}), QStringList());
}

TEST_F(WriteNamesFileTest, TheNewFileKeepsTheAccessOfTheOldOne)
{
    loadWritten();
    const QFileDevice::Permissions shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                            | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther;
    // A write makes a new file and puts it in the place of the old one. Without copying the
    // permissions, the new file would get this process's defaults and other users sharing it could
    // lose their access.
    ASSERT_TRUE(QFile::setPermissions(t.path("NAMES.TXT"), shared));
    ASSERT_TRUE(WriteNamesFile(program));
    // The "user" bits say what this process may do; the others are the file's own.
    const QFileDevice::Permissions user = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    EXPECT_EQ(QFileInfo(t.path("NAMES.TXT")).permissions() & ~user, shared);
}

TEST_F(WriteNamesFileTest, WritesUtf16WithByteOrderMarkWhenUnicodeOutputIsSet)
{
    loadWritten();
    s.UnicodeOutput = -1;
    ASSERT_TRUE(WriteNamesFile(program));
    // The expected bytes are the golden file decoded and encoded again, so the encoding and its
    // byte order mark may differ but the text may not. The load that follows checks that the
    // program can read its own output.
    EXPECT_EQ(names(), EncodeText(DecodeText(Fixture("written.txt")), TextEncoding::Unicode));
    ASSERT_TRUE(LoadNamesFile(program));
    EXPECT_EQ(table.EmployeeCount, 3);
}

TEST_F(WriteNamesFileTest, RefusalsLeaveTheFileAsItWas)
{
    // An empty table is never written.
    EXPECT_FALSE(WriteNamesFile(program));
    std::vector<Shown> shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              QStringLiteral("There are no names to write, please enter a user name in the setup user window"));
    EXPECT_EQ(shown[0].ticks, 5 * 4);
    EXPECT_FALSE(t.fileExists(QStringLiteral("NAMES.TXT")));

    // A names directory holding only a subdirectory and a hidden file.
    setEmployees({{"Smith", "John", "1-1", "1"}});
    // The directory exists, but it counts as not found because no visible file lies in it. The
    // subdirectory and the hidden file are there to show that neither makes up for that.
    s.NamesDirectory = t.path(QStringLiteral("shared/"));
    s.NamesFilePath = s.NamesDirectory + QStringLiteral("NAMES.TXT");
    QDir(t.directoryPath()).mkpath(QStringLiteral("shared/sub"));
    t.writeFile(QStringLiteral("shared/.hidden"), "x");
    EXPECT_FALSE(WriteNamesFile(program));
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{QStringLiteral("The names.txt file directory ") + s.NamesDirectory
                                                 + QStringLiteral(" can not be found.  Check the set directories "
                                                                  "window or the startup icon start location.")});
}

TEST_F(WriteNamesFileTest, AReadOnlyFileIsNeitherRotatedNorReplaced)
{
    loadWritten();
    QFile::setPermissions(t.path("NAMES.TXT"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    table.changeRow(0).EmployeeFirstName = QStringLiteral("Changed");
    EXPECT_FALSE(WriteNamesFile(program));
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{QStringLiteral("The names.txt file is read only, so can not be modified.")});
    EXPECT_EQ(names(), Fixture("written.txt"));
    // With NAMES.TXT as the only file, neither a backup nor a temporary file was made: the
    // read-only check comes before both.
    EXPECT_EQ(QDir(t.directoryPath()).entryList(QDir::Files), (QStringList{QStringLiteral("NAMES.TXT")}));
}

TEST_F(WriteNamesFileTest, AMissingFileIsCreatedOnlyAfterYes)
{
    setEmployees({{"Smith", "John", "1-1", "1"}});
    // Some visible file has to be in the directory, or the write would stop with the "directory
    // can not be found" message and never reach the question.
    t.writeFile(QStringLiteral("other.txt"), "x");
    const QString question = QStringLiteral("The names.txt file ") + s.NamesFilePath
                             + QStringLiteral(" could not be found, so will create a new one.  Is this OK?");
    // The answer is queued before the call, because the question is asked and answered inside
    // WriteNamesFile.
    t.ui.answerMessageBox(MessageResult::No);
    EXPECT_FALSE(WriteNamesFile(program));
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{question});
    EXPECT_FALSE(t.fileExists(QStringLiteral("NAMES.TXT")));

    t.ui.answerMessageBox(MessageResult::Yes);
    EXPECT_TRUE(WriteNamesFile(program));
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{question});
    EXPECT_TRUE(t.fileExists(QStringLiteral("NAMES.TXT")));
    // There was no old file, so there is nothing to rotate.
    EXPECT_FALSE(t.fileExists(QStringLiteral("NameModRot1.txt")));
}

TEST_F(WriteNamesFileTest, EachWriteRotatesTheFiveModificationBackups)
{
    loadWritten();
    // before[0] is the file ahead of write 1, so backup k after seven writes is before[7 - k]. For
    // k = 2 that is before[5], the file ahead of write 6. The files ahead of writes 1 and 2 have
    // dropped off the end.
    QList<QByteArray> before;
    for (int write = 1; write <= 7; ++write) {
        before.append(names());
        table.changeRow(0).EmployeeFirstName = QStringLiteral("Write%1").arg(write);
        ASSERT_TRUE(WriteNamesFile(program));
        ASSERT_TRUE(LoadNamesFile(program));
    }
    // NameModRot1 holds the file as it was before the last write, NameModRot5 before the third.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(t.readFile(QStringLiteral("NameModRot%1.txt").arg(k)), before[7 - k]) << k;
    EXPECT_FALSE(t.fileExists(QStringLiteral("NameModRot6.txt")));
    EXPECT_TRUE(names().contains("Harrow, Write7,"));
}

TEST_F(WriteNamesFileTest, TheCommandedRotationKeepsSevenBackupsFoundWithoutRegardToCase)
{
    loadWritten();
    for (int k = 1; k <= 7; ++k)
        t.writeFile(QStringLiteral("namebakrot%1.TXT").arg(k), QByteArray::number(k));
    // Each backup moves up by one and the current names file is copied to number 1. The file
    // holding "1" becomes number 2, "6" becomes number 7, and the old "7" is gone.
    RotateNameBakBackups(program);
    const auto backup = [this](int k) {
        // Looked up without regard to case, since the test does not fix which spelling a moved
        // backup ends up with. A file that is missing or does not open gives empty bytes, which
        // match none of the expected contents.
        QFile file(FindFileCaseBlind(t.directoryPath(), QStringLiteral("NameBakRot%1.txt").arg(k)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_EQ(backup(1), Fixture("written.txt"));
    for (int k = 2; k <= 7; ++k)
        EXPECT_EQ(backup(k), QByteArray::number(k - 1)) << k;
    // QDir matches name filters without regard to case by default, so both spellings are counted.
    // A backup left in its old spelling beside a new one would bring the count above 7.
    EXPECT_EQ(QDir(t.directoryPath()).entryList({QStringLiteral("*rot*")}, QDir::Files).size(), 7);
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(WriteNamesFileTest, ARotationThatKeepsFailingGivesUpAfterSixteenRetries)
{
    loadWritten();
    // A directory in the place of the oldest backup cannot be deleted as a file.
    QDir(t.directoryPath()).mkpath(QStringLiteral("NameModRot5.txt/inside"));
    table.changeRow(0).EmployeeFirstName = QStringLiteral("Changed");
    // A failed backup does not stop the write. The user is told once and the change still reaches
    // the file, as the last check shows.
    EXPECT_TRUE(WriteNamesFile(program));
    const std::vector<Shown> shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(
        shown[0].text.startsWith(QStringLiteral("Could not back up ") + s.NamesFilePath + QStringLiteral(" because ")));
    // 16 pauses of 1000 ms each, so the write holds its caller up for 16 seconds before it goes on
    // without the backup.
    EXPECT_EQ(t.clock.elapsed(), 16 * 1000);
    EXPECT_TRUE(names().contains("Harrow, Changed,"));
}

TEST_F(WriteNamesFileTest, AFileChangedByAnotherComputerIsReloadedAndTheWriteReportsFailure)
{
    loadWritten();
    table.changeRow(0).EmployeeFirstName = QStringLiteral("Mine");
    // The other computer's file has the same time to the millisecond; only its size differs.
    const QDateTime loadedTime = QFileInfo(t.path("NAMES.TXT")).lastModified();
    writeNames(Fixture("wrong-field-count.txt"));
    {
        // Writing the fixture gave the file a new time, so the old one is put back. The block
        // closes the file before its time is read again and before the write looks at it.
        QFile file(t.path("NAMES.TXT"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(loadedTime, QFileDevice::FileModificationTime));
    }
    // Makes sure the setup worked: if the times differed, the test would pass on the time alone
    // and prove nothing about the size.
    ASSERT_EQ(QFileInfo(t.path("NAMES.TXT")).lastModified(), loadedTime);

    EXPECT_FALSE(WriteNamesFile(program));
    EXPECT_EQ(
        t.ui.takeShownTexts(),
        QStringList{QStringLiteral("The names.txt file has been modified, so will reread it before rewriting it.")});
    EXPECT_EQ(names(), Fixture("wrong-field-count.txt"));
    // The reread replaced the whole table, so the unsaved first name "Mine" is gone. The false
    // result is the caller's sign that its change has to be made again.
    EXPECT_EQ(lastNames(), (QStringList{"Short", "Ng"}));
    EXPECT_FALSE(t.fileExists(QStringLiteral("NameModRot1.txt")));
    // The table now mirrors the file, so the next write goes through.
    EXPECT_TRUE(WriteNamesFile(program));
}

TEST_F(WriteNamesFileTest, ATemporaryFileOfTheSameNameIsNeverReplaced)
{
    loadWritten();
    // Takes all the names from NamesTemp0.txt to NamesTemp9999.txt, so whatever number the writer
    // tries is in use. The files are new, so the clearing of old leftovers before a write spares
    // them, and the write has to fail instead of using one.
    for (int n = 0; n < 10000; ++n)
        t.writeFile(QStringLiteral("NamesTemp%1.txt").arg(n), "another writer's");
    table.changeRow(0).EmployeeFirstName = QStringLiteral("Changed");
    EXPECT_FALSE(WriteNamesFile(program));
    const QStringList shown = t.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Error opening Names.txt for writing. "))) << shown[0].toStdString();
    EXPECT_EQ(names(), Fixture("written.txt"));
    EXPECT_EQ(t.readFile(QStringLiteral("NamesTemp1234.txt")), QByteArray("another writer's"));
}

TEST_F(WriteNamesFileTest, AWriteThatBreaksOffLeavesTheOldFileWhole)
{
    loadWritten();
    // The attendance strings alone come to 40 * 372 = 14880 characters, well over the limit of
    // 8000 bytes set below, so the write breaks off partway. The backup copy of the three-employee
    // file stays under it.
    table.EmployeeCount = 40;
    for (qint32 row = 3; row < 40; ++row) {
        // A copy: making the row can move the rows the source is read from.
        const EmployeeRecord source = table[row % 3];
        table.changeRow(row) = source;
    }
    const int result = RunWithFileSizeLimit(8000, [&] {
        if (WriteNamesFile(program))
            return 1;
        const QStringList shown = t.ui.takeShownTexts();
        return shown.size() == 1 && shown[0].startsWith(QStringLiteral("Error writing to Names.txt. ")) ? 0 : 2;
    });
    EXPECT_EQ(result, 0) << "1: the write said it succeeded, 2: not the one failure message";
    EXPECT_EQ(names(), Fixture("written.txt"));
    // The backup is made before the new file is written, so it exists even though the write
    // failed. Only the names file itself has to be unchanged.
    EXPECT_EQ(t.readFile(QStringLiteral("NameModRot1.txt")), Fixture("written.txt"));
    EXPECT_EQ(QDir(t.directoryPath()).entryList({QStringLiteral("NamesTemp*")}), QStringList())
        << "the failed write removes its temporary file";
}

TEST_F(WriteNamesFileTest, AChangeThatCouldNotBeWrittenIsFoundByTheLookupsAtOnce)
{
    loadWritten();
    EmployeeIndex& lookups = program.employeeIndex;
    const QString oldBadge = table[1].EmployeeBadge;
    // Asks for the badge before the change, so that a lookup that keeps its answers has the old
    // one by now and must notice that the row changed.
    ASSERT_EQ(lookups.firstWithBadge(oldBadge), 1);
    const QString newBadge(40, u'7'); // longer than its column, so the file grows
    const QByteArray before = names();
    // The backup copy fits under the limit; the grown file does not.
    const int result = RunWithFileSizeLimit(before.size(), [&] {
        // Gives back the row even though the save failed: the change stays in the table, and a
        // single message tells the user that it did not reach the disk.
        const qint32 row = ChangeAndSaveNamesFile(program, [&] {
            table.changeRow(1).EmployeeBadge = newBadge;
            return qint32(1);
        });
        const QStringList shown = t.ui.takeShownTexts();
        if (row != 1 || shown.size() != 1 || !shown[0].startsWith(QStringLiteral("Error writing to Names.txt. ")))
            return 1;
        if (lookups.firstWithBadge(newBadge) != 1)
            return 2;
        // Finding the new badge is not enough: the old one has to be gone too, or it would still
        // lead to this employee.
        return lookups.firstWithBadge(oldBadge) == -1 ? 0 : 3;
    });
    EXPECT_EQ(result, 0) << "1: not a failed write kept in memory, 2: the new badge not found, 3: the old one still found";
    EXPECT_EQ(names(), before);
}

// The file's modification time an hour ago (and a little more), as a file left by
// a killed writer has.
void MakeOld(const QString& path, int moreSeconds = 0)
{
    // Opened for reading and writing so that the content is kept, because setFileTime needs an
    // open file. A failed ASSERT in here leaves only this helper; the calling test goes on.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600 - moreSeconds), QFileDevice::FileModificationTime));
}

TEST_F(WriteNamesFileTest, LeftoversOfKilledWritersGoBeforeTheNextWriteAndAtStartUp)
{
    loadWritten();
    // One leftover for each kind of name the write clears: its own numbered temporary file,
    // half-made copies of a backup and of the names file with a random ending, and a .tmp copy.
    // All are made an hour old, since age decides as well as name.
    const QStringList left{"NamesTemp123.txt", "NameModRot1.txt.tolvane-Ab12Cd", "NAMES.TXT.tolvane-x9Y8z7",
                           "Namebak1.txt.tolvane-m5N6b7", "copy.q1W2e3.tmp"};
    for (const QString& name : left) {
        t.writeFile(name, QByteArray(1000, 'x'));
        MakeOld(t.path(name));
    }
    // Another computer writing now: its file is young. A copy made by hand is no leftover.
    t.writeFile(QStringLiteral("NamesTemp77.txt"), "being written");
    for (const QString& name : {QStringLiteral("NamesTemp.txt"), QStringLiteral("NAMES.TXT.backup")}) {
        t.writeFile(name, "not a name of ours");
        MakeOld(t.path(name));
    }
    ASSERT_TRUE(WriteNamesFile(program));
    for (const QString& name : left)
        EXPECT_FALSE(t.fileExists(name)) << name.toStdString();
    // The first is spared because it is young. The other two are old enough to go, but their names
    // do not fit the patterns.
    for (const char* name : {"NamesTemp77.txt", "NamesTemp.txt", "NAMES.TXT.backup"})
        EXPECT_TRUE(t.fileExists(QLatin1String(name))) << name;

    // At start-up, the leftover of every writer in the directory it writes to.
    QDir(t.directoryPath()).mkpath(QStringLiteral("logs"));
    QDir(t.directoryPath()).mkpath(QStringLiteral("reports"));
    QDir(t.directoryPath()).mkpath(QStringLiteral("comma"));
    // Settings, log and reports are spread over several directories, so start-up has to work out
    // each place from its own path instead of clearing the names directory alone.
    s.SettingsFilePath = t.path(QStringLiteral("TOLVANE.INI"));
    s.LogFilePath = t.path(QStringLiteral("logs/LOG.TXT"));
    s.AutoGenFile = t.path(QStringLiteral("GENREPORTS.TXT"));
    s.IndivTxtPath = s.ReportTxtPath = t.path(QStringLiteral("reports/REPORT.TXT"));
    s.IndivCsvPath = s.ReportCsvPath = t.path(QStringLiteral("comma/REPORT.CSV"));
    // Some leftovers lie apart from the configured file: the log is in logs/, but its sort and
    // backup copies are beside the names file. The report leftovers are called INDIV although the
    // paths say REPORT, so they are not found by the configured name alone.
    const QStringList atStartUp{
        "NamesTemp9999.txt",                // the names file
        "TOLVANE.INI.tolvane-k3J4h5",       // the settings
        "logs/LogTemp.txt",                 // the log trim
        "logs/LOG.TXT.tolvane-r7T8y9",      // the log repair
        "log.txt.tolvane-u1I2o3",           // the log sort
        "logbak1.txt.tolvane-p4A5s6",       // its backup
        "log1.txt.tolvane-d7F8g9",          // its copy of the log before the merge
        "reports/INDIV.TXT.tolvane-h1J2k3", // a report
        "comma/INDIV.CSV.tolvane-l4Z5x6",
        "Namebak1.txt.tolvane-c7V8b9",   // the names merge
        "GENREPORTS.TXT.tolvane-n1M2q3", // the schedule
    };
    for (const QString& name : atStartUp) {
        t.writeFile(name, "x");
        MakeOld(t.path(name));
    }
    RemoveAllStaleTemporaryFiles(program);
    for (const QString& name : atStartUp)
        EXPECT_FALSE(t.fileExists(name)) << name.toStdString();
    for (const char* name : {"NamesTemp77.txt", "NAMES.TXT.backup"})
        EXPECT_TRUE(t.fileExists(QLatin1String(name))) << name;
}

// Low limits are written with three decimals and high ones with two. A low limit of 0.0004 would
// become 0.000 and be read as zero, which means "use the tester's limit". The smallest value the
// field can show is kept instead: 0.001 or 0.01.
TEST_F(WriteNamesFileTest, AnOwnLimitTooSmallForItsFieldIsKeptAsTheSmallestTheFieldShows)
{
    loadWritten();
    struct Case {
        const char* name;
        // A pointer to the field, so that one loop can cover all four limits.
        float EmployeeRecord::*limit;
        float set;
        float readBack;
    };
    const Case cases[] = {
        {"wrist low below a thousandth", &EmployeeRecord::WristMin, 0.0004f, 0.001f},
        {"foot low below a thousandth", &EmployeeRecord::FootMin, 0.0001f, 0.001f},
        {"wrist high below a hundredth", &EmployeeRecord::WristMax, 0.004f, 0.01f},
        {"foot high below a hundredth", &EmployeeRecord::FootMax, 0.002f, 0.01f},
        {"a limit that rounds up is written rounded", &EmployeeRecord::WristMin, 0.0006f, 0.001f},
        {"a limit that shows stays", &EmployeeRecord::FootMin, 0.25f, 0.25f},
        {"zero stays the tester's limit", &EmployeeRecord::FootMax, 0.0f, 0.0f},
        {"negative stays the tester's limit", &EmployeeRecord::WristMax, -1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        // The dot binds tighter than .*, so c.limit is taken first and then applied to the row.
        // Values set by earlier cases stay in row 0 from one case to the next.
        table.changeRow(0).*c.limit = c.set;
        ASSERT_TRUE(WriteNamesFile(program)) << c.name;
        ASSERT_TRUE(LoadNamesFile(program)) << c.name;
        EXPECT_FLOAT_EQ(table[0].*c.limit, c.readBack) << c.name;
    }
    EXPECT_TRUE(t.ui.nothingShown());
    // A file that holds one already (written by hand) is read the same way.
    QByteArray bytes = names();
    // The last case to set WristMin was 0.0006, which was written as 0.001, so this finds that
    // field. The other limits of row 0 have meanwhile been set to 0.25, 0 and -1.
    const qsizetype at = bytes.indexOf("0.001");
    ASSERT_GE(at, 0);
    // Replaces the 5 characters of the number with 6, so the line grows by one. The loader has to
    // apply the smallest value itself, as this number did not pass through the writer.
    writeNames(bytes.replace(at, 5, "0.0002"));
    ASSERT_TRUE(LoadNamesFile(program));
    EXPECT_FLOAT_EQ(table[0].WristMin, 0.001f);
}

TEST_F(WriteNamesFileTest, AChangeLostToAnotherComputerIsMadeAgainAndOnlyASecondLossIsTold)
{
    loadWritten();
    // Copies, not references: the reread replaces the table's rows while these values are still
    // needed to find the employee again.
    const QString id = table[1].EmployeeId;
    const QString badge = table[1].EmployeeBadge;
    int changes = 0;
    int rewritesElsewhere = 1;
    const auto change = [&] {
        // Counted first, because the count also sets the file's age: the first rewrite is dated
        // 3660 seconds back, the second 3720. With equal ages the second could look like the file
        // just reread and go unnoticed.
        ++changes;
        // Another computer rewrites the file while this one makes its change.
        if (rewritesElsewhere-- > 0)
            MakeOld(t.path(QStringLiteral("NAMES.TXT")), 60 * changes);
        // The row is looked up on each call, since the other computer's file may hold the
        // employees in another order. A row number kept from the first attempt could change the
        // wrong person.
        const qint32 row = FindEmployeeAgain(table, id, badge);
        table.changeRow(row).EmployeeFirstName = QStringLiteral("Changed") + QString::number(changes);
        return row;
    };
    const QString reread =
        QStringLiteral("The names.txt file has been modified, so will reread it before rewriting it.");

    qint32 row = ChangeAndSaveNamesFile(program, change);
    // The first attempt was lost to the reread and the second went through, so the saved name is
    // "Changed2". The user sees only the notice about rereading.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{reread});
    ASSERT_GE(row, 0);
    EXPECT_EQ(table[row].EmployeeFirstName, QStringLiteral("Changed2"));
    EXPECT_TRUE(names().contains("Changed2"));

    changes = 0;
    // Now both attempts meet a changed file. There is no third one: the change function runs
    // twice, and after the second notice the user is told that the change was not saved.
    rewritesElsewhere = 2;
    const QByteArray before = names();
    row = ChangeAndSaveNamesFile(program, change);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{reread, reread, ChangeNotSavedText}));
    EXPECT_EQ(names(), before);
}

TEST_F(WriteNamesFileTest, APasswordSetInTheClearIsWrittenHashed)
{
    loadWritten();
    table.changeRow(0).EmployeePassword = QStringLiteral("plum");
    ASSERT_TRUE(WriteNamesFile(program));
    EXPECT_FALSE(names().contains("plum"));
    // The hash also replaces the plain value in the table, so memory and file agree and the next
    // write has nothing left to hash.
    EXPECT_TRUE(names().contains(table[0].EmployeePassword.toUtf8()));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("plum"), table[0].EmployeePassword));
}

TEST_F(WriteNamesFileTest, DeletingAnEmployeeWritesAndReloadsTheRest)
{
    loadWritten();
    // Removing row 0 moves the others up: Abernathey goes from row 1 to 0 and Ng from 2 to 1. The
    // flags have to move with their employees, which the differing values below make visible.
    DeleteEmployee(program, 0);
    EXPECT_EQ(lastNames(), (QStringList{"Abernathey", "Ng"}));
    EXPECT_TRUE(table[0].EmployeeUpdateFlag); // each later employee keeps its own flag
    EXPECT_FALSE(table[1].EmployeeUpdateFlag);
    EXPECT_FALSE(names().contains("Harrow, Tove,  "));
    EXPECT_EQ(table.CurrentEmployee, 0);
}

} // namespace
