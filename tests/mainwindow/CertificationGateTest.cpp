/*
 * Checks whether an employee may start a test, judged by the expiration date of the certification.
 * Each test sets the access mode or the warning settings, moves the date of row 1 relative to the
 * test clock, and calls CheckCertificationExpiry, which works on table.CurrentEmployee. The result
 * is compared with the windows shown, the countdown in the table and, where it is saved, the
 * countdown in NAMES.TXT. The current row must still point to the same person afterwards, even
 * when saving makes the program reread the file.
 */
#include "mainwindow/CertificationGate.h"

#include "IdentificationFixture.h"
#include "platform/PasswordHash.h"

namespace {

using Shown = ScriptedUserInterface::Shown;

// Access mode 1 shows this text and refuses, while mode 2 shows the next one and asks for a
// password.
const QString expiredText =
    QStringLiteral("Sorry, your training certification has expired.  Please see your supervisor.");
const QString passwordText =
    QStringLiteral("Sorry, your training certification has expired.  Please see your supervisor for a password.");

QString WarningText(int days)
{
    return QStringLiteral("Your training certification will expire in  ") + QString::number(days)
           + QStringLiteral(" days.  Please see your supervisor for recertification.");
}

class CertificationGateTest : public IdentificationFixture {
protected:
    CertificationGateTest()
    {
        addEmployee("Berg", "Anna", "100-1001", "5001");
        addEmployee("Lind", "Oskar", "100-1002", "5002");
        saveAndLoad();
        // The row is chosen after the load, and tests that load the file again choose it again.
        table.CurrentEmployee = 1;
    }

    // Changes the table only; a test that needs the date in the file must write it. Negative days
    // lie in the past.
    void expiresIn(qint64 days) { table.changeRow(1).CertificationExpiration = t.clock.today().addDays(days); }

    // The countdown of Lind as NAMES.TXT holds it.
    qint16 countdownInFile()
    {
        // The file is parsed into separate rows, so a countdown changed only in memory would not
        // pass for a saved one.
        std::vector<EmployeeRecord> rows;
        ReadNamesText(QString::fromUtf8(t.readFile(QStringLiteral("NAMES.TXT"))), rows, s, t.clock.today());
        for (const EmployeeRecord& e : rows)
            if (e.EmployeeBadge == QStringLiteral("5002"))
                return e.CertificationWarning;
        // ADD_FAILURE does not end the function, so a value is still needed; -1 matches no
        // expected countdown.
        ADD_FAILURE() << "Lind is not in the file";
        return -1;
    }
};

} // namespace

TEST_F(CertificationGateTest, AnExpiredCertificationIsRefusedAskedOrPassedByTheAccessMode)
{
    struct Case {
        qint16 access;
        qint64 days;
        const char* password;          // the expired-certification password, plain
        std::optional<QString> answer; // to the prompt, when one comes
        bool passes;
        QStringList shown;
    };
    // Modes 0 and 7 let an expired employee pass without a window, however old the date. The
    // password is compared with regard to case, and only a wrong non-empty answer brings the
    // second window.
    const Case cases[] = {
        {0, -1, "", {}, true, {}},
        {7, -1, "", {}, true, {}},
        {0, -20000, "", {}, true, {}},
        {1, -1, "", {}, false, {expiredText}},
        {1, 0, "", {}, true, {}}, // the expiration day itself is not expired
        {2, -1, "kiwi", QStringLiteral("kiwi"), true, {passwordText}},
        {2, -1, "kiwi", QStringLiteral("KIWI"), false, {passwordText, "Incorrect password"}},
        {2, -1, "kiwi", QString(), false, {passwordText}},
        {2, -1, "kiwi", std::nullopt, false, {passwordText}},
        // With no password set, an empty answer or a cancel lets the employee test.
        {2, -1, "", QString(), true, {passwordText}},
        {2, -1, "", std::nullopt, true, {passwordText}},
    };
    for (const Case& c : cases) {
        s.CertExpiredAccess = c.access;
        // The setting holds a hash while the prompt takes the plain word. An empty plain password
        // is not hashed, which leaves the setting empty, meaning no password.
        s.CertExpiredPassword = *c.password ? HashPassword(QString::fromLatin1(c.password), 1000) : QString();
        expiresIn(c.days);
        // Only mode 2 prompts, so an answer is queued for that mode alone.
        if (c.access == 2)
            t.ui.answerPassword(c.answer);
        EXPECT_EQ(CheckCertificationExpiry(program), c.passes) << c.access << " " << c.days;
        const std::vector<Shown> shown = t.ui.takeShown();
        QStringList texts;
        for (const Shown& window : shown)
            texts.append(window.text);
        EXPECT_EQ(texts, c.shown) << c.access << " " << c.days;
        if (c.access == 1 && !shown.empty()) {
            EXPECT_EQ(shown[0].caption, QStringLiteral("Certificate Expired!"));
            EXPECT_EQ(shown[0].ticks, 20);
            EXPECT_TRUE(shown[0].beepWhileCounting);
        }
        if (c.access == 2) {
            EXPECT_EQ(shown.at(0).caption, QStringLiteral("Enter password for expired certificates"));
        }
        EXPECT_EQ(table.CurrentEmployee, 1);
    }
}

