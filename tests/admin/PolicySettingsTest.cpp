/*
 * Checks the load and store functions that turn settings into the texts and choices of the
 * directory, unknown ID and certification windows and back. A test usually loads a configuration,
 * edits that copy, stores it, and then compares the settings and the notices shown. Stored flags
 * use -1 for on and 0 for off. A comma in a text is replaced by a blank and reported, except in a
 * password, where the change is refused. Taking the shown texts empties them, so later checks in a
 * test see new notices only.
 */
#include "admin/PolicySettings.h"

#include "platform/PasswordHash.h"
#include "settings/SettingsFile.h"
#include "support/TestProgram.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class PolicySettingsTest : public testing::Test {
protected:
    TestProgram t;
    // Refers to the program's own settings, so a store is visible here at once. It must stay
    // declared after t, since members are initialised in declaration order and this one reaches
    // into t.
    Settings& s = t.program.settings;

    PolicySettingsTest() { ReadSettingsFileQuietly(); }

    void ReadSettingsFileQuietly()
    {
        // A settings file with unaltered values is written first if there is none, so that the
        // read has a file to work on.
        if (!t.fileExists(QStringLiteral("TOLVANE.INI")))
            t.writeSettings([](Settings&) {});
        ReadSettingsFile(t.program);
    }
};

TEST_F(PolicySettingsTest, ATypedDirectoryIsTrimmedAndEndsInASeparator)
{
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Outer blanks are removed first, and a single slash or backslash then counts as empty: " / "
    // becomes "/" and then "". Other text gets a backslash unless it already ends in either
    // separator, so "/srv/esd" gains one while "/srv/esd/" and "//" stay as they are.
    for (const Case c :
         std::initializer_list<Case>{Case{"", ""}, Case{"   ", ""}, Case{"\\", ""}, Case{"/", ""}, Case{" / ", ""},
                                     Case{"/srv/esd", "/srv/esd\\"}, Case{"/srv/esd/", "/srv/esd/"},
                                     Case{"  S:\\ESD\\ ", "S:\\ESD\\"}, Case{"//", "//"}})
        EXPECT_EQ(StoredDirectory(QString::fromLatin1(c.typed)), QString::fromLatin1(c.stored)) << c.typed;
}

TEST_F(PolicySettingsTest, TheProgramDirectoryShowsEmptyAndAnEmptyDirectoryComesBackAsIt)
{
    DirectoryConfiguration v = LoadDirectoryConfiguration(s);
    EXPECT_TRUE(v.names.isEmpty() && v.log.isEmpty() && v.reportTxt.isEmpty() && v.reportCsv.isEmpty());
    // This trims down to a lone separator and so to an empty text, which the store turns into the
    // program directory. Loading reverses that and shows the program directory as empty again.
    v.names = QStringLiteral(" / ");
    StoreDirectoryConfiguration(t.program, v);
    EXPECT_EQ(s.NamesDirectory, t.directoryPath());
    EXPECT_TRUE(t.readFile(QStringLiteral("TOLVANE.INI"))
                    .contains(", Directory to read the Names.txt file - or leave blank for local directory"));
    EXPECT_TRUE(LoadDirectoryConfiguration(s).names.isEmpty());
    // The program directory holds no NAMES.TXT here: the load says so, and why, in the system's words.
    const QStringList shown = t.ui.takeShownTexts();
    // Storing directories also loads the employees from the new place, which is why a notice
    // appears although only settings were edited.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(
        QStringLiteral("Error opening %1.  Either add the %1 file, or set the path to the correct Names.txt file "
                       "location in the directories window, or manually generate a new file by entering names in "
                       "the Setup User information window. ")
            .arg(t.path(QStringLiteral("NAMES.TXT")))))
        << shown[0].toStdString();
}

TEST_F(PolicySettingsTest, NewDirectoriesTakeEffectAtOnceAndTheEmployeesComeFromThere)
{
    ASSERT_TRUE(QDir(t.directoryPath()).mkpath(QStringLiteral("shared")));
    t.writeFile(QStringLiteral("shared/NAMES.TXT"), ReadTestData(QStringLiteral("admin/NAMES.TXT")));
    DirectoryConfiguration v = LoadDirectoryConfiguration(s);
    v.names = t.path(QStringLiteral("shared"));
    // The comma becomes a blank and the blank after it stays, hence the two blanks in "logs  old".
    // The separator and the file name LOG.TXT are then added to form the stored log path.
    v.log = t.path(QStringLiteral("logs, old"));
    v.lockLog = true;
    StoreDirectoryConfiguration(t.program, v);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Sorry, commas are not allowed in the log directory."});
    EXPECT_EQ(s.NamesDirectory, t.path(QStringLiteral("shared\\")));
    EXPECT_EQ(s.LogFilePath, t.path(QStringLiteral("logs  old\\LOG.TXT")));
    EXPECT_EQ(s.LockLogFile, -1);
    // The count comes from the names file in the shared directory, so the employees were read
    // during the store, without a separate load by the test.
    EXPECT_EQ(t.program.employees.EmployeeCount, 3);
    EXPECT_EQ(LoadDirectoryConfiguration(s).names, t.path(QStringLiteral("shared\\")));
}

