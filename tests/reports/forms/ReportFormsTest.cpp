/*
 * Drives the report viewer, the help window and the employee picker as real Qt widgets and checks
 * what they show, print, launch or store. Most tests build a window directly and click its
 * buttons; one runs a whole report command through WidgetReportWindows, so that picker, report
 * file and viewer are used in turn. The picker hands its result on through the shared selection,
 * which the report code then reads. Answers to prompts, dialogs and modal windows have to be
 * prepared before the call that opens them, because that call does not return until they are
 * closed.
 */
#include "reports/forms/DispForm.h"
#include "reports/forms/IndividualEmployeeSelectionForm.h"
#include "reports/forms/WidgetReportWindows.h"

#include "support/FakeReportWindows.h"
#include "reports/ReportCommands.h"
#include "reports/ReportFixture.h"
#include "support/ModalWindows.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

#include <gtest/gtest.h>

class ReportForms : public ReportFixture {
protected:
    // Takes the place of the real report windows for viewers built directly in a test; answers for
    // the print dialog are queued on it.
    FakeReportWindows windows{program};
};

TEST_F(ReportForms, TheViewerShowsTheCallersTextAndOffersTheMacroOnlyWhenAsked)
{
    DispForm viewer(program, windows);
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Monthly Report"));
    EXPECT_EQ(viewer.CloseBut->text(), QStringLiteral("Close"));
    EXPECT_TRUE(viewer.CloseBut->isDefault());
    EXPECT_EQ(viewer.PrintBut->text(), QStringLiteral("Print"));
    EXPECT_EQ(viewer.PrintViaMacroBut->text(), QStringLiteral("Print via macro"));

    // The text is passed in with CRLF line ends, but the text box gives back a single newline for
    // each, so the expected text has "\n". The last value decides whether the macro button is
    // wanted.
    viewer.present({QStringLiteral("Daily"), QStringLiteral("one\r\ntwo\r\n"), QStringLiteral("Courier"), 8.5, false});
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Daily"));
    EXPECT_EQ(viewer.TextBox->toPlainText(), QStringLiteral("one\ntwo\n"));
    EXPECT_EQ(viewer.TextBox->font().pointSizeF(), 8.5);
    EXPECT_TRUE(viewer.PrintViaMacroBut->isHidden());

    // Esc presses "Print via macro" only while it is shown.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key event is sent straight to the viewer, so the result does not depend on which widget
    // has the focus.
    QApplication::sendEvent(&viewer, &escape);
    EXPECT_TRUE(test.processes.launches().empty());

    // The setting holds the bare file name. The launch further down gets the full path in the test
    // directory, as the argument of the shell.
    test.writeFile(QStringLiteral("Report.bat"), "lpr REPORT.TXT\n");
    program.settings.PrintMacroName = QStringLiteral("Report.bat");
    viewer.present({QStringLiteral("Monthly"), QString(), QStringLiteral("Courier"), 7.5, true});
    EXPECT_FALSE(viewer.PrintViaMacroBut->isHidden());
    QApplication::sendEvent(&viewer, &escape);
    ASSERT_EQ(test.processes.launches().size(), 1u);
    EXPECT_EQ(test.processes.launches()[0].program, QStringLiteral("/bin/sh"));
    EXPECT_EQ(test.processes.launches()[0].arguments, QStringList{test.path(QStringLiteral("Report.bat"))});
}

TEST_F(ReportForms, PrintInTheViewerPrintsTheLinesSelectedInTheTextBox)
{
    DispForm viewer(program, windows);
    viewer.present({QStringLiteral("Daily"), QStringLiteral("first line\r\nsecond line\r\nthird line\r\n"),
                    QStringLiteral("Courier"), 7.5, false});
    QTextCursor cursor = viewer.TextBox->textCursor();
    // Positions count one character for a line break. The selection runs from 11, the start of
    // "second line", to 26, after "thi", so its last line is only partly selected.
    cursor.setPosition(int(QStringLiteral("first line\n").size()));
    cursor.setPosition(int(QStringLiteral("first line\nsecond line\nthi").size()), QTextCursor::KeepAnchor);
    viewer.TextBox->setTextCursor(cursor);
    // The answer must be queued before the click, since the click asks for the print choice and
    // prints before it returns.
    windows.answerPrintDialog(PrintChoice{1, PrintOrientation::Portrait});
    viewer.PrintBut->click();
    EXPECT_TRUE(test.ui.nothingShown()) << "no hint with a selection";
    ASSERT_EQ(test.printer.documents().size(), 1u);
    // Two empty lines, the title and another empty line come before the selection, and one empty
    // line follows it. The partly selected line is printed as far as it was selected.
    EXPECT_EQ(test.printer.documents()[0].lines(), (QStringList{"", "", "Daily", "", "second line", "thi", ""}));
}

