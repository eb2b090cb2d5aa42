// Every command of the menus, once, on the main window as started: the password
// gate where the command has one, then its questions answered, its windows closed
// as they open, and nothing shown that the command does not show.

#include "StartedNameForm.h"
#include "mainwindow/MenuTree.h"
#include "scheduler/forms/AutoFrm.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <optional>
#include <vector>

namespace {

// The prompt of the gate. MenuCase::shown leaves it out, and the tests add it where a command is
// gated.
const QString password = QStringLiteral("Please enter the Administrator password.");
// The whole content of LOG.TXT at the start. Both tests compare files with it byte for byte, so
// the line end belongs to it.
const QByteArray logLine =
    "Berg, Anna          , 100-1001           , 12-15-2026, 08:00:00, Wok, Lok, Rok, 05.67, 30.12, 50.45\r\n";

// How the person answers a command, and what it shows and opens then.
struct MenuCase {
    // The cases are filled in by position, so the order of these fields must stay as it is. The
    // defaults let {"mnuBackupNames"} stand for a gated command that asks nothing, shows nothing
    // and opens no window.
    const char* control;
    bool gated = true;
    // std::nullopt is a cancelled prompt, which differs from an empty text being entered.
    // Cancelling the first question of a report ends the command there, so only that question is
    // shown.
    std::vector<std::optional<QString>> inputs{};
    // Commands that would change files at once are answered No, which proves that the question
    // comes up and leaves the data alone for the cases that follow.
    std::vector<MessageResult> answers{};
    // After the password prompt of a gated command.
    QStringList shown{};
    // The windows it opens, modal or beside the main window, by name.
    QStringList windows{};
    // Answers to the password prompts of a command that asks its own.
    std::vector<std::optional<QString>> passwords{};
};

// open() carries out one command with all its answers prepared and returns the names of the
// windows it met. Each test gets a fixture of its own, so nothing that one test does to the files
// or passwords reaches the other.
class MenuCommandsEndToEnd : public testing::Test {
protected:
    // All members are initialized before this body runs, so t can be used here although it is
    // declared at the end of the class. The main window has already started by then, and the files
    // only have to be there when a command is triggered: the log for its viewer and its copy, the
    // manual for the opener, the help text and the report schedule for their windows.
    MenuCommandsEndToEnd()
    {
        t.writeFile(QStringLiteral("LOG.TXT"), logLine);
        t.writeFile(QStringLiteral("RX4410Manual.pdf"), "%PDF-1.4\n");
        t.writeFile(QStringLiteral("HELP.TXT"), "Type your name and press Enter.\r\n");
        t.writeFile(QStringLiteral("GENREPORTS.TXT"), "; no reports are scheduled\r\n");
    }

    // Runs the command as its menu item does; modal windows are closed as they open,
    // the ones beside the main window once it returns.
    QStringList open(const MenuCase& c)
    {
        // A password entered for the command before could open this gate without a prompt, and the
        // expected prompt would then be missing from the shown texts.
        t.program.passwords.forgetEnteredPassword();
        if (c.gated)
            t.ui.answerPassword(QStringLiteral("kiwi"));
        // All answers are queued before the command is triggered, because its prompts come up
        // inside trigger(), where the test has no turn to reply.
        for (const std::optional<QString>& typed : c.passwords)
            t.ui.answerPassword(typed);
        for (const std::optional<QString>& input : c.inputs)
            t.ui.answerInput(input);
        for (MessageResult answer : c.answers)
            t.ui.answerMessageBox(answer);
        QStringList windows;
        // A modal dialog runs its own event loop inside trigger() and would hold the test there.
        // The timer, with an interval of zero, fires in that loop and rejects the dialog, which
        // lets the command go on and return.
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&windows] {
            // With no modal widget open, or one that is not a QDialog, the cast gives null and
            // this tick does nothing. The name is taken before the dialog is rejected.
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                windows.append(modal->objectName());
                modal->reject();
            }
        });
        closer.start();
        QAction* action = window.menuCommand(QString::fromLatin1(c.control));
        // Triggering a disabled action does nothing at all, so this tells a disabled command apart
        // from one that ran and showed nothing.
        EXPECT_TRUE(action->isEnabled()) << c.control;
        action->trigger();
        closer.stop();
        // What is still visible now was opened beside the main window. Hidden windows are passed
        // over, since top-level widgets are listed whether they are shown or not. The order of
        // that list is not fixed, which does no harm as long as a case expects one window at most.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget != &window && widget->isVisible()) {
                windows.append(widget->objectName());
                // The scheduler window closes by its Cancel only.
                if (widget == window.autoFrm())
                    window.autoFrm()->CancelBut->click();
                else
                    widget->close();
            }
        return windows;
    }

    // Must stay the first member, because t and window are references into it and members are
    // initialized in the order of declaration. The password is part of the settings at start-up,
    // and the tests answer the gate with the same word.
    StartedWindow started{[](Settings& s) { s.AdminPassword = QStringLiteral("kiwi"); }};
    TestProgram& t = started.t;
    NameForm& window = started.window;
};

