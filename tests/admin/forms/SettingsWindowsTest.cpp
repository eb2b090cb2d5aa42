/*
 * Opens the settings windows on a program read from configured.ini, types or clicks in them, and
 * presses OK or Cancel. Most tests then compare the whole settings file with an expected one,
 * which catches a field stored wrongly as well as a field changed by accident. The fixture's
 * written() saves the settings in memory and returns the file's bytes for this. Messages are
 * checked through the shown texts, in the order they came. The limits window has a fixture of its
 * own, as it is modeless and changes the employee table.
 */
#include "admin/SettingsCommands.h"
#include "admin/forms/CertExForm.h"
#include "admin/forms/ConFigReaderForm.h"
#include "admin/forms/Configform.h"
#include "admin/forms/DirForm.h"
#include "admin/forms/LimitsForm.h"
#include "admin/forms/SelConfigForm.h"
#include "admin/forms/SettingsWindowCommands.h"
#include "admin/forms/UnKnowFo.h"
#include "devices/Devices.h"
#include "reports/ReportWindows.h"
#include "settings/NamesFile.h"
#include "settings/SettingsFile.h"
#include "support/TestProgram.h"
#include "teststation/LocalTester.h"

#include <QAccessible>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The settings windows never show a viewer in these tests.
class NoViewer final : public ReportWindows {
public:
    void showViewer(const ViewerContent&) override { ADD_FAILURE() << "viewer shown"; }
    void GetIndividualName(const PickerPreparation&) override { ADD_FAILURE() << "picker shown"; }
    // Answers as if the person chose no printing; unlike the two above it records no failure.
    std::optional<PrintChoice> askPrintCopies(PrintOrientation) override { return std::nullopt; }
};

// A program whose TOLVANE.INI sets every value these windows edit away from its
// start-up value, with the employee file, log and reports in directories of their own.
class SettingsWindowsTest : public testing::Test {
protected:
    // Members are built in this order: the port needs the clock in t, and the tester needs both t
    // and the port.
    TestProgram t;
    Settings& s = t.program.settings;
    FakeSerialPort testerPort{t.clock};
    LocalTester tester{t.program, testerPort};
    NoViewer viewer;

    SettingsWindowsTest()
    {
        QDir directory(t.directoryPath());
        for (const char* sub : {"names", "logs", "reports", "Training"})
            EXPECT_TRUE(directory.mkpath(QString::fromLatin1(sub)));
        const QByteArray names = ReadTestData(QStringLiteral("admin/NAMES.TXT"));
        // One copy is for the names directory set in configured.ini, the other for the program
        // directory, which the directories test switches to.
        t.writeFile(QStringLiteral("names/NAMES.TXT"), names);
        t.writeFile(QStringLiteral("NAMES.TXT"), names);
        // The file must be in place before it is read, and the settings must be read before the
        // employees, since they say which directory to load from.
        t.writeFile(QStringLiteral("TOLVANE.INI"), golden("configured.ini"));
        ReadSettingsFile(t.program);
        EXPECT_TRUE(LoadNamesFile(t.program));
    }

    // A settings file of tests/data/admin for this program directory.
    QByteArray golden(const char* name) const
    {
        // The expected files hold a fixed directory that is replaced by this test's own, so paths
        // compare equal wherever the test runs.
        QByteArray file = ReadTestData(QStringLiteral("admin/") + QString::fromLatin1(name));
        return file.replace("/nonexistent/tolvane/", t.directoryPath().toUtf8());
    }

    QByteArray written()
    {
        // Overwrites the file from memory, so a test of whether a window saved by itself has to
        // read the file directly instead.
        WriteSettingsFile(t.program);
        return t.readFile(QStringLiteral("TOLVANE.INI"));
    }

    // The window shown as the person sees it, then OK pressed.
    template <typename Window>
    void pressOk(Window& window, QPushButton* ok)
    {
        // Shown first so that being invisible afterwards means OK closed it.
        window.show();
        ok->click();
        EXPECT_FALSE(window.isVisible());
    }
};

