/*
 * Drives EmployeeRecordEditor as its window would: open() or ShowRecord() turns a table row into
 * RecordFields, the test types into them, and Modify, Insert, Append or Delete stores the result
 * in NAMES.TXT. The editor keeps the row in RecordIndex and the leave string in LeaveCopy, apart
 * from the fields, so a test may have to change either. Expected questions are answered in
 * advance, and a queued answer can also rewrite the file while its question is open. Results are
 * mostly read back through the file's reader, so the expected values include what that reader
 * makes of a line.
 */
#include "admin/EmployeeRecordEditing.h"

#include "EditorFixture.h"
#include "settings/NamesChangeSaving.h"

#include <gtest/gtest.h>

namespace {

using Next = EmployeeRecordEditor::Next;

// Starts with three employees; Harrow and Ng share the group SHIP, while Carr's is DOCK.
class RecordEditorTest : public EditorFixture {
protected:
    void SetUp() override
    {
        saveEmployees(
            {{"Harrow", "Tove", "SHIP-123", "78"}, {"Ng", "Al", "SHIP-124", "124"}, {"Carr", "Bo", "DOCK-9", "9"}});
    }

    // The editor opened on a row, as the window opens it.
    RecordFields openOn(qint32 row)
    {
        // open() takes its row from CurrentEmployee, so this has to be set first.
        table.CurrentEmployee = row;
        RecordFields fields = editor.open();
        EXPECT_TRUE(t.ui.nothingShown());
        return fields;
    }

    // The fields appended as a new last record, leaving the leave string as it is;
    // told: what the person is told after the leave question.
    EmployeeRecord appended(const RecordFields& typed, const QStringList& told = {})
    {
        // A copy, because Append changes the fields it is given, the line number among them.
        RecordFields fields = typed;
        // No to the leave question keeps the leave string; Yes would reset it to 372 A's.
        t.ui.answerMessageBox(MessageResult::No);
        editor.Append(fields);
        EXPECT_EQ(t.ui.takeShownTexts(), QStringList{ClearLeaveQuestion} + told);
        const std::vector<EmployeeRecord> rows = fileRows();
        // Append puts the record last whatever line the fields name, so the newest row is at the
        // back.
        return rows.back();
    }