// The four choices are kept as bits in one number: 1 for adding, 2 for asking the name, 4 for
// changing the name and 8 for changing the badge. Any of the last three turns on the first as
// well, with a notice. Asking alone gives 2 + 1 = 3, both changes give 4 + 8 + 1 = 13, and all
// four give 15 without a notice because the first was already chosen.
TEST_F(PolicySettingsTest, TheOtherUnrecognisedIdChoicesNeedTheFirst)
{
    struct Case {
        bool add, ask, rename, rebadge;
        qint16 stored;
        bool notice;
    };
    for (const Case c : std::initializer_list<Case>{
             Case{false, false, false, false, 0, false}, Case{true, false, false, false, 1, false},
             Case{false, true, false, false, 3, true}, Case{false, false, true, true, 13, true},
             Case{true, true, true, true, 15, false}}) {
        UnknownIdConfiguration v = LoadUnknownIdConfiguration(t.program);
        // The message as it was opened is handed back to the store, which compares it with the
        // edited one to tell whether the user changed it.
        const QString shown = v.message;
        v.addUnrecognised = c.add;
        v.askName = c.ask;
        v.allowNameChange = c.rename;
        v.allowBadgeChange = c.rebadge;
        StoreUnknownIdConfiguration(t.program, v, shown);
        EXPECT_EQ(s.UnknownIdFlags, c.stored);
        EXPECT_EQ(t.ui.takeShownTexts(),
                  c.notice ? QStringList{" You must have AllowUnrecognizedIDs checked if any others are checked."}
                           : QStringList{});
        const UnknownIdConfiguration loaded = LoadUnknownIdConfiguration(t.program);
        // Compared with the stored bit and not with the choice made, since the store may have
        // turned this one on by itself.
        EXPECT_EQ(loaded.addUnrecognised, (c.stored & 1) != 0);
        EXPECT_EQ(loaded.askName, c.ask);
        EXPECT_EQ(loaded.allowNameChange, c.rename);
        EXPECT_EQ(loaded.allowBadgeChange, c.rebadge);
    }
}

TEST_F(PolicySettingsTest, AnUntouchedMessageKeepsFollowingTheLanguage)
{
    UnknownIdConfiguration v = LoadUnknownIdConfiguration(t.program);
    EXPECT_EQ(v.message, QStringLiteral("Sorry your ID was not found.  Please contact your supervisor."));
    // The message equals the one shown, so the setting stays empty and the text is supplied by the
    // program at each load. Storing the shown text would fix it in one language.
    StoreUnknownIdConfiguration(t.program, v, v.message);
    EXPECT_TRUE(s.IdNotFoundMessage.isEmpty());

    const QString shown = v.message;
    v.message = QStringLiteral("Unknown badge, see the office");
    // Now the message differs from the one shown and is stored as the user's own, with its comma
    // replaced; later loads return that text.
    StoreUnknownIdConfiguration(t.program, v, shown);
    EXPECT_EQ(s.IdNotFoundMessage, QStringLiteral("Unknown badge  see the office"));
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Sorry, commas are not allowed in the unknown id message."});
    EXPECT_EQ(LoadUnknownIdConfiguration(t.program).message, s.IdNotFoundMessage);
}