TEST_F(SettingsWindowsTest, TheConfiguredFileIsWrittenBackAsItWasRead)
{
    // The ground for the comparisons below: reading and writing alone change no byte, so a later
    // difference comes from the window.
    EXPECT_EQ(written(), golden("configured.ini"));
}

TEST_F(SettingsWindowsTest, OkOnEveryWindowAsLoadedWritesTheFileThatWasRead)
{
    // Each window is built inside its function, so it loads the settings as the windows before it
    // left them. Comparing after each one names the first that alters something.
    const std::pair<const char*, std::function<void()>> windows[] = {
        {"Configform",
         [&] {
             Configform window(t.program, tester, true);
             pressOk(window, window.OKBut);
         }},
        {"SelConfigForm",
         [&] {
             SelConfigForm window(t.program, viewer);
             pressOk(window, window.OKBut);
         }},
        {"ConFigReaderForm",
         [&] {
             ConFigReaderForm window(t.program);
             pressOk(window, window.OKBut);
         }},
        {"DirForm",
         [&] {
             DirForm window(t.program);
             pressOk(window, window.OKBut);
         }},
        {"UnKnowFo",
         [&] {
             UnKnowFo window(t.program);
             pressOk(window, window.OkBut);
         }},
        {"CertExForm",
         [&] {
             CertExForm window(t.program);
             pressOk(window, window.CertExOKBut);
         }},
    };
    for (const auto& [name, openAndOk] : windows) {
        openAndOk();
        // The streamed message is evaluated only on failure, so the texts are not taken when the
        // check passes.
        EXPECT_TRUE(t.ui.nothingShown()) << name << ": " << t.ui.takeShownTexts().join(u'|').toStdString();
        EXPECT_EQ(written(), golden("configured.ini")) << name;
    }
}

TEST_F(SettingsWindowsTest, GeneralConfigurationStoresTypedFieldsWithTheirChecks)
{
    Configform window(t.program, tester, true);
    window.show();
    // Of these entries only the company name and the station ID bring a message. The others, such
    // as "abc" for a port or -3 for a time, are settled silently, and the expected file holds the
    // outcome.
    window.CompanyNameTextBox->setText(QStringLiteral("Harrow, Works"));
    window.ComPortTextBox->setText(QStringLiteral("abc"));
    window.TagText->setText(QStringLiteral("zebra"));
    window.RetestTimeText->setText(QStringLiteral("45"));
    window.TestTimeText->setText(QStringLiteral("-3"));
    window.GoodReadingStayOnTimeText->setText(QStringLiteral("x"));
    window.DisableScreenSaverCheck->setChecked(false);
    window.StationIdText->setText(QStringLiteral("LINE042"));
    // Stands in for the font dialog. It receives the current font as preset, with the size
    // compared as a fraction because 8.5 would not survive as a whole number.
    window.chooseFont = [](const QFont& preset) -> std::optional<QString> {
        EXPECT_EQ(preset.family(), QStringLiteral("Liberation Mono"));
        EXPECT_EQ(preset.pointSizeF(), 8.5);
        return QStringLiteral("DejaVu Sans Mono");
    };
    window.ChangeFontNameBut->click();
    EXPECT_EQ(window.PrinterFontNameLabel->text(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(s.PrinterFontName, QStringLiteral("Liberation Mono")); // until OK
    QListWidgetItem* french = window.LanguageList->item(8);
    // Brings the row to the top as well as selecting it; a list scrolled away from its selection
    // raises a message on OK, as the next test shows.
    window.LanguageList->scrollToItem(french, QAbstractItemView::PositionAtTop);
    window.LanguageList->setCurrentItem(french);
    window.OKBut->click();
    // The first text comes from the font button, the other two from OK.
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{
                                         "Please enter the printer Font Name (Courier or fixed width font) for the "
                                         "report. Setup printer for landscape mode.",
                                         "Sorry, commas are not allowed in the company name.",
                                         "The Station ID will be truncated to 5 characters.",
                                     }));
    EXPECT_EQ(written(), golden("general-typed.ini"));
}

