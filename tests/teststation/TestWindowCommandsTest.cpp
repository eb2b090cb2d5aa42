/*
 * Checks what a key press does in the test window, then runs the rename and test-password commands
 * against a real NAMES.TXT. The key cases are a plain table of inputs and actions. The command
 * tests queue the user's answers first, run the command to its end, and then compare the windows
 * shown, the employee record and the file. Because a command may write and reload the file,
 * records are looked up again after it.
 */
#include "teststation/TestWindowCommands.h"

#include "core/EmployeeIndex.h"
#include "platform/PasswordHash.h"
#include "settings/NamesFile.h"
#include "teststation/TestStation.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using Action = TestWindowKeyAction;
using Target = TestWindowKeyTarget;

// The same key can act differently by place: Shift with a letter closes from the window itself but
// does nothing at Cancel, and F1 renames at Cancel but not at the password button.
TEST(TestWindowKeys, KeysThatCloseTheWindowAndKeysThatDoNot)
{
    struct Case {
        const char* name;
        int qtKey;
        // Tells the two digit blocks apart: 7 from the main block closes at Cancel, 5 from the
        // keypad does not. Enter closes from either.
        bool keypad;
        Target target;
        bool modifier;
        // A bit set in which 4 permits renaming: 11 is 8 + 2 + 1 and lacks it, while 5 is 4 + 1
        // and has it.
        qint16 unknownIdFlags;
        Action action;
    };
    const Case cases[] = {
        {"Esc at Cancel", Qt::Key_Escape, false, Target::CancelButton, false, 0, Action::Close},
        {"Enter at Cancel", Qt::Key_Return, false, Target::CancelButton, false, 0, Action::Close},
        {"keypad Enter at Cancel", Qt::Key_Enter, true, Target::CancelButton, false, 0, Action::Close},
        {"letter at Cancel", Qt::Key_Q, false, Target::CancelButton, false, 0, Action::Close},
        {"digit at Cancel", Qt::Key_7, false, Target::CancelButton, false, 0, Action::Close},
        {"blank at the password button", Qt::Key_Space, false, Target::OtherButton, false, 0, Action::Close},
        {"arrow at the window", Qt::Key_Down, false, Target::Window, false, 0, Action::Close},
        {"Shift and letter at the window", Qt::Key_Z, false, Target::Window, true, 0, Action::Close},
        {"Shift and letter at Cancel", Qt::Key_Z, false, Target::CancelButton, true, 0, Action::None},
        {"Ctrl and digit at the password button", Qt::Key_1, false, Target::OtherButton, true, 0, Action::None},
        {"Tab at Cancel", Qt::Key_Tab, false, Target::CancelButton, false, 0, Action::None},
        {"F2 at Cancel", Qt::Key_F2, false, Target::CancelButton, false, 0, Action::None},
        {"keypad digit at Cancel", Qt::Key_5, true, Target::CancelButton, false, 0, Action::None},
        {"keypad digit at the window", Qt::Key_0, true, Target::Window, false, 0, Action::None},
        {"comma at the window", Qt::Key_Comma, false, Target::Window, false, 0, Action::None},
        {"F1 at Cancel without the rename bit", Qt::Key_F1, false, Target::CancelButton, false, 11, Action::None},
        {"F1 at Cancel with the rename bit", Qt::Key_F1, false, Target::CancelButton, false, 5, Action::Rename},
        {"F1 at the password button with the rename bit", Qt::Key_F1, false, Target::OtherButton, false, 4,
         Action::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TestWindowKeyDown(c.target, TestWindowKeyCode(c.qtKey, c.keypad), c.modifier, c.unknownIdFlags),
                  c.action)
            << c.name;
}

// Three employees loaded from NAMES.TXT, the second of them being tested.
class TestWindowCommandsTest : public testing::Test {
protected:
    // The file must exist before the load, and the current row is chosen after it. EXPECT is used
    // because the ASSERT macros return from the function, which a constructor does not allow.
    TestWindowCommandsTest()
    {
        t.writeFile(QStringLiteral("NAMES.TXT"), ReadTestData(QStringLiteral("mainwindow/NAMES.TXT")));
        EXPECT_TRUE(LoadNamesFile(t.program));
        t.program.employees.CurrentEmployee = 1;
    }

    // Looks row 1 up at each call, so after a reload it gives the new contents. It follows the
    // row, not the person: once Aalto is inserted, Lind is at row 2 and this would give Berg.
    EmployeeRecord& tested() { return t.employee(1); }
    QString names() const { return QString::fromUtf8(t.readFile(QStringLiteral("NAMES.TXT"))); }

    // Another computer's rewrite of NAMES.TXT since the load: Aalto is put first, so
    // the tested employee's row moves.
    void changeNamesElsewhere()
    {
        QList<QByteArray> lines = t.readFile(QStringLiteral("NAMES.TXT")).split('\n');
        // Two lines precede the employees, so index 2 is row 0, Anna Berg. Copying her line keeps
        // the field layout valid, while the new name and numbers make it a different employee.
        QByteArray aalto = lines[2];
        aalto.replace("Berg, Anna", "Aalto, Eeva").replace("100-1001:5001", "100-1009:5009");
        lines.insert(2, aalto);
        // Written past the program, so the table in memory still has three employees and Lind at
        // row 1.
        t.writeFile(QStringLiteral("NAMES.TXT"), lines.join('\n'));
    }

    void rename(const QString& answer)
    {
        // Answers are queued in the order the command asks, before it starts, because it runs
        // through both windows without returning here.
        t.ui.answerMessageBox(MessageResult::Yes);
        t.ui.answerInput(answer);
        RenameFromTestWindow(t.program);
    }

    TestStation t;
};

// The answer is trimmed and split at its last blank: "  Odile Ann Brandt " gives last name
// "Brandt" and first name "Odile Ann". Limits, status and attendance go back to defaults, but ID,
// badge and password stay with the employee.
TEST_F(TestWindowCommandsTest, RenameTakesTheLastWordAsLastNameAndResetsTheRecord)
{
    Settings& s = t.program.settings;
    s.DefaultWristMin = 0.8f;
    s.DefaultWristMax = 9.5f;
    s.DefaultFootMin = 0.6f;
    s.DefaultFootMax = 40;
    s.DefaultWristRequired = -1;
    s.DefaultFootRequired = 0;
    // A mark that the reset must wipe out; the password set next is one that it must keep.
    tested().EmployeeAttendance[3] = u'V';
    tested().EmployeePassword = HashPassword(QStringLiteral("Tulip"), EmployeePasswordIterations);
    // Copied as values, since the record is overwritten by the rename.
    const QString id = tested().EmployeeId;
    const QString badge = tested().EmployeeBadge;

    rename(QStringLiteral("  Odile Ann Brandt "));
    const auto shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Do you want to change this name?"));
    EXPECT_EQ(shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(shown[1].text, QStringLiteral("Please enter your name (Odile Brandt).\r\nThen press the enter key."));
    EXPECT_EQ(shown[1].caption, QStringLiteral("New Name"));

    // The file was written and read again; the tested employee is still the current one.
    EXPECT_EQ(t.program.employees.CurrentEmployee, 1);
    EXPECT_TRUE(names().contains(u"Brandt, Odile Ann,"));
    const EmployeeRecord& e = tested();
    EXPECT_EQ(e.EmployeeFullName, QStringLiteral("Brandt, Odile Ann"));
    EXPECT_EQ(e.EmployeeFirstName, QStringLiteral("Odile Ann"));
    EXPECT_EQ(e.EmployeeId, id);
    EXPECT_EQ(e.EmployeeBadge, badge);
    EXPECT_TRUE(VerifyPassword(QStringLiteral("Tulip"), e.EmployeePassword));
    // Exact comparison of floats is intended: the limits have been through the file and must come
    // back as the same values.
    EXPECT_EQ(e.WristMin, 0.8f);
    EXPECT_EQ(e.WristMax, 9.5f);
    EXPECT_EQ(e.FootMin, 0.6f);
    EXPECT_EQ(e.FootMax, 40.0f);
    EXPECT_EQ(e.FootRequired, 0);
    EXPECT_EQ(e.EmployeeStatus, QStringLiteral("A"));
    EXPECT_EQ(e.EmployeeAttendance, QString(372, u'A'));
    EXPECT_EQ(e.CertificationType, QStringLiteral("1"));
    EXPECT_EQ(e.CertificationExpiration, t.clock.today());
    EXPECT_EQ(e.StatusStartDate, t.clock.today());
}

// Four attempts, three notices: two names in use, one empty answer, and a No that ends the command
// silently. None of them may touch the file or the record.
TEST_F(TestWindowCommandsTest, RenameRefusesANameInUseAnEmptyAnswerAndANo)
{
    const QByteArray before = t.readFile(QStringLiteral("NAMES.TXT"));
    rename(QStringLiteral("Anna Berg"));
    // The tested employee's own name counts too.
    rename(QStringLiteral("Oskar Lind"));
    t.ui.answerMessageBox(MessageResult::Yes);
    t.ui.answerInput(QString());
    RenameFromTestWindow(t.program);
    // No input answer is queued here, as a No must end the command before the name is asked for.
    t.ui.answerMessageBox(MessageResult::No);
    RenameFromTestWindow(t.program);

    QStringList notices;
    // Drops the question and the name prompt of each attempt, leaving just the refusals in the
    // order they appeared.
    for (const auto& shown : t.ui.takeShown())
        if (shown.kind != ScriptedUserInterface::Shown::Kind::InputBox && shown.buttons != MessageButtons::YesNo)
            notices.append(shown.text);
    EXPECT_EQ(notices, (QStringList{"The name Berg, Anna is already in use.", "The name Lind, Oskar is already in use.",
                                    "No name was entered."}));
    EXPECT_EQ(t.readFile(QStringLiteral("NAMES.TXT")), before);
    EXPECT_EQ(tested().EmployeeFullName, QStringLiteral("Lind, Oskar"));
}

// Commas separate the fields of a NAMES.TXT line, so a typed one would push the later fields out
// of place. It is stored as a semicolon: "Odile, Ann Brandt" becomes "Brandt, Odile; Ann".
TEST_F(TestWindowCommandsTest, ACommaTypedInTheNewNameKeepsTheLineWholeAndTheNameIsFoundAtOnce)
{
    rename(QStringLiteral("Odile, Ann Brandt"));
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList({QStringLiteral("Do you want to change this name?"),
                           QStringLiteral("Please enter your name (Odile Brandt).\r\nThen press the enter key.")}));
    EXPECT_EQ(tested().EmployeeFullName, QStringLiteral("Brandt, Odile; Ann"));
    // Loading once more proves the line still splits correctly; the badge is checked because it
    // stands in a field of its own and would be wrong after a shift.
    ASSERT_TRUE(LoadNamesFile(t.program));
    EXPECT_EQ(t.program.employees.EmployeeCount, 3);
    EXPECT_EQ(tested().EmployeeFullName, QStringLiteral("Brandt, Odile; Ann"));
    EXPECT_EQ(tested().EmployeeBadge, QStringLiteral("5002"));
    EXPECT_EQ(t.program.employeeIndex.firstWithFullName(QStringLiteral("Brandt, Odile; Ann")), 1);
}

// A single word is taken as the last name, which leaves no first name. The notice quotes the
// trimmed answer, without the blanks typed around it.
TEST_F(TestWindowCommandsTest, RenameWithoutFirstNameNamesTheAnswer)
{
    rename(QStringLiteral(" Odile "));
    const auto shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].text, QStringLiteral("No first name found in Odile"));
    EXPECT_EQ(shown[2].ticks, 8);
}