TEST_F(MenuCommandsEndToEnd, EveryCommandOfTheMenusOpensOnceBehindItsGate)
{
    using R = MessageResult;
    // Question texts shared by several cases. The space at the end of the second belongs to the
    // text that is compared.
    const QString month = QStringLiteral("Please enter the month number (1-12) for the report.");
    const QString day = QStringLiteral("Please enter the date of the day to generate a report for ");
    // clang-format off
    const MenuCase cases[] = {
        {"mnuMinimizw"},
        // Reports: each asks its first value, or shows the log, or the employee picker.
        {"mnuPrintReport", true, {std::nullopt}, {}, {month}},
        {"mnuDisplayReport", true, {std::nullopt}, {}, {month}},
        {"mnuViewLog", true, {}, {}, {}, {QStringLiteral("DispForm")}},
        {"mnuDaily", true, {std::nullopt}, {}, {day}},
        {"mnuIndividualLog", true, {std::nullopt}, {}, {QStringLiteral("Please enter the starting date to generate a report for ")}},
        {"mnuExceptions", true, {std::nullopt}, {}, {day}},
        {"mnuExceptions2", true, {std::nullopt}, {}, {day}},
        {"mnuCertification", true, {std::nullopt}, {}, {day}},
        {"mnuAttendance", true, {}, {}, {}, {QStringLiteral("IndividualEmployeeSelectionForm")}},
        {"mnuVacation", true, {std::nullopt}, {}, {month}},
        {"mnuTraining",
         true,
         {std::nullopt},
         {},
         {QStringLiteral("Please enter a work group designator of the employees to include in the report, or leave "
                         "blank to include all employees.")}},
        // Without a remote names database the update report holds its notice alone.
        {"mnuScrub", true, {}, {}, {}, {QStringLiteral("DispForm")}},
        {"mnuAutoGen", true, {}, {}, {}, {QStringLiteral("AutoFrm")}},
        {"mnuRunLogSort",
         true,
         {},
         {R::Yes},
         {QStringLiteral("Run LogSort to combine and sort all the log.txt files?")},
         {QStringLiteral("LogSortForm")}},
        // Setup
        {"mnuName", true, {}, {}, {}, {QStringLiteral("ModForm")}},
        {"mnuCertExp", true, {}, {}, {}, {QStringLiteral("CertExForm")}},
        {"mnuChangeAllLimits", true, {}, {}, {}, {QStringLiteral("LimitsForm")}},
        {"mnuChangeEmployeePassword",
         false,
         {},
         {},
         {QStringLiteral("Enter the present main administrator password."),
          QStringLiteral("Enter the new Employee password.")},
         {},
         {QStringLiteral("kiwi"), std::nullopt}},
        {"mnuChangePassWord",
         false,
         {},
         {},
         {QStringLiteral("Enter the old administrator password."), QStringLiteral("Enter the new administrator password.")},
         {},
         {QStringLiteral("kiwi"), std::nullopt}},
        {"mnuDirectories", true, {}, {}, {}, {QStringLiteral("DirForm")}},
        {"mnuConfig", true, {}, {}, {}, {QStringLiteral("Configform")}},
        {"mnuSelConfig", true, {}, {}, {}, {QStringLiteral("SelConfigForm")}},
        {"mnuRemoteDataBase", true, {}, {}, {}, {QStringLiteral("DbForm")}},
        {"mnuDbLog", true, {}, {}, {}, {QStringLiteral("DbLogFrm")}},
        {"mnuUnknownID", true, {}, {}, {}, {QStringLiteral("UnKnowFo")}},
        {"mnuMultipleReaders", true, {}, {}, {}, {QStringLiteral("StationForm")}},
        // Tools
        {"mnuBackupNames"},
        {"mnuGetNames", true, {}, {}, {}, {QStringLiteral("NamesForm")}},
        {"mnuSortNamesFile",
         true,
         {},
         {R::No},
         {QStringLiteral("Are you sure you want to put the users names in alphabetical order?  This will also delete "
                         "duplicate names and duplicate ID numbers.")}},
        {"mnuSendNames",
         true,
         {},
         {R::No},
         {QStringLiteral("Are you sure you want to send the user information in the server Names.txt file to all all "
                         "the test stations?")}},
        {"mnuFixLog",
         true,
         {},
         {R::Yes},
         {QStringLiteral("This will repair the log.txt file.  It will place the entries in correct chronological "
                         "order and remove duplicat entries.  You should back it up first.  Procede?")},
         {QStringLiteral("LogRepairForm")}},
        {"mnuResetLog",
         true,
         {QStringLiteral("LOG2.TXT")},
         {R::No},
         {QStringLiteral("Name of file to copy Log.txt to: "), QStringLiteral("Reset the logging file Log.txt?")}},
        {"mnuResetSickTime",
         true,
         {},
         {R::No},
         {QStringLiteral("Reset all employees sick and vacation time for the rest of the year?")}},
        {"mnuRunLogSort2",
         true,
         {},
         {R::Yes},
         {QStringLiteral("Run LogSort to combine and sort all the log.txt files?")},
         {QStringLiteral("LogSortForm")}},
        {"mnuUsePassWord", false},
        // Help
        {"mnuSimpleHelp", false, {}, {}, {}, {QStringLiteral("HelpForm")}},
        {"mnuUserManual"},
        {"mnuCheckUpdates",
         true,
         {},
         {},
         {QStringLiteral("This is Tolvane version 9.47.\r\nPlease close this Tolvane program before installing any "
                         "updates.\r\nIf your web browser does not automatically open, then go to \r\n "
                         "https://www.example.com/tolvane/update")}},
        {"mnuNewProducts"},
        {"mnuAbout", false, {}, {}, {}, {QStringLiteral("TitleForm")}},
    };
    // clang-format on
    QStringList opened;
    // The commands run one after another on the same main window, so each pass has to leave it
    // ready for the next.
    for (const MenuCase& c : cases) {
        // Kept in table order, to be compared with the order of the menus at the end.
        opened.append(QString::fromLatin1(c.control));
        const QStringList windows = open(c);
        // The gate is passed before the command asks anything, so its prompt goes to the front:
        // mnuDaily expects the password prompt and then the question for the day, mnuAbout
        // nothing.
        QStringList expected = c.shown;
        if (c.gated)
            expected.prepend(password);
        // Taking the texts also empties the store, so the next command is compared with its own
        // texts only.
        EXPECT_EQ(t.ui.takeShownTexts(), expected) << c.control;
        EXPECT_EQ(windows, c.windows) << c.control;
        if (window.isMinimized())
            window.showMaximized();
    }
    // The web pages and the manual went to the desktop's opener.
    ASSERT_EQ(t.processes.launches().size(), 3u);
    // The launches come in the order of the menus: the manual first, the update page second, the
    // page of mnuNewProducts third. The ASSERT above keeps these indexes within the list.
    EXPECT_EQ(t.processes.launches()[0].arguments, QStringList{t.path(QStringLiteral("RX4410Manual.pdf"))});
    EXPECT_EQ(t.processes.launches()[2].arguments, QStringList{QStringLiteral("https://www.example.com/")});
    // mnuResetLog makes its copy before it asks whether to reset, so the copy exists although the
    // answer was No. Its content also shows that the commands run before it had left the log as it
    // was.
    EXPECT_EQ(t.readFile(QStringLiteral("LOG2.TXT")), logLine);

    // Every command the menus hold was among them, in menu order, but File, Exit,
    // which ends the run.
    QStringList commands;
    // Built from the menu tree and not from the table, so a command that is added to the menus,
    // enabled and given no case makes the comparison fail, as does a case out of order. Titles,
    // separators and disabled commands are left out.
    for (const MenuItemDesign& item : MainMenuTree())
        if (!item.isTitle() && !item.isSeparator() && window.menuCommand(item.control.toString())->isEnabled())
            commands.append(item.control.toString());
    commands.removeAll(QStringLiteral("mnuExit"));
    EXPECT_EQ(commands, opened);

    // Exit comes last because it closes the main window. Its gate asks again without a call to
    // forgetEnteredPassword: open() made that call before mnuAbout, the last case, which has no
    // gate and so entered no password.
    t.ui.answerPassword(QStringLiteral("kiwi"));
    window.menuCommand(QStringLiteral("mnuExit"))->trigger();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{password});
    EXPECT_FALSE(window.isVisible());
}