TEST_F(SettingsWindowsTest, GeneralConfigurationKeepsTheFontAfterACancelledDialogAndTheLanguageScrolledAway)
{
    Configform window(t.program, tester, true);
    window.show();
    EXPECT_EQ(window.LanguageList->currentRow(), 2); // Spanish, 1034
    // An empty result means the dialog was cancelled; the label then keeps the old font.
    window.chooseFont = [](const QFont&) { return std::optional<QString>(); };
    window.ChangeFontNameBut->click();
    EXPECT_EQ(window.PrinterFontNameLabel->text(), QStringLiteral("Liberation Mono"));
    // Scrolls without selecting. OK reminds the person to click a language, and the stored one
    // stays as it was.
    window.LanguageList->scrollToItem(window.LanguageList->item(6), QAbstractItemView::PositionAtTop);
    window.OKBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{
                                         "Please enter the printer Font Name (Courier or fixed width font) for the "
                                         "report. Setup printer for landscape mode.",
                                         " Cancel pressed or error",
                                         "If you want to change the Language, make sure you click on the language "
                                         "to highlight it.",
                                     }));
    EXPECT_EQ(written(), golden("configured.ini"));
}

TEST_F(SettingsWindowsTest, EmployeeSelectionStoresTheClickedReaderAndIdentification)
{
    SelConfigForm window(t.program, viewer);
    window.show();
    EXPECT_TRUE(window.Option5->isChecked());
    EXPECT_TRUE(window.EditReaderBut->isVisible());
    EXPECT_TRUE(window.Identify[3]->isChecked());
    // Disabled until the window is double-clicked, which a later test does.
    EXPECT_FALSE(window.Identify[1]->isEnabled());
    EXPECT_FALSE(window.Option3->isEnabled());
    // Picking a reader writes its type to the settings straight away and hides the edit button, as
    // this type offers no parameters to edit.
    window.Option7->click();
    EXPECT_EQ(s.BarCodeFlag, 6); // at once, before OK
    EXPECT_FALSE(window.EditReaderBut->isVisible());
    window.Identify[0]->click();
    window.NoMonitorCheckBox->setChecked(false);
    window.OKBut->click();
    EXPECT_EQ(written(), golden("selection-typed.ini"));
}

TEST_F(SettingsWindowsTest, CancelAfterClickingUsbKeepsTheReaderTypeAndTheBadgeCut)
{
    SelConfigForm window(t.program, viewer);
    window.show();
    window.Option7->click();
    window.CancelBut->click();
    // Cancel does not take back the reader type, because the click had already stored it.
    EXPECT_EQ(s.BarCodeFlag, 6);
    EXPECT_EQ(s.BarcodeUseLastChars, 5);
    // A negative count means characters skipped at the end: -2 appears in the reader window as 2
    // with SkipOptionLast checked.
    EXPECT_EQ(s.BarcodeSkipChars, -2);
}

TEST_F(SettingsWindowsTest, ADoubleClickOnTheWindowEnablesTheHiddenIdentificationMethods)
{
    SelConfigForm window(t.program, viewer);
    window.show();
    // Sent to the window itself, near its corner, so that no control takes the double click.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &doubleClick);
    for (int type = 1; type <= 3; ++type)
        EXPECT_TRUE(window.Identify[size_t(type)]->isEnabled()) << type;
    // The double click opens up the identification methods, not the reader types.
    EXPECT_FALSE(window.Option4->isEnabled());
}

