/*
 * Works the employee record editor and the leave editor as a person would, with key events and
 * button clicks, and compares NAMES.TXT afterwards. SetUp saves three employees;
 * table.CurrentEmployee picks the row to show and has to be set before the form is built. Answers
 * to the forms' questions are queued before the click or scroll that raises them. Results are
 * mostly read back from the file, so a change that stayed in the window or in memory does not
 * pass.
 */
#include "admin/forms/LeaveControls.h"
#include "admin/forms/ModForm.h"
#include "admin/forms/SickForm.h"

#include "admin/EditorFixture.h"
#include "support/FakeReportWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

class EditorFormsTest : public EditorFixture {
protected:
    void SetUp() override
    {
        s.PrinterFontName = QStringLiteral("Courier");
        s.PrinterFontSize = 10;
        // Rows count from 0 in the table and from 1 in the window: Ng is row 1 and shows as number
        // 2.
        saveEmployees(
            {{"Harrow", "Tove", "SHIP-123", "78"}, {"Ng", "Al", "SHIP-124", "124"}, {"Carr", "Bo", "DOCK-9", "9"}});
    }

    // Keys as the person presses them, each passing the box's own checks.
    static void pressKeys(QWidget* widget, const QString& text)
    {
        // Sends one event per character, with no key code, as the box takes its input from the
        // event's text. Setting the text directly would bypass the validator.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
        }
    }

    static void type(QLineEdit* box, const QString& text)
    {
        // With the old text selected, the first accepted key replaces it, while a refused key
        // leaves it standing. An empty text has no key to do the replacing, so the selection is
        // deleted instead.
        box->selectAll();
        if (text.isEmpty())
            box->del();
        pressKeys(box, text);
    }

    FakeReportWindows windows{program};
};

TEST_F(EditorFormsTest, TheRecordEditorShowsTypesAndModifiesIntoNamesTxt)
{
    table.CurrentEmployee = 1;
    ModForm form(program, windows);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Modify Names"));
    EXPECT_EQ(form.UserNumText->text(), QStringLiteral("2"));
    EXPECT_EQ(form.LastNameText->text(), QStringLiteral("Ng"));
    EXPECT_EQ(form.GroupText->text(), QStringLiteral("SHIP"));
    EXPECT_EQ(form.IDText->text(), QStringLiteral("124"));
    EXPECT_EQ(form.WristLoText->text(), QStringLiteral("0.75"));
    EXPECT_TRUE(form.WristCheck->isChecked());
    EXPECT_FALSE(form.FootCheck->isChecked());
    // Three rows give a scroll range of 0 to 2, and the value is the row itself, one less than the
    // number shown.
    EXPECT_EQ(form.UserNumScroll->maximum(), 2);
    EXPECT_EQ(form.UserNumScroll->value(), 1);
    EXPECT_TRUE(form.CancelBut->isDefault());
    EXPECT_NE(form.findChild<QPushButton*>(QStringLiteral("eXpiredBut")), nullptr);

    type(form.BadgeText, QStringLiteral("4711"));
    // The word DipSw in a limit box is stored as -1, which the file check below expects in
    // WristMax.
    type(form.WristHiText, QStringLiteral("DipSw"));
    form.FootCheck->click();
    // The button fills in both the code and the start date, here the test clock's day.
    form.LeaveFrame->statusButton(u'V')->click();
    EXPECT_EQ(form.LeaveFrame->StatusText->text(), QStringLiteral("V"));
    EXPECT_EQ(form.LeaveFrame->StatusStartDateText->text(), QStringLiteral("12/15/26"));
    // Use puts the code into the attendance the form holds; Modify then carries the record to the
    // file. Without Use the day would stay unmarked.
    form.LeaveFrame->UseBut->click();
    form.ModifyBut->click();
    EXPECT_TRUE(t.ui.nothingShown());
    const std::vector<EmployeeRecord> rows = fileRows();
    EXPECT_EQ(rows[1].EmployeeBadge, QStringLiteral("4711"));
    EXPECT_EQ(rows[1].WristMax, -1.0f);
    // A ticked requirement is stored as -1, not 1.
    EXPECT_EQ(rows[1].FootRequired, -1);
    EXPECT_EQ(rows[1].EmployeeStatus, QStringLiteral("V"));
    // Attendance is indexed by day of the year from 0: December 15, 2026 is day 349, so its mark
    // is at 348.
    EXPECT_EQ(rows[1].EmployeeAttendance[348], u'V');
    EXPECT_TRUE(rows[1].EmployeeUpdateFlag);
}