// Walks the menu tree itself, so a new gated command is covered without being listed here. Exit is
// among them and must leave the window open when its gate is cancelled.
TEST_F(MenuCommandsEndToEnd, ACancelledGateRunsNoCommand)
{
    // The names come with the started window and not from this fixture, so their state before the
    // commands is kept for the comparison at the end.
    const QByteArray names = t.readFile(QStringLiteral("NAMES.TXT"));
    // Help and About have no gate, the password lock is none; the password changes ask their own.
    const QStringList ownPrompt{"mnuUsePassWord", "mnuSimpleHelp", "mnuAbout", "mnuChangeEmployeePassword",
                                "mnuChangePassWord"};
    for (const MenuItemDesign& item : MainMenuTree()) {
        const QString control = item.control.toString();
        // Looked up for titles and separators as well, but the pointer is used only after the
        // condition below has ruled these out.
        QAction* action = window.menuCommand(control);
        if (item.isTitle() || item.isSeparator() || !action->isEnabled() || ownPrompt.contains(control))
            continue;
        t.program.passwords.forgetEnteredPassword();
        // Cancels the prompt instead of giving a wrong password. Exactly one prompt is expected
        // from each command.
        t.ui.answerPassword(std::nullopt);
        // Counted anew for each command, so that a launch is reported under the command that
        // caused it.
        const size_t launches = t.processes.launches().size();
        action->trigger();
        // Between them these checks cover the ways a command could show that it ran: a further
        // text, a modal window, a program launched, the main window closed as by mnuExit or
        // minimized as by mnuMinimizw.
        EXPECT_EQ(t.ui.takeShownTexts(), QStringList{password}) << control.toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << control.toStdString();
        EXPECT_EQ(t.processes.launches().size(), launches) << control.toStdString();
        EXPECT_TRUE(window.isVisible()) << control.toStdString();
        EXPECT_FALSE(window.isMinimized()) << control.toStdString();
    }
    // Files are compared once, after all commands: names and log must be unchanged, and a LOG2.TXT
    // would mean that mnuResetLog had got as far as its copy.
    EXPECT_EQ(t.readFile(QStringLiteral("NAMES.TXT")), names);
    EXPECT_EQ(t.readFile(QStringLiteral("LOG.TXT")), logLine);
    EXPECT_FALSE(t.fileExists(QStringLiteral("LOG2.TXT")));
}

} // namespace