TEST_F(SettingsWindowsTest, ReaderParametersShowTheCutAndStoreTheNewChoice)
{
    ConFigReaderForm window(t.program);
    window.show();
    EXPECT_TRUE(window.BarCodeFrame->isVisible());
    EXPECT_FALSE(window.HidFrame->isVisible());
    EXPECT_TRUE(window.ProxComPortTextBox->isVisible());
    EXPECT_TRUE(window.OptionMiddle->isChecked());
    EXPECT_TRUE(window.SkipOptionLast->isChecked());
    EXPECT_EQ(window.UseLastCharsTextBox->text(), QStringLiteral("5"));
    EXPECT_EQ(window.SkipCharsTextBox->text(), QStringLiteral("2"));
    EXPECT_TRUE(window.SkipCharsFrame->isEnabled());

    // Using the whole code leaves nothing to cut, so the count goes to 0 and both the count and
    // the skip frame are locked.
    window.OptionAll->click();
    EXPECT_EQ(window.UseLastCharsTextBox->text(), QStringLiteral("0"));
    EXPECT_FALSE(window.UseLastCharsTextBox->isEnabled());
    EXPECT_FALSE(window.SkipCharsFrame->isEnabled());
    // Taking the first characters needs a count but nothing to skip, so only the count box opens
    // again.
    window.OptionFirst->click();
    EXPECT_TRUE(window.UseLastCharsTextBox->isEnabled());
    EXPECT_FALSE(window.SkipCharsTextBox->isEnabled());
    window.UseLastCharsTextBox->setText(QStringLiteral("4"));
    // This port brings the message about the combo meter's port on OK; the expected file settles
    // what is stored in that case.
    window.ProxComPortTextBox->setText(QStringLiteral("3"));
    window.OKBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{"The proximity reader com port must be different than the combo meter com port."});
    EXPECT_EQ(written(), golden("reader-typed.ini"));
}

TEST_F(SettingsWindowsTest, AProximityReaderShowsItsBitsAndPort)
{
    // Set before the window is built, because the reader type decides which frame it shows: type 3
    // gets HidFrame in place of BarCodeFrame.
    s.BarCodeFlag = 3;
    ConFigReaderForm window(t.program);
    window.show();
    EXPECT_FALSE(window.BarCodeFrame->isVisible());
    EXPECT_TRUE(window.HidFrame->isVisible());
    EXPECT_EQ(window.ProxSkipCharsTextBox->text(), QStringLiteral("2"));
    EXPECT_EQ(window.ProxUseMiddleCharsTextBox->text(), QStringLiteral("26"));
    EXPECT_EQ(window.ProxComPortTextBox->text(), QStringLiteral("5"));
}

TEST_F(SettingsWindowsTest, DirectoriesAreStoredWrittenAndReadBackByTheWindowsOk)
{
    DirForm window(t.program);
    window.show();
    EXPECT_EQ(window.NamesText->text(), t.path(QStringLiteral("names/")));
    // The chooser starts in the directory now set, with its closing slash, and returns one
    // without; the start path also shows that button 1 belongs to the log.
    window.chooseDirectory = [&](const QString& start) {
        EXPECT_EQ(start, t.path(QStringLiteral("logs/")));
        return t.path(QStringLiteral("logs"));
    };
    window.browseButtons[1]->click();
    // A lone slash between blanks stands for the program directory, as the settings read back
    // below confirm.
    window.NamesText->setText(QStringLiteral(" / "));
    window.LockLogCheck->setChecked(false);
    window.OKBut->click();
    // Read directly, not through written(), which would save the file itself and hide an OK that
    // had not.
    EXPECT_EQ(t.readFile(QStringLiteral("TOLVANE.INI")), golden("directories-typed.ini"));
    // Read back: the program directory again, and the employees loaded from it.
    EXPECT_EQ(s.NamesDirectory, t.directoryPath());
    // The chosen directory came without a closing separator, so a backslash was put in before the
    // file name.
    EXPECT_EQ(s.LogFilePath, t.path(QStringLiteral("logs\\LOG.TXT")));
    EXPECT_EQ(t.program.employees.EmployeeCount, 3);
    // A new window shows the program directory as an empty box, not as its full path.
    DirForm again(t.program);
    EXPECT_TRUE(again.NamesText->text().isEmpty());
}