TEST_F(TestWindowCommandsTest, ANewTestPasswordIsAskedUntilItsConfirmationAgrees)
{
    // The password entered for the program is separate from the employee's test password, and must
    // still be there after the change.
    t.program.passwords.enter(QStringLiteral("admin-secret"));
    // The first pair differs in case alone and is refused, so both questions come again; the
    // second pair agrees and ends the loop after four prompts.
    for (const char* answer : {"Tulip", "tulip", "Rose", "Rose"})
        t.ui.answerPassword(QString::fromLatin1(answer));
    ChangeEmployeeTestPassword(t.program);
    EXPECT_EQ(t.ui.takeShownTexts(),
              (QStringList{"Enter the new Employee test password.", "Confirm the new Employee test password.",
                           "Enter the new Employee test password.", "Confirm the new Employee test password."}));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("Rose"), tested().EmployeePassword));
    EXPECT_EQ(t.program.employees.CurrentEmployee, 1);
    EXPECT_EQ(t.program.passwords.entered(), std::optional<QString>(QStringLiteral("admin-secret")));
    // Stored hashed in the file, never as typed.
    EXPECT_FALSE(names().contains(u"Rose"));
    EXPECT_TRUE(names().contains(u"$pbkdf2-sha256$"));
}

TEST_F(TestWindowCommandsTest, ChangesLostToAnotherComputersRewriteAreMadeAgainOnTheReloadedEmployee)
{
    const QString reread =
        QStringLiteral("The names.txt file has been modified, so will reread it before rewriting it.");
    // Must come after the fixture's load, so that the file differs from what the program last
    // read.
    changeNamesElsewhere();
    for (const char* answer : {"Rose", "Rose"})
        t.ui.answerPassword(QString::fromLatin1(answer));
    ChangeEmployeeTestPassword(t.program);
    QStringList shown = t.ui.takeShownTexts();
    EXPECT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.value(2), reread);
    // Both changes are in the file: the other computer's employee and the new password.
    ASSERT_TRUE(LoadNamesFile(t.program));
    // Three loaded employees plus Aalto. Lind has moved from row 1 to row 2, and the password must
    // have followed him instead of staying with the row number.
    ASSERT_EQ(t.program.employees.EmployeeCount, 4);
    EXPECT_EQ(t.employee(0).EmployeeLastName, QStringLiteral("Aalto"));
    EXPECT_EQ(t.employee(2).EmployeeLastName, QStringLiteral("Lind"));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("Rose"), t.employee(2).EmployeePassword));

    // The load above was made directly, so the row to rename is chosen again by hand.
    t.program.employees.CurrentEmployee = 2;
    {
        QFile file(t.path(QStringLiteral("NAMES.TXT")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Moves the modification time a minute back with the contents unchanged. An older time
        // must count as a change too, so a check for newer files alone would not be enough.
        ASSERT_TRUE(file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(-60),
                                     QFileDevice::FileModificationTime));
    }
    rename(QStringLiteral("Oskar Lindqvist"));
    shown = t.ui.takeShownTexts();
    EXPECT_EQ(shown.value(2), reread);
    EXPECT_TRUE(names().contains(u"Lindqvist, Oskar,"));
    EXPECT_EQ(t.program.employees.CurrentEmployee, 2);
    EXPECT_EQ(t.employee(2).EmployeeFullName, QStringLiteral("Lindqvist, Oskar"));
}