TEST_F(CertificationGateTest, TheWarningCountsDownByTheIntervalAndIsSavedEachTime)
{
    s.CertWarningDays = 30;
    s.CertWarningInterval = 7;
    // Days left at each test, and whether it warns.
    struct Step {
        qint64 days;
        bool warns;
        qint16 countdown;
    };
    // A warning comes when the days left are below the countdown, which then drops by 7. From 30,
    // day 29 warns and leaves 23; day 25 is silent; day 22 warns and leaves 16; day 16 is not
    // below 16 and stays silent. On day 1, 2 - 7 is held at 0. A countdown of 0 starts over from
    // 30, so day 0 warns and leaves 23.
    const Step steps[] = {{29, true, 23}, {25, false, 23}, {22, true, 16}, {16, false, 16},
                          {15, true, 9},  {8, true, 2},    {1, true, 0},   {0, true, 23}};
    for (const Step& step : steps) {
        expiresIn(step.days);
        EXPECT_TRUE(CheckCertificationExpiry(program));
        const std::vector<Shown> shown = t.ui.takeShown();
        ASSERT_EQ(shown.size(), step.warns ? 1u : 0u) << step.days;
        if (step.warns) {
            EXPECT_EQ(shown[0].caption, QStringLiteral("Certificate Will Expire Soon!"));
            EXPECT_EQ(shown[0].text, WarningText(int(step.days)));
            EXPECT_EQ(shown[0].ticks, 20);
            // The file is compared only after a warning, the moment when the countdown is written.
            EXPECT_EQ(countdownInFile(), step.countdown) << step.days;
        }
        EXPECT_EQ(table.CurrentEmployee, 1);
        EXPECT_EQ(table[1].CertificationWarning, step.countdown) << step.days;
    }
    EXPECT_TRUE(table[1].EmployeeUpdateFlag);
}

TEST_F(CertificationGateTest, WithoutAnIntervalEveryTestWarnsAndNothingIsWritten)
{
    // With no interval to subtract, the countdown stays at 30, so 10 days left are below it at
    // each test.
    s.CertWarningDays = 30;
    const QByteArray before = t.readFile(QStringLiteral("NAMES.TXT"));
    for (int test = 0; test < 2; ++test) {
        expiresIn(10);
        EXPECT_TRUE(CheckCertificationExpiry(program));
        EXPECT_EQ(t.ui.takeShownTexts(), QStringList{WarningText(10)});
        EXPECT_EQ(table[1].CertificationWarning, 30);
    }
    // Comparing the whole content also catches a rewrite that changed anything besides the
    // countdown.
    EXPECT_EQ(t.readFile(QStringLiteral("NAMES.TXT")), before);
}

TEST_F(CertificationGateTest, ARenewedCertificationEndsTheCountdownAndSavesIt)
{
    table.changeRow(1).CertificationWarning = 12;
    saveAndLoad();
    table.CurrentEmployee = 1;
    // The new date ends the countdown of 12 without a window, and the 0 must reach the file, or
    // the next load would bring the 12 back.
    expiresIn(400);
    EXPECT_TRUE(CheckCertificationExpiry(program));
    EXPECT_TRUE(t.ui.nothingShown());
    EXPECT_EQ(table[1].CertificationWarning, 0);
    EXPECT_EQ(countdownInFile(), 0);
    EXPECT_EQ(table.CurrentEmployee, 1);
}

TEST_F(CertificationGateTest, TheCountdownLandsOnTheSameEmployeeWhenTheFileChangedElsewhere)
{
    s.CertWarningDays = 30;
    s.CertWarningInterval = 7;
    expiresIn(29);
    // The date has to be in the file, since the check below rereads it and would otherwise lose a
    // date set only in memory.
    ASSERT_TRUE(WriteNamesFile(program));
    ASSERT_TRUE(LoadNamesFile(program));
    table.CurrentEmployee = 1;
    // The added employee comes first in the file, which moves Lind from row 1 to row 2. Saving by
    // the old row number would write the countdown to Berg.
    insertEmployeeElsewhere("Ng", "Mai", "100-1003", "5003");
    EXPECT_TRUE(CheckCertificationExpiry(program));
    EXPECT_EQ(
        t.ui.takeShownTexts(),
        (QStringList{WarningText(29), "The names.txt file has been modified, so will reread it before rewriting it."}));
    ASSERT_EQ(table.CurrentEmployee, 2) << "Lind, found again below the employee added elsewhere";
    EXPECT_EQ(table[2].EmployeeFullName, QStringLiteral("Lind, Oskar"));
    EXPECT_EQ(table[2].CertificationWarning, 23);
    EXPECT_EQ(countdownInFile(), 23);
    EXPECT_EQ(namesInFile(), (QStringList{"Ng, Mai", "Berg, Anna", "Lind, Oskar"}));
}

TEST_F(CertificationGateTest, ARowThatNamesNobodyMayNotTest)
{
    // The table has rows 0 and 1, so these are a row before the first, the one just past the last,
    // and one far beyond.
    for (const qint32 row : {-1, 2, 65535}) {
        table.CurrentEmployee = row;
        EXPECT_FALSE(CheckCertificationExpiry(program)) << row;
    }
}