TEST_F(SettingsWindowsTest, UnrecognisedIdPolicyStoresBitsLimitsAndAnEditedMessage)
{
    UnKnowFo window(t.program);
    window.show();
    EXPECT_TRUE(window.EnableUnkownCheck->isChecked());
    EXPECT_TRUE(window.AskNameCheck->isChecked());
    EXPECT_EQ(window.WristLoText->text(), QStringLiteral("0.5"));
    EXPECT_EQ(window.UnknownIDmessageText->text(), QStringLiteral("Badge unknown - see the office"));
    window.AllowNameChangeCheck->setChecked(true);
    window.WristHiText->setText(QStringLiteral("DipSw"));
    // The comma brings one message, and the text is still stored, in the form the expected file
    // holds.
    window.UnknownIDmessageText->setText(QStringLiteral("Badge unknown, see office"));
    window.OkBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Sorry, commas are not allowed in the unknown id message."});
    EXPECT_EQ(written(), golden("unknown-typed.ini"));
}

TEST_F(SettingsWindowsTest, CertificationStoresAccessDaysAndMonthsAndHidesThePassword)
{
    CertExForm window(t.program);
    window.show();
    EXPECT_TRUE(window.CertExRadio2->isChecked());
    EXPECT_EQ(window.CertExEdit3->echoMode(), QLineEdit::Password);
    // Enter in this window therefore presses Cancel and stores nothing by accident.
    EXPECT_TRUE(window.CertExCancelBut->isDefault());
    window.CertExRadio1->click();
    // A number below zero is typed on purpose; the expected file holds what the window makes of
    // it.
    window.CertExEdit1->setText(QStringLiteral("-1"));
    window.RetrainingIntervalMonthsEdit->setText(QStringLiteral("6"));
    window.CertExOKBut->click();
    EXPECT_EQ(written(), golden("certification-typed.ini"));
}

TEST_F(SettingsWindowsTest, CancelStoresNothing)
{
    {
        // The windows are not shown here, as a click reaches a hidden button too. Each block
        // closes and destroys its window before the next one loads the settings.
        Configform window(t.program, tester, true);
        window.CompanyNameTextBox->setText(QStringLiteral("Other"));
        window.CancelBut->click();
    }
    {
        UnKnowFo window(t.program);
        window.WorkGroupText->setText(QStringLiteral("ZZ"));
        window.CancelBut->click();
    }
    {
        CertExForm window(t.program);
        window.CertExEdit1->setText(QStringLiteral("99"));
        window.CertExCancelBut->click();
    }
    // One comparison covers the three windows, since any value that slipped through would still be
    // in memory.
    EXPECT_EQ(written(), golden("configured.ini"));
}

// Uses the same setup under a suite name of its own.
class LimitsFormTest : public SettingsWindowsTest {};

TEST_F(LimitsFormTest, TheCommandOpensOneModelessWindowAndBringsItForwardWhenAskedAgain)
{
    QWidget mainWindow;
    Devices devices(t.program);
    const SettingsCommand* command = FindSettingsCommand(u"mnuChangeAllLimits");
    ASSERT_NE(command, nullptr);
    RunSettingsWindowCommand(t.program, devices, devices.badgeReader(), devices.localTester(), false, *command,
                             &mainWindow, [] {});
    // The second request must find the window already open under the main window instead of
    // building another.
    RunSettingsWindowCommand(t.program, devices, devices.badgeReader(), devices.localTester(), false, *command,
                             &mainWindow, [] {});
    const QList<LimitsForm*> open = mainWindow.findChildren<LimitsForm*>();
    ASSERT_EQ(open.size(), 1);
    EXPECT_TRUE(open.first()->isVisible());
    EXPECT_FALSE(open.first()->isModal());
}