// A limit of -1 means that the tester's own setting applies, shown as "DipSw". Text that is not
// entirely a number, such as "5 megs", gives -1, and so does 1e40, which is too large for a float.
// Zero is stored as 0 but also opens as "DipSw".
TEST_F(PolicySettingsTest, DefaultLimitsAreNumbersOrTheTestersOwn)
{
    struct Case {
        const char* typed;
        float stored;
        const char* shown;
    };
    for (const Case c : std::initializer_list<Case>{
             Case{"DipSw", -1, "DipSw"}, Case{"0.75", 0.75f, "0.75"}, Case{" 12.5 ", 12.5f, "12.5"},
             Case{"0", 0, "DipSw"}, Case{"5 megs", -1, "DipSw"}, Case{"", -1, "DipSw"}, Case{"1e40", -1, "DipSw"}}) {
        UnknownIdConfiguration v = LoadUnknownIdConfiguration(t.program);
        v.limits.wristLo = v.limits.footLo = v.limits.wristHi = v.limits.footHi = QString::fromLatin1(c.typed);
        StoreUnknownIdConfiguration(t.program, v, v.message);
        // The same text was put in all four limits, so they must agree. Exact comparison works
        // because 0.75 and 12.5 have exact float values.
        for (const float limit : {s.DefaultWristMin, s.DefaultFootMin, s.DefaultWristMax, s.DefaultFootMax})
            EXPECT_EQ(limit, c.stored) << c.typed;
        EXPECT_EQ(LoadUnknownIdConfiguration(t.program).limits.wristHi, QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST_F(PolicySettingsTest, TheWorkGroupPrefixAndRequiredStrapsAreStored)
{
    UnknownIdConfiguration v = LoadUnknownIdConfiguration(t.program);
    v.workGroup = QStringLiteral("Q,A");
    v.limits.wristRequired = false;
    v.limits.footRequired = true;
    StoreUnknownIdConfiguration(t.program, v, v.message);
    EXPECT_EQ(s.DefaultWorkGroup, QStringLiteral("Q A"));
    // The required straps are yes or no values held as numbers: 0 for not required and -1 for
    // required.
    EXPECT_EQ(s.DefaultWristRequired, 0);
    EXPECT_EQ(s.DefaultFootRequired, -1);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Sorry, commas are not allowed in the work group prefix."});
}

TEST_F(PolicySettingsTest, TheExpiredAccessChoiceOpensAsStored)
{
    // Only 1 and 2 select a restriction; values outside the range, here 3 and -1, open like 0.
    for (const auto& [stored, shown] : {std::pair{0, ExpiredAccess::Always}, std::pair{1, ExpiredAccess::Never},
                                        std::pair{2, ExpiredAccess::WithPassword}, std::pair{3, ExpiredAccess::Always},
                                        std::pair{-1, ExpiredAccess::Always}}) {
        s.CertExpiredAccess = qint16(stored);
        EXPECT_EQ(LoadCertificationConfiguration(s).access, shown) << stored;
    }
}

TEST_F(PolicySettingsTest, ATypedExpiredCertificatePasswordIsHeldHashedAndAnUntouchedOneStays)
{
    CertificationConfiguration v = LoadCertificationConfiguration(s);
    v.access = ExpiredAccess::WithPassword;
    v.password = QStringLiteral("kiwi");
    StoreCertificationConfiguration(t.program, v);
    EXPECT_EQ(s.CertExpiredAccess, 2);
    EXPECT_TRUE(IsHashedPassword(s.CertExpiredPassword));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("kiwi"), s.CertExpiredPassword));
    const QString hash = s.CertExpiredPassword;

    // Stores a configuration just as it was loaded. The whole hash is compared, so the test would
    // notice if the store hashed the window's content again.
    StoreCertificationConfiguration(t.program, LoadCertificationConfiguration(s));
    EXPECT_EQ(s.CertExpiredPassword, hash);

    // A blank in place of the comma would leave a password the user never typed, so the old hash
    // is kept and the notice says so.
    v.password = QStringLiteral("ki,wi");
    StoreCertificationConfiguration(t.program, v);
    EXPECT_EQ(s.CertExpiredPassword, hash);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Sorry, commas are not allowed in the expired certificate "
                                                 "password.  The password was not changed."});
    // Clearing the field removes the password, which differs from leaving the loaded value alone.
    v.password.clear();
    StoreCertificationConfiguration(t.program, v);
    EXPECT_TRUE(s.CertExpiredPassword.isEmpty());
}

TEST_F(PolicySettingsTest, DayCountsAndMonthsAreNumbersAndAnythingElseIsRefused)
{
    s.CertWarningDays = 30;
    s.CertWarningInterval = 7;
    CertificationConfiguration v = LoadCertificationConfiguration(s);
    EXPECT_EQ(v.warningDays, QStringLiteral("30"));
    v.warningDays = QStringLiteral("-1");
    v.warningInterval = QStringLiteral("0");
    v.retrainingMonths = QStringLiteral("100");
    StoreCertificationConfiguration(t.program, v);
    EXPECT_EQ(s.CertWarningDays, -1);
    EXPECT_EQ(s.CertWarningInterval, 0);
    EXPECT_EQ(s.TrainingIntervalMonths, 100);
    // The store accepted 100 months, but after a round trip through the settings file the value is
    // 60. The limit is applied on the way through the file, not by the store.
    WriteSettingsFile(t.program);
    ReadSettingsFile(t.program);
    EXPECT_EQ(s.TrainingIntervalMonths, 60);

    // Each field fails by itself: two are not numbers and 40000 exceeds the 16-bit maximum of
    // 32767. Every refused field keeps its former setting and adds its own notice, in the order of
    // the fields.
    v.warningDays = QStringLiteral("a month");
    v.warningInterval = QStringLiteral("40000");
    v.retrainingMonths = QStringLiteral("yearly");
    StoreCertificationConfiguration(t.program, v);
    EXPECT_EQ(s.CertWarningDays, -1);
    EXPECT_EQ(s.CertWarningInterval, 0);
    EXPECT_EQ(s.TrainingIntervalMonths, 60);
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{"The warning days must be a whole number from -32768 to 32767.",
                                                  "The warning interval must be a whole number from -32768 to 32767.",
                                                  "The retraining interval must be a number of months."}));
}

TEST_F(PolicySettingsTest, ACommaInTheTrainingDatabasePathBecomesABlank)
{
    CertificationConfiguration v = LoadCertificationConfiguration(s);
    v.trainingDbPath = QStringLiteral("/srv/records,2026.mdb");
    StoreCertificationConfiguration(t.program, v);
    // Only the comma changes. This is the path of a file, so no separator is added at the end as
    // it is for directories.
    EXPECT_EQ(s.TrainingDbPath, QStringLiteral("/srv/records 2026.mdb"));
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Sorry, commas are not allowed in the training data base path."});
}

} // namespace