    EmployeeRecordEditor editor{program};
};

TEST_F(RecordEditorTest, ShowsTheRecordSplittingTheIdAtItsFirstDash)
{
    // Changed in memory alone, which is enough here: ShowRecord() reads the table, not the file.
    table.changeRow(1).EmployeeId = QStringLiteral("A-B-7");
    table.changeRow(2).EmployeeId = QStringLiteral("123");
    table.changeRow(0).WristMin = -1;
    table.changeRow(0).WristMax = 0;
    table.changeRow(0).FootMin = 0.075f;
    // Set directly, without open(), to move between rows as scrolling would.
    editor.RecordIndex = 1;
    RecordFields fields = editor.ShowRecord();
    EXPECT_EQ(fields.group, QStringLiteral("A"));
    EXPECT_EQ(fields.id, QStringLiteral("B-7"));
    // The line box counts from 1, RecordIndex from 0.
    EXPECT_EQ(fields.line, QStringLiteral("2"));
    editor.RecordIndex = 2;
    fields = editor.ShowRecord();
    // An ID without a dash is shown whole, with an empty group.
    EXPECT_EQ(fields.group, QString());
    EXPECT_EQ(fields.id, QStringLiteral("123"));
    editor.RecordIndex = 0;
    fields = editor.ShowRecord();
    EXPECT_EQ(fields.limits.wristLo, QStringLiteral("DipSw"));
    EXPECT_EQ(fields.limits.wristHi, QStringLiteral("DipSw"));
    EXPECT_EQ(fields.limits.footLo, QStringLiteral("0.075"));
    EXPECT_EQ(fields.statusStart, QStringLiteral("12/15/26"));
    // ShowRecord() also takes a fresh copy of the leave string, so edits made on another row do
    // not carry over.
    EXPECT_EQ(editor.LeaveCopy, table[0].EmployeeAttendance);
    // Nothing typed: nothing changed, "DipSw" standing for a limit of -1 or 0.
    EXPECT_FALSE(editor.isChanged(fields));
}

TEST_F(RecordEditorTest, StoresTheFieldsByTheStoreRules)
{
    // One row of the table below: type edits the fields, check looks at the record read back from
    // the file, and told lists the messages shown after the leave question.
    struct Case {
        const char* what;
        std::function<void(RecordFields&)> type;
        std::function<void(const EmployeeRecord&)> check;
        QStringList told = {};
    };
    const QDate today = t.clock.today();
    const Case cases[] = {
        {"group, ID and an empty badge",
         [](RecordFields& f) {
             f.group = "SHIP";
             f.id = "123";
             f.badge.clear();
         },
         [](const EmployeeRecord& e) {
             EXPECT_EQ(e.EmployeeId, QStringLiteral("SHIP-123"));
             // An empty badge takes the ID without its group: 123, not SHIP-123.
             EXPECT_EQ(e.EmployeeBadge, QStringLiteral("123"));
         }},
        {"empty names and ID into a cleared row",
         [](RecordFields& f) { f.lastName = f.firstName = f.group = f.id = f.badge = QString(); },
         [](const EmployeeRecord& e) {
             // Empty names become X and Y, and an empty ID becomes Z, which the empty badge then
             // copies. The group is added afterwards, on reading, so the badge has none.
             EXPECT_EQ(e.EmployeeLastName, QStringLiteral("X"));
             EXPECT_EQ(e.EmployeeFirstName, QStringLiteral("Y"));
             EXPECT_EQ(e.EmployeeId, QStringLiteral("7-Z")); // the reader's default group
             EXPECT_EQ(e.EmployeeBadge, QStringLiteral("Z"));
         }},
        {"commas, colons and blanks that would break the line",
         [](RecordFields& f) {
             // Commas and colons separate parts of a line in the file, so they are stored as
             // semicolons. Outer blanks and a leading # are dropped. Messages come for the two
             // commas; the colon and the # go without one.
             f.lastName = " Smith, Jr ";
             f.firstName = "#Ann";
             f.id = "12:3";
             f.badge = "4,5";
         },
         [](const EmployeeRecord& e) {
             EXPECT_EQ(e.EmployeeLastName, QStringLiteral("Smith; Jr"));
             EXPECT_EQ(e.EmployeeFirstName, QStringLiteral("Ann"));
             EXPECT_EQ(e.EmployeeId, QStringLiteral("SHIP-12;3"));
             EXPECT_EQ(e.EmployeeBadge, QStringLiteral("4;5"));
         },
         {"Sorry, commas are not allowed in the last name string.",
          "Sorry, commas are not allowed in the badge string."}},
        {"limits that are no positive number",
         [](RecordFields& f) {
             // Text, zero and negative numbers alike become -1, the automatic limit.
             // ChangeAllLimits differs here: it stores "DipSw" as 0.
             f.limits.wristLo = "DipSw";
             f.limits.footLo = "0";
             f.limits.wristHi = "-3";
             f.limits.footHi = "many";
         },
         [](const EmployeeRecord& e) {
             EXPECT_EQ(e.WristMin, -1.0f);
             EXPECT_EQ(e.FootMin, -1.0f);
             EXPECT_EQ(e.WristMax, -1.0f);
             EXPECT_EQ(e.FootMax, -1.0f);
         }},
        {"positive limits and ticks",
         [](RecordFields& f) {
             // 0.5 and 12.25 are exact in binary, so they can be compared for equality after the
             // way through the file.
             f.limits.wristLo = "0.5";
             f.limits.footLo = "";
             f.limits.wristHi = "12.25";
             f.limits.wristRequired = false;
             f.limits.footRequired = true;
         },
         [](const EmployeeRecord& e) {
             EXPECT_EQ(e.WristMin, 0.5f);
             EXPECT_EQ(e.FootMin, -1.0f);
             EXPECT_EQ(e.WristMax, 12.25f);
             // The ticks are stored as numbers, 0 for off and -1 for on.
             EXPECT_EQ(e.WristRequired, 0);
             EXPECT_EQ(e.FootRequired, -1);
         }},
        {"status, type and dates",
         [](RecordFields& f) {
             f.status = "";
             // A certification type is one character, so "23" keeps its 2.
             f.certificationType = "23";
             // The two years lie on either side of the turning point between centuries: 1995 comes
             // back as 2095, while 1996 stays 1996.
             f.statusStart = "6/1/1995";
             f.statusStop = "6/1/1996";
             f.certificationDate = "not a date";
         },
         [today](const EmployeeRecord& e) {
             EXPECT_EQ(e.EmployeeStatus, QStringLiteral("A"));
             EXPECT_EQ(e.CertificationType, QStringLiteral("2"));
             EXPECT_EQ(e.StatusStartDate, QDate(2095, 6, 1));
             EXPECT_EQ(e.StatusStopDate, QDate(1996, 6, 1));
             // As with the leave dates, text that is no date is stored as today.
             EXPECT_EQ(e.CertificationExpiration, today);
         }},
        {"an empty type and an invalid leave date",
         [](RecordFields& f) {
             f.certificationType = "";
             f.statusStart = "";
         },
         [today](const EmployeeRecord& e) {
             EXPECT_EQ(e.CertificationType, QStringLiteral("1"));
             EXPECT_EQ(e.StatusStartDate, today);
             // Checked on a plain case, but true of the new row as such: it is marked as updated
             // and starts without a password or a certification warning.
             EXPECT_TRUE(e.EmployeeUpdateFlag);
             EXPECT_TRUE(e.EmployeePassword.isEmpty());
             EXPECT_EQ(e.CertificationWarning, 0);
         }},
    };
    // Read once, before the loop. Later appends leave row 0 alone, so the cases share the same
    // starting fields.
    const RecordFields shown = openOn(0);
    for (const Case& c : cases) {
        // The checks sit in lambdas and in appended(), so a failure there would not otherwise tell
        // which case it belongs to.
        SCOPED_TRACE(c.what);
        RecordFields fields = shown;
        c.type(fields);
        c.check(appended(fields, c.told));
    }
}

TEST_F(RecordEditorTest, LimitsFollowTheSystemNumberFormatAndADecimalCommaSeesNoChange)
{
    // Set before the record is opened, since the boxes are filled in the format in force at that
    // moment.
    t.system.setLocale(QLocale(QLocale::German, QLocale::Germany));
    table.changeRow(0).FootMax = 12.35f;
    ASSERT_TRUE(WriteNamesFile(program));
    RecordFields fields = openOn(0);
    EXPECT_EQ(fields.limits.wristLo, QStringLiteral("0,75"));
    EXPECT_EQ(fields.limits.footHi, QStringLiteral("12,35"));
    EXPECT_EQ(fields.statusStart, QStringLiteral("15.12.26"));
    // Scrolling away from a record left as shown asks nothing.
    EXPECT_EQ(editor.ConfirmUnsavedChanges(fields), Next::Stay);
    EXPECT_TRUE(t.ui.nothingShown());

    fields.limits.wristLo = QStringLiteral("0,5");
    // A decimal point is understood beside the comma: "1.5" is stored as 1.5, not as 15, although
    // German writing uses the point to group thousands.
    fields.limits.footHi = QStringLiteral("1.5");
    EXPECT_TRUE(editor.isChanged(fields));
    t.ui.answerMessageBox(MessageResult::Yes);
    // Yes stores the fields and stays, so the file already has both limits in the checks that
    // follow.
    EXPECT_EQ(editor.ConfirmUnsavedChanges(fields), Next::Stay);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{ApplyQuestion});
    EXPECT_EQ(fileRows()[0].WristMin, 0.5f);
    EXPECT_EQ(fileRows()[0].FootMax, 1.5f);
}