// Commas would split a NAMES.TXT line: each field typed with one is stored with
// ";" in its place, and the person is told, field by field, as the other entry windows tell.
TEST_F(EditorFormsTest, CommasTypedIntoTheNamesIdAndBadgeBecomeSemicolonsAndThePersonIsTold)
{
    table.CurrentEmployee = 1;
    ModForm form(program, windows);
    type(form.LastNameText, QStringLiteral("Ng, Jr"));
    type(form.FirstNameText, QStringLiteral("Al,B"));
    type(form.GroupText, QStringLiteral("SH,IP"));
    type(form.IDText, QStringLiteral("12,4"));
    type(form.BadgeText, QStringLiteral("4,711"));
    t.ui.answerMessageBox(MessageResult::Yes); // the name changed: modify it?
    form.ModifyBut->click();
    // The question comes first and names the employee as stored, not as typed. The comma messages
    // follow in the order last name, first name, group, id, badge.
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{
                                         "Do you want to modify Al Ng",
                                         "Sorry, commas are not allowed in the last name string.",
                                         "Sorry, commas are not allowed in the first name string.",
                                         "Sorry, commas are not allowed in the group-badge:id string.",
                                         "Sorry, commas are not allowed in the id string.",
                                         "Sorry, commas are not allowed in the badge string.",
                                     }));
    const std::vector<EmployeeRecord> rows = fileRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].EmployeeLastName, QStringLiteral("Ng; Jr"));
    EXPECT_EQ(rows[1].EmployeeFirstName, QStringLiteral("Al;B"));
    // Group and id are joined by a hyphen after the commas are replaced: "SH;IP" and "12;4" give
    // "SH;IP-12;4".
    EXPECT_EQ(rows[1].EmployeeId, QStringLiteral("SH;IP-12;4"));
    EXPECT_EQ(rows[1].EmployeeBadge, QStringLiteral("4;711"));

    // Append tells the same; a field without a comma says nothing.
    type(form.LastNameText, QStringLiteral("Dale,Eve"));
    type(form.FirstNameText, QStringLiteral("Eve"));
    type(form.GroupText, QString());
    type(form.IDText, QStringLiteral("55"));
    type(form.BadgeText, QStringLiteral("55"));
    t.ui.answerMessageBox(MessageResult::No); // keep the yearly leave
    form.AppendBut->click();
    // On Append the leave question comes before the comma messages, and only the last name has a
    // comma here.
    EXPECT_EQ(t.ui.takeShownTexts(),
              (QStringList{ClearLeaveQuestion, "Sorry, commas are not allowed in the last name string."}));
    EXPECT_EQ(fileLastNames(), (QStringList{"Harrow", "Ng; Jr", "Carr", "Dale;Eve"}));
}