TEST_F(ReportForms, TheHelpWindowShowsHelpTxtOrOpensEmptyAfterTellingItIsMissing)
{
    program.settings.HelpTxtPath = test.path(QStringLiteral("HELP.TXT"));
    {
        // The file is read while the window is being built, so the message is already there on the
        // next line. The block destroys this window before the file is written and a second one is
        // built.
        HelpForm help(program);
        EXPECT_EQ(test.ui.takeShownTexts(), QStringList{" Error opening help file " + program.settings.HelpTxtPath});
        EXPECT_EQ(help.windowTitle(), QStringLiteral("Help.txt"));
        EXPECT_TRUE(help.TextBox->toPlainText().isEmpty());
    }
    test.writeFile(QStringLiteral("HELP.TXT"), "Press Test.\r\nWait for the green light.\r\n");
    HelpForm help(program);
    EXPECT_EQ(help.TextBox->toPlainText(), QStringLiteral("Press Test.\nWait for the green light.\n"));
}

TEST_F(ReportForms, AReportCommandOnTheScreenPicksInThePickerAndShowsTheFileInTheViewer)
{
    addFixtureStaff();
    useFixtureLog();
    WidgetReportWindows screen(program, nullptr);
    // One answer for the starting date and one for the stopping date, taken in that order.
    test.ui.answerInput(QStringLiteral("12/14/26"));
    test.ui.answerInput(QStringLiteral("12/14/26"));
    QString viewerTitle;
    QString viewerText;
    // Both handlers must be in place before their windows open. The viewer's handler is therefore
    // registered inside the picker's, before OK lets the command go on to the report.
    WhenModalOpens<IndividualEmployeeSelectionForm>([&](IndividualEmployeeSelectionForm& picker) {
        picker.EmployeeSelectionCombo->setCurrentIndex(0);
        WhenModalOpens<DispForm>([&](DispForm& viewer) {
            // Copied out because the viewer belongs to the command, while the checks on its title
            // and text run after the command has returned.
            viewerTitle = viewer.windowTitle();
            viewerText = viewer.TextBox->toPlainText();
            EXPECT_TRUE(viewer.PrintViaMacroBut->isHidden()) << "no Indiv.bat in the program directory";
            viewer.CloseBut->click();
        });
        picker.OKBut->click();
    });
    RunReportCommand(program, screen, *FindReportCommand(u"mnuIndividualLog"));
    EXPECT_EQ(test.ui.takeShownTexts(),
              QStringList({QStringLiteral("Please enter the starting date to generate a report for "),
                           QStringLiteral("Please enter the stopping date to generate a report for ")}));
    EXPECT_EQ(selection.ReportEmployeeName, QStringLiteral("Brandt, Odile"));
    EXPECT_TRUE(viewerTitle.startsWith(QStringLiteral("ISO-9000 ESD Protection Individual Log Report   Acme Tools")));
    const QStringList report = fileLines(QStringLiteral("INDIV.TXT"));
    ASSERT_FALSE(report.filter(QStringLiteral("Brandt")).isEmpty());
    // One line is compared instead of the whole file, so the different line ends of the file and
    // the text box do not matter.
    EXPECT_TRUE(viewerText.contains(report.filter(QStringLiteral("Brandt")).first()));
    EXPECT_TRUE(program.settings.PrintMacroName.isEmpty());
}

class EmployeePickerForm : public ReportForms {
protected:
    // Starts from an old selection that matches no expected result, so a picker that leaves the
    // selection untouched cannot pass for one that set it.
    EmployeePickerForm()
    {
        addFixtureStaff();
        selection.ReportEmployeeName = QStringLiteral("Old, Name");
        selection.ReportEmployeeIndex = 7;
    }
};

TEST_F(EmployeePickerForm, ListsEveryEmployeeAndOpensWithNothingChosen)
{
    IndividualEmployeeSelectionForm picker(program);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Individual Employee Selection Window"));
    ASSERT_EQ(picker.EmployeeSelectionCombo->count(), program.employees.EmployeeCount);
    EXPECT_EQ(picker.EmployeeSelectionCombo->itemText(2), QStringLiteral("Kowalski, Anna"));
    // An index of -1 means that no entry is chosen. OK must be able to tell this from a choice of
    // the first employee, which is index 0.
    EXPECT_EQ(picker.EmployeeSelectionCombo->currentIndex(), -1);
    EXPECT_TRUE(picker.EmployeeSelectionCombo->currentText().isEmpty());
    EXPECT_TRUE(picker.AllBut->isEnabled());
    EXPECT_TRUE(picker.HelpLab->text().startsWith(QStringLiteral("If a report is desired for a single employee")));
}