TEST_F(RecordEditorTest, TheUnsavedChangesQuestionComparesWhatStoringWouldChange)
{
    RecordFields shown = openOn(1);
    struct Case {
        const char* what;
        std::function<void(RecordFields&)> type;
        bool changed;
    };
    // A new date by itself does not count as a change; a limit, the group, a tick, the status and
    // the type do. The fields are compared with the record, nothing is stored.
    const Case cases[] = {
        {"only the dates", [](RecordFields& f) { f.statusStart = f.certificationDate = "1/1/2027"; }, false},
        {"a limit", [](RecordFields& f) { f.limits.footLo = "2"; }, true},
        {"the group", [](RecordFields& f) { f.group = "DOCK"; }, true},
        {"a tick", [](RecordFields& f) { f.limits.footRequired = !f.limits.footRequired; }, true},
        {"the status", [](RecordFields& f) { f.status = "S"; }, true},
        {"the type", [](RecordFields& f) { f.certificationType = "3"; }, true},
    };
    for (const Case& c : cases) {
        RecordFields fields = shown;
        c.type(fields);
        EXPECT_EQ(editor.isChanged(fields), c.changed) << c.what;
    }
    // The leave days live in the editor, not in the fields, so one altered day counts as a change
    // although the fields are as shown.
    const QString copy = editor.LeaveCopy;
    editor.LeaveCopy[3] = u'V';
    EXPECT_TRUE(editor.isChanged(shown));
    // Put back so that the typed status is the one difference left for the question below.
    editor.LeaveCopy = copy;

    // No keeps the record as it was.
    RecordFields fields = shown;
    fields.status = QStringLiteral("S");
    t.ui.answerMessageBox(MessageResult::No);
    // No also stays in the window; unlike a No in Modify(), it does not ask for it to be closed.
    EXPECT_EQ(editor.ConfirmUnsavedChanges(fields), Next::Stay);
    EXPECT_EQ(fileRows()[1].EmployeeStatus, QStringLiteral("A"));
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{ApplyQuestion});
}