// nullopt stands for a cancelled window. Cancelling the confirmation returns to the entry
// question, and cancelling that ends the command: three prompts, with nothing stored or written.
TEST_F(TestWindowCommandsTest, ACancelledConfirmationAsksAgainAndACancelledEntryEnds)
{
    const QByteArray before = t.readFile(QStringLiteral("NAMES.TXT"));
    t.ui.answerPassword(QStringLiteral("Tulip"));
    t.ui.answerPassword(std::nullopt);
    t.ui.answerPassword(std::nullopt);
    ChangeEmployeeTestPassword(t.program);
    EXPECT_EQ(t.ui.takeShownTexts().size(), 3);
    EXPECT_TRUE(tested().EmployeePassword.isEmpty());
    EXPECT_EQ(t.readFile(QStringLiteral("NAMES.TXT")), before);
}

// Two empty answers agree, so there is no second round as after a mismatch, but the stored hash is
// kept. An empty answer is thus not the same as a cancelled one, which would ask again.
TEST_F(TestWindowCommandsTest, AnEmptyNewTestPasswordLeavesTheStoredOne)
{
    tested().EmployeePassword = HashPassword(QStringLiteral("Tulip"), EmployeePasswordIterations);
    t.ui.answerPassword(QString());
    t.ui.answerPassword(QString());
    ChangeEmployeeTestPassword(t.program);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList({QStringLiteral("Enter the new Employee test password."),
                                                  QStringLiteral("Confirm the new Employee test password.")}));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("Tulip"), tested().EmployeePassword));
}

} // namespace