TEST_F(EditorFormsTest, MovingTheScrollBarAsksAboutAChangeAndShowsTheNextRecord)
{
    table.CurrentEmployee = 0;
    ModForm form(program, windows);
    // Only a date changed: nothing asked, and the change is lost.
    type(form.CertificationDateText, QStringLiteral("1/1/2030"));
    // Moving the bar makes the form decide about the record it is leaving before it loads the next
    // one.
    form.UserNumScroll->setValue(1);
    EXPECT_TRUE(t.ui.nothingShown());
    EXPECT_EQ(form.LastNameText->text(), QStringLiteral("Ng"));
    EXPECT_EQ(form.UserNumText->text(), QStringLiteral("2"));

    type(form.FootLoText, QStringLiteral("3"));
    t.ui.answerMessageBox(MessageResult::Yes);
    form.UserNumScroll->setValue(2);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{ApplyQuestion});
    // The answer Yes saves to row 1, the record being left, although the window already shows row
    // 2.
    EXPECT_EQ(fileRows()[1].FootMin, 3.0f);
    EXPECT_EQ(form.LastNameText->text(), QStringLiteral("Carr"));
    // Checked after the later save has rewritten the file, so the dropped date did not slip in
    // with it either.
    EXPECT_NE(fileRows()[0].CertificationExpiration, QDate(2030, 1, 1));
}

TEST_F(EditorFormsTest, AppendInsertAndDeleteButtonsRewriteNamesTxt)
{
    table.CurrentEmployee = 0;
    ModForm form(program, windows);
    type(form.LastNameText, QStringLiteral("Dale"));
    type(form.FirstNameText, QStringLiteral("Eve"));
    type(form.IDText, QStringLiteral("55"));
    form.BadgeText->clear();
    t.ui.answerMessageBox(MessageResult::Yes);
    form.AppendBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{ClearLeaveQuestion});
    EXPECT_EQ(fileLastNames(), (QStringList{"Harrow", "Ng", "Carr", "Dale"}));
    // After Append the window moves to the new record, the fourth, and the scroll range grows to 0
    // to 3.
    EXPECT_EQ(form.UserNumText->text(), QStringLiteral("4"));
    EXPECT_EQ(form.UserNumScroll->maximum(), 3);

    // Insert takes its place from the number box: 2 means row 1, so Finn lands between Harrow and
    // Ng and the later rows move down.
    type(form.UserNumText, QStringLiteral("2"));
    type(form.LastNameText, QStringLiteral("Finn"));
    type(form.IDText, QStringLiteral("56"));
    t.ui.answerMessageBox(MessageResult::No);
    form.InsertBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{ClearLeaveQuestion});
    EXPECT_EQ(fileLastNames(), (QStringList{"Harrow", "Finn", "Ng", "Carr", "Dale"}));
    EXPECT_EQ(form.UserNumScroll->value(), 1);

    // The window is on the inserted line; Delete removes it and shows the record moved up.
    t.ui.answerMessageBox(MessageResult::Yes);
    form.DeleteBut->click();
    // The first name is Eve because that box still held what was typed for the appended record.
    EXPECT_EQ(t.ui.takeShownTexts().value(0), QStringLiteral("Do you want to delete Eve Finn"));
    EXPECT_EQ(fileLastNames(), (QStringList{"Harrow", "Ng", "Carr", "Dale"}));
    EXPECT_EQ(form.LastNameText->text(), QStringLiteral("Ng"));
}

TEST_F(EditorFormsTest, EscapeActsAsCancelAndAsksAboutAnUnsavedChange)
{
    table.CurrentEmployee = 2;
    ModForm form(program, windows);
    // Shown first, since a window never shown would pass the later check that it is no longer
    // visible.
    form.show();
    type(form.LeaveFrame->StatusText, QStringLiteral("S"));
    t.ui.answerMessageBox(MessageResult::No);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form, &escape);
    EXPECT_EQ(t.ui.takeShownTexts().size(), 1);
    EXPECT_FALSE(form.isVisible());
    // Answering No drops the typed S, and the file keeps the old code.
    EXPECT_EQ(fileRows()[2].EmployeeStatus, QStringLiteral("A"));
}