TEST_F(RecordEditorTest, TheLineBoxNamesTheTargetRow)
{
    struct Case {
        const char* line;
        qint32 row;
    };
    const Case cases[] = {{"0", 0},   {"-5", 0},  {"", 0},   {"abc", 0},         {"2", 1},
                          {"2.5", 2}, {"3.5", 2}, {"25", 9}, {"99999999999", 9}, {"3x", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(LineBoxRow(QString::fromLatin1(c.line), 10), c.row) << c.line;
    // With no rows the upper end would be -1; the answer is still 0.
    EXPECT_EQ(LineBoxRow(QStringLiteral("4"), 0), 0);
}

TEST_F(RecordEditorTest, ModifyRewritesTheRecordAndKeepsTheOthers)
{
    RecordFields fields = openOn(1);
    // Neither the name nor the line changes in this first half, so Modify() must store without
    // asking.
    fields.badge = QStringLiteral("555");
    fields.status = QStringLiteral("V");
    // The leave string is stored together with the fields, though it is edited apart from them.
    editor.LeaveCopy[10] = u'V';
    EXPECT_EQ(editor.Modify(fields), Next::Stay);
    EXPECT_TRUE(t.ui.nothingShown());
    const std::vector<EmployeeRecord> rows = fileRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].EmployeeBadge, QStringLiteral("555"));
    EXPECT_EQ(rows[1].EmployeeStatus, QStringLiteral("V"));
    EXPECT_EQ(rows[1].EmployeeAttendance[10], u'V');
    EXPECT_TRUE(rows[1].EmployeeUpdateFlag);
    // The update flag marks the record that was modified and leaves its neighbours as they were.
    EXPECT_FALSE(rows[0].EmployeeUpdateFlag);
    EXPECT_FALSE(rows[2].EmployeeUpdateFlag);
    // The table in memory has to follow the file, or the next write would undo the change.
    EXPECT_EQ(table[1].EmployeeBadge, QStringLiteral("555"));

    // A changed name asks first, naming the record as stored; No closes and stores nothing.
    fields.lastName = QStringLiteral("Nguyen");
    t.ui.answerMessageBox(MessageResult::No);
    EXPECT_EQ(editor.Modify(fields), Next::Close);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{QStringLiteral("Do you want to modify Al Ng")});
    EXPECT_EQ(fileRows()[1].EmployeeLastName, QStringLiteral("Ng"));
}