TEST_F(EmployeePickerForm, TheButtonsAndTheTitleBarSetTheChosenEmployee)
{
    // The name and the row together tell three results apart: a name with its row is one employee,
    // a single blank with -1 is everybody, and an empty name with -1 is a cancel. The row alone
    // cannot tell the last two apart.
    struct Case {
        const char* name;
        std::function<void(IndividualEmployeeSelectionForm&)> act;
        QString employeeName;
        qint32 row;
    };
    const Case cases[] = {
        {"an entry chosen",
         [](IndividualEmployeeSelectionForm& p) {
             p.EmployeeSelectionCombo->setCurrentIndex(2);
             p.OKBut->click();
         },
         QStringLiteral("Kowalski, Anna"), 2},
        {"a name typed",
         [](IndividualEmployeeSelectionForm& p) {
             p.EmployeeSelectionCombo->lineEdit()->setText(QStringLiteral("Lindqvist, Per"));
             p.OKBut->click();
         },
         QStringLiteral("Lindqvist, Per"), 3},
        {"a name typed that is nobody's: cancel",
         [](IndividualEmployeeSelectionForm& p) {
             // One letter short of "Lindqvist, Per": the beginning of a real name is not accepted
             // as that employee.
             p.EmployeeSelectionCombo->lineEdit()->setText(QStringLiteral("Lindqvist, Pe"));
             p.OKBut->click();
         },
         QString(), -1},
        {"OK with nothing chosen: everybody", [](IndividualEmployeeSelectionForm& p) { p.OKBut->click(); },
         QStringLiteral(" "), -1},
        {"All", [](IndividualEmployeeSelectionForm& p) { p.AllBut->click(); }, QStringLiteral(" "), -1},
        {"Cancel", [](IndividualEmployeeSelectionForm& p) { p.CancelBut->click(); }, QString(), -1},
        {"closed by the title bar: cancel", [](IndividualEmployeeSelectionForm& p) { p.close(); }, QString(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts again from the old selection, or the result of the case before could
        // satisfy the checks.
        selection.ReportEmployeeName = QStringLiteral("Old, Name");
        selection.ReportEmployeeIndex = 7;
        IndividualEmployeeSelectionForm picker(program);
        // The picker must be visible first, or the check that the action closed it would pass
        // without proving anything.
        picker.show();
        c.act(picker);
        EXPECT_FALSE(picker.isVisible());
        EXPECT_EQ(selection.ReportEmployeeName, c.employeeName);
        EXPECT_EQ(selection.ReportEmployeeIndex, c.row);
    }
}

TEST_F(EmployeePickerForm, TheAttendancePreparationChoosesTheFirstEntryOrNothingInAnEmptyTable)
{
    // The values, in order: the All button is disabled, the help text is replaced, and the first
    // entry is chosen on opening.
    const PickerPreparation attendance{false, QStringLiteral("Click on the arrow and select an Employee."), true};
    {
        IndividualEmployeeSelectionForm picker(program);
        picker.prepare(attendance);
        EXPECT_FALSE(picker.AllBut->isEnabled());
        EXPECT_EQ(picker.HelpLab->text(), QStringLiteral("Click on the arrow and select an Employee."));
        EXPECT_EQ(picker.EmployeeSelectionCombo->currentIndex(), 0);
        EXPECT_EQ(picker.EmployeeSelectionCombo->currentText(), QStringLiteral("Brandt, Odile"));
    }
    // Clearing the count is enough to empty the list, because the picker lists as many employees
    // as the count says. With no first entry to choose, the index stays at -1 and OK acts as it
    // does with nothing chosen.
    program.employees.EmployeeCount = 0;
    IndividualEmployeeSelectionForm picker(program);
    picker.prepare(attendance);
    EXPECT_EQ(picker.EmployeeSelectionCombo->count(), 0);
    EXPECT_EQ(picker.EmployeeSelectionCombo->currentIndex(), -1);
    picker.OKBut->click();
    EXPECT_EQ(selection.ReportEmployeeName, QStringLiteral(" ")) << "which the attendance command takes as no employee";
}