TEST_F(LimitsFormTest, OkIsEnabledByAnyUseBoxAndWritesTheTickedLimitsToEveryone)
{
    // Created with new because closing it schedules its deletion, which a local object would not
    // survive. The pointer is not used after the accepted OK.
    auto* window = new LimitsForm(t.program);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->WristHiText->text(), QStringLiteral("12.5"));
    EXPECT_EQ(window->WristLoText->text(), QStringLiteral("DipSw"));
    EXPECT_FALSE(window->OKBut->isEnabled());
    window->ChangeFootHiCheck->click();
    // The second click clears the box again. OK stays enabled once a box has been touched, and the
    // foot limit must later be left alone.
    window->ChangeFootHiCheck->click();
    EXPECT_TRUE(window->OKBut->isEnabled());
    window->ChangeWristHiCheck->click();
    window->WristHiText->setText(QStringLiteral("20"));

    // Declining the question keeps the window open with its entries, so OK can be pressed again
    // below.
    t.ui.answerMessageBox(MessageResult::Cancel);
    window->OKBut->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{" Are you sure you want to change the limits?"});

    t.ui.answerMessageBox(MessageResult::Ok);
    window->OKBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{" Are you sure you want to change the limits?"});
    const EmployeeTable& employees = t.program.employees;
    ASSERT_EQ(employees.EmployeeCount, 3);
    for (qint32 row = 0; row < 3; ++row) {
        // The limit goes to every employee and not just to the current one, and each row is
        // flagged as updated.
        EXPECT_EQ(employees[row].WristMax, 20.0f) << row;
        EXPECT_TRUE(employees[row].EmployeeUpdateFlag) << row;
    }
    // The box for this limit ended unticked, so the old value stays.
    EXPECT_EQ(employees[1].FootMax, 100.0f);
    EXPECT_TRUE(t.readFile(QStringLiteral("names/NAMES.TXT")).contains("20.00"));
}

// A "Use this setting" box changed without a click: as a screen reader or switch
// device toggles it, as a program sets it, and from the keyboard.
TEST_F(LimitsFormTest, OkFollowsAUseBoxHoweverItsStateChanges)
{
    // A way of changing the box, which must leave it ticked when it starts unticked.
    struct Way {
        const char* name;
        std::function<void(QCheckBox&)> change;
    };
    // clang-format off
    const Way ways[] = {
        {"accessible toggle action",
         [](QCheckBox& box) {
             QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
             // These assertions return from the lambda only; the checks after the call still run
             // and fail for that box.
             ASSERT_NE(accessible, nullptr);
             ASSERT_NE(accessible->actionInterface(), nullptr);
             ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(
                 QAccessibleActionInterface::toggleAction()));
             accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
         }},
        {"setChecked", [](QCheckBox& box) { box.setChecked(true); }},
        {"Space key",
         [](QCheckBox& box) {
             // A check box changes when the key is released, so the press alone would do nothing.
             for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                 QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                 QCoreApplication::sendEvent(&box, &key);
             }
         }},
    };
    // clang-format on
    for (const Way& way : ways) {
        // A new window for each way, so the boxes start unticked again.
        LimitsForm window(t.program);
        window.show();
        for (QCheckBox* box : {window.ChangeWristHiCheck, window.ChangeWristLoCheck, window.ChangeFootHiCheck,
                               window.ChangeFootLoCheck, window.ChangeWristStrapCheck, window.ChangeFootStrapCheck}) {
            SCOPED_TRACE(way.name + std::string(" on ") + box->objectName().toStdString());
            // The box before has already enabled OK, so it is disabled by hand; otherwise only the
            // first box would be tested.
            window.OKBut->setEnabled(false);
            way.change(*box);
            EXPECT_TRUE(box->isChecked());
            EXPECT_TRUE(window.OKBut->isEnabled());
        }
        window.close();
    }
}

TEST_F(LimitsFormTest, TesterLimitsFillTheBoxesAndCancelReadsTheEmployeesAgain)
{
    LimitsForm window(t.program);
    window.show();
    // Puts DipSw in the four limit boxes and ticks both tests, then tells the person what that
    // word means.
    window.SetDefaultsBut->click();
    for (QLineEdit* box : {window.WristHiText, window.WristLoText, window.FootHiText, window.FootLoText})
        EXPECT_EQ(box->text(), QStringLiteral("DipSw"));
    EXPECT_TRUE(window.WristCheck->isChecked() && window.FootCheck->isChecked());
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Setting the limits to DipSw will automatically use the limits "
                                                 "that are set into the combo meter DIP switches."});
    t.program.employees.changeRow(0).WristMax = 99; // a change in memory only
    // Cancel loads the employees from the file again, so the 99 set in memory gives way to the
    // stored 12.5.
    window.CancelBut->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(t.program.employees[0].WristMax, 12.5f);
}

} // namespace