TEST_F(RecordEditorTest, ModifyIntoAnotherLineAsksNamingThatRecord)
{
    RecordFields fields = openOn(0);
    fields.line = QStringLiteral("3");
    t.ui.answerMessageBox(MessageResult::Yes);
    EXPECT_EQ(editor.Modify(fields), Next::Stay);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{QStringLiteral("Do you want to modify Bo Carr")});
    // Harrow's fields are now in both places: row 0 is not moved or removed, and Carr is
    // overwritten.
    EXPECT_EQ(fileLastNames(), (QStringList{"Harrow", "Ng", "Harrow"}));
    // The editor moves on to the row it has written.
    EXPECT_EQ(editor.RecordIndex, 2);
    EXPECT_EQ(fields.line, QStringLiteral("3"));
}

TEST_F(RecordEditorTest, ModifyAfterAnotherComputerChangedTheFileClosesAndStoresNothing)
{
    RecordFields fields = openOn(0);
    // The file changes before Modify() is called, so its check at the start finds it and nothing
    // is asked or stored. In the tests that follow, the change comes later, while the question is
    // open.
    rewriteElsewhere({0, 1, 2});
    fields.status = QStringLiteral("S");
    EXPECT_EQ(editor.Modify(fields), Next::Close);
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{QStringLiteral("The names.txt file has been modified by someone else while you were editing "
                                         "it.  Please close the Modify Names window and try again.")});
    // Row 1 is Harrow here, pushed down by the newcomer; the typed S is not in the file.
    EXPECT_EQ(fileRows()[1].EmployeeStatus, QStringLiteral("A"));
    // The file was read again.
    EXPECT_EQ(table.EmployeeCount, 4);
}

TEST_F(RecordEditorTest, AnEditOvertakenByAnotherComputersRewriteLandsOnTheSameEmployee)
{
    RecordFields fields = openOn(1);
    fields.firstName = QStringLiteral("Alan");
    // While the name question is open, another computer reorders the file and adds someone.
    t.ui.answerMessageBox(MessageResult::Yes, [this] { rewriteElsewhere({2, 0, 1}); });
    EXPECT_EQ(editor.Modify(fields), Next::Stay);
    const QStringList shown = t.ui.takeShownTexts();
    // Looked for among the texts, since the question about the name is shown as well.
    EXPECT_TRUE(shown.contains(QStringLiteral("The names.txt file has been modified, so will reread it before "
                                              "rewriting it.")))
        << shown.join(u'|').toStdString();
    const std::vector<EmployeeRecord> rows = fileRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(fileLastNames(), (QStringList{"Newcomer", "Carr", "Harrow", "Ng"}));
    EXPECT_EQ(rows[3].EmployeeFirstName, QStringLiteral("Alan"));
    // Harrow keeps the name Tove; a write by an outdated row number would have changed someone
    // else.
    EXPECT_EQ(rows[2].EmployeeFirstName, QStringLiteral("Tove"));
    // RecordIndex and the line box follow the employee to the new place, so the next edit starts
    // from the right row.
    EXPECT_EQ(editor.RecordIndex, 3);
    EXPECT_EQ(fields.line, QStringLiteral("4"));
}