TEST_F(EditorFormsTest, TheScrollBarReachesEveryRowOfAFullTableAndAppendIsRefused)
{
    QByteArray text = "# one\r\n# two\r\n";
    // Runs from 0 to 100000 inclusive, which makes 100001 rows; the two lines starting with # are
    // not counted.
    for (int row = 0; row <= 100000; ++row)
        text += "L" + QByteArray::number(row) + ", F, 1-" + QByteArray::number(row) + "\r\n";
    writeNames(text);
    ASSERT_TRUE(LoadNamesFile(program));
    ASSERT_EQ(table.EmployeeCount, 100001);
    table.CurrentEmployee = 0;
    ModForm form(program, windows);
    EXPECT_EQ(form.UserNumScroll->maximum(), 100000);
    form.UserNumScroll->setValue(100000);
    EXPECT_EQ(form.LastNameText->text(), QStringLiteral("L100000"));
    EXPECT_EQ(form.UserNumText->text(), QStringLiteral("100001"));
    EXPECT_TRUE(t.ui.nothingShown());

    const QByteArray before = names();
    // Append asks about the leave before it finds the table full, so this question needs an answer
    // and the refusal is the second text.
    t.ui.answerMessageBox(MessageResult::No);
    form.AppendBut->click();
    EXPECT_EQ(t.ui.takeShownTexts().value(1),
              QStringLiteral("The names.txt file holds as many names as it can, so no name can be added."));
    EXPECT_EQ(names(), before);
}

TEST_F(EditorFormsTest, TheStatusBoxTakesOnlyOneLeaveCode)
{
    SickForm form(program, windows);
    QLineEdit* status = form.LeaveFrame->StatusText;
    ASSERT_EQ(status->text(), QStringLiteral("A"));
    type(status, QStringLiteral("Q"));
    EXPECT_EQ(status->text(), QStringLiteral("A"));
    // The lower-case h is a code of its own and is kept in that case.
    type(status, QStringLiteral("h"));
    EXPECT_EQ(status->text(), QStringLiteral("h"));
    // Typed without selecting first, so it would make "hS"; a second character is refused even
    // when it is a valid code.
    pressKeys(status, QStringLiteral("S"));
    EXPECT_EQ(status->text(), QStringLiteral("h"));
    type(status, QStringLiteral(","));
    EXPECT_EQ(status->text(), QStringLiteral("h"));
}

TEST_F(EditorFormsTest, TheLeaveEditorStoresHolidayTodayOnOk)
{
    table.CurrentEmployee = 1;
    SickForm form(program, windows);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Modify sick and vacation time"));
    EXPECT_NE(form.findChild<QPushButton*>(QStringLiteral("Command1")), nullptr);
    form.LeaveFrame->statusButton(u'h')->click();
    form.LeaveFrame->UseBut->click();
    form.OKBut->click();
    EXPECT_TRUE(t.ui.nothingShown());
    const EmployeeRecord ng = fileRows()[1];
    EXPECT_EQ(ng.EmployeeStatus, QStringLiteral("h"));
    // The date was never typed: the status button took it from the program's clock.
    EXPECT_EQ(ng.StatusStartDate, t.clock.today());
    EXPECT_EQ(ng.EmployeeAttendance[348], u'h');
    EXPECT_TRUE(ng.EmployeeUpdateFlag);
    EXPECT_EQ(table.CurrentEmployee, 1);
}

TEST_F(EditorFormsTest, CancelAfterUpdateLeavesTheFileAsItWas)
{
    table.CurrentEmployee = 0;
    const QByteArray before = names();
    SickForm form(program, windows);
    form.LeaveFrame->statusButton(u'S')->click();
    form.LeaveFrame->UseBut->click();
    form.LeaveFrame->SummaryBut->click();
    // The viewer is indexed next, so the test must stop here if none was opened. The December line
    // then reads fourteen A marks and an S on the 15th, the clock's day.
    ASSERT_EQ(windows.viewers.size(), 1u);
    // The summary shows the mark not yet stored.
    EXPECT_TRUE(windows.viewers[0].content.text.contains(QStringLiteral("12  ") + QStringLiteral("A  ").repeated(14)
                                                         + QStringLiteral("S  ")));
    form.CancelBut->click();
    EXPECT_EQ(names(), before);
}

} // namespace