TEST_F(RecordEditorTest, AnEditWhoseEmployeeAnotherComputerRemovedIsToldNotSaved)
{
    RecordFields fields = openOn(1);
    fields.firstName = QStringLiteral("Alan");
    t.ui.answerMessageBox(MessageResult::Yes, [this] { rewriteElsewhere({0, 2}); });
    editor.Modify(fields);
    const QStringList shown = t.ui.takeShownTexts();
    ASSERT_FALSE(shown.isEmpty());
    // The last text is compared, as the question and the notice of the reread may come before it.
    EXPECT_EQ(shown.back(), ChangeNotSavedText);
    // The other computer's file stands as it was: the edit is neither written over Harrow in row 1
    // nor added at the end.
    EXPECT_EQ(fileLastNames(), (QStringList{"Newcomer", "Harrow", "Carr"}));
}

TEST_F(RecordEditorTest, InsertPushesTheLaterRecordsDownWithTheirFlagsAndStartsCleared)
{
    // Replaces the three employees of SetUp(), so that two rows lie behind the insertion point and
    // one before A3 besides the first.
    saveEmployees({{"A1", "a", "1", "1"},
                   {"A2", "a", "2", "2"},
                   {"A3", "a", "3", "3"},
                   {"A4", "a", "4", "4"},
                   {"A5", "a", "5", "5"}});
    // Rows 2 and 3 get different flags, warnings and passwords, so a value left behind while the
    // rows move down would show up in the wrong record.
    table.changeRow(3).EmployeePassword = QStringLiteral("secret");
    table.changeRow(2).EmployeeUpdateFlag = true;
    table.changeRow(2).CertificationWarning = 5;
    table.changeRow(2).EmployeePassword = QStringLiteral("other");
    ASSERT_TRUE(WriteNamesFile(program));
    ASSERT_TRUE(LoadNamesFile(program));
    RecordFields fields = openOn(0);
    fields.line = QStringLiteral("3");
    fields.lastName = QStringLiteral("New");
    fields.id = QStringLiteral("99");
    fields.badge.clear();
    // Typed leave that must be gone again after the Yes below.
    editor.LeaveCopy[0] = u'S';
    t.ui.answerMessageBox(MessageResult::Yes);
    editor.Insert(fields);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{ClearLeaveQuestion});
    const std::vector<EmployeeRecord> rows = fileRows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(fileLastNames(), (QStringList{"A1", "A2", "New", "A3", "A4", "A5"}));
    // The new record is marked as updated, but A3's password and its warning of 5 must not stay
    // behind in its row.
    EXPECT_TRUE(rows[2].EmployeeUpdateFlag);
    EXPECT_TRUE(rows[2].EmployeePassword.isEmpty());
    EXPECT_EQ(rows[2].CertificationWarning, 0);
    EXPECT_EQ(rows[2].EmployeeAttendance, QString(372, u'A'));
    EXPECT_EQ(rows[2].EmployeeBadge, QStringLiteral("99"));
    // A3, now in row 3, has brought its flag and its warning along.
    EXPECT_TRUE(rows[3].EmployeeUpdateFlag);
    EXPECT_EQ(rows[3].CertificationWarning, 5);
    // A4, now in row 4, still has its password and has not picked up A3's flag.
    EXPECT_FALSE(rows[4].EmployeeUpdateFlag);
    EXPECT_FALSE(rows[4].EmployeePassword.isEmpty());
    EXPECT_EQ(fields.line, QStringLiteral("3"));
    // The scroll bar counts rows from 0, so six records end at 5.
    EXPECT_EQ(editor.scrollMaximum(), 5);
}

TEST_F(RecordEditorTest, AppendAddsTheLastRecord)
{
    RecordFields fields = openOn(0);
    // The fields still hold Harrow's group, limits and badge; the new record takes over whatever
    // is not typed anew.
    fields.lastName = QStringLiteral("Dale");
    fields.firstName = QStringLiteral("Eve");
    fields.id = QStringLiteral("77");
    t.ui.answerMessageBox(MessageResult::No);
    editor.Append(fields);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{ClearLeaveQuestion});
    EXPECT_EQ(fileLastNames(), (QStringList{"Harrow", "Ng", "Carr", "Dale"}));
    EXPECT_EQ(fields.line, QStringLiteral("4"));
    EXPECT_EQ(editor.RecordIndex, 3);
    // Harrow's password and warning stay with Harrow; the new row has none.
    EXPECT_TRUE(fileRows()[3].EmployeePassword.isEmpty());
    // The group box was left at SHIP, and the new number is joined to it with a dash.
    EXPECT_EQ(fileRows()[3].EmployeeId, QStringLiteral("SHIP-77"));
}

TEST_F(RecordEditorTest, DeleteAsksAndRemovesTheShownRecordMovingToTheNewLastLine)
{
    openOn(2);
    t.ui.answerMessageBox(MessageResult::No);
    // An empty result means that nothing was deleted and the window keeps its fields.
    EXPECT_FALSE(editor.Delete().has_value());
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{QStringLiteral("Do you want to delete Bo Carr")});
    EXPECT_EQ(fileLastNames().size(), 3);

    t.ui.answerMessageBox(MessageResult::Yes);
    // After a deletion the result holds the fields of the record to show next.
    const std::optional<RecordFields> shown = editor.Delete();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{QStringLiteral("Do you want to delete Bo Carr")});
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(fileLastNames(), (QStringList{"Harrow", "Ng"}));
    // Row 2 no longer exists, so the editor steps back to row 1, the new last one, and the line
    // box shows 2.
    EXPECT_EQ(editor.RecordIndex, 1);
    EXPECT_EQ(shown->lastName, QStringLiteral("Ng"));
    EXPECT_EQ(shown->line, QStringLiteral("2"));
}

TEST_F(RecordEditorTest, DeleteRemovesTheEmployeeAskedAboutEvenWhenAnotherComputerMovedIt)
{
    openOn(0);
    // While the question is open, the file becomes Newcomer, Ng, Carr, Harrow: Harrow leaves row 0
    // for row 3, and the newcomer takes row 0.
    t.ui.answerMessageBox(MessageResult::Yes, [this] { rewriteElsewhere({1, 2, 0}); });
    editor.Delete();
    EXPECT_EQ(
        t.ui.takeShownTexts(),
        (QStringList{QStringLiteral("Do you want to delete Tove Harrow"),
                     QStringLiteral("The names.txt file has been modified, so will reread it before rewriting it.")}));
    // Harrow is gone and the newcomer remains, so the deletion went by the employee asked about
    // and not by the row number.
    EXPECT_EQ(fileLastNames(), (QStringList{"Newcomer", "Ng", "Carr"}));
}

TEST_F(RecordEditorTest, ModifyWithAnEmptyTableTellsSoAndWritesNothing)
{
    // The table is emptied in memory while the file keeps its three employees, so a write of no
    // rows would lose them.
    table.EmployeeCount = 0;
    const QByteArray before = names();
    table.CurrentEmployee = 0;
    editor.RecordIndex = 0;
    RecordFields fields = editor.ShowRecord();
    // A changed name makes Modify() ask, which is why a Yes is queued: the test has to get past
    // the question to the messages.
    fields.lastName = QStringLiteral("First");
    t.ui.answerMessageBox(MessageResult::Yes);
    editor.Modify(fields);
    const QStringList shown = t.ui.takeShownTexts();
    // Two messages are expected, the editor's advice to append and the writer's refusal of an
    // empty table. They are searched for, so other texts may stand beside them.
    EXPECT_TRUE(shown.contains(QStringLiteral("There are no users entered. Click Append to add users.")));
    EXPECT_TRUE(shown.contains(
        QStringLiteral("There are no names to write, please enter a user name in the setup user window")));
    EXPECT_EQ(names(), before);
}

} // namespace
