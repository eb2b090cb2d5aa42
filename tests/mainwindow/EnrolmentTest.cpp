/*
 * Checks how an unknown badge becomes a new employee in the table and in NAMES.TXT.
 * EnrolUnknownBadge cleans the badge, may ask whether to add it and for a name, then appends and
 * saves; AddBadgeAsNewEmployee does the same for a station without asking. UnknownIdFlags steers
 * both: bit 1 permits enrolment, and for EnrolUnknownBadge bit 2 asks for the name and bit 8 lets
 * a known employee take the badge. Answers are queued before a call and the shown texts taken
 * after it. A result of -1 means that nobody was enrolled.
 */
#include "mainwindow/Enrolment.h"

#include "IdentificationFixture.h"

namespace {

using Kind = ScriptedUserInterface::Shown::Kind;

const QString askName = QStringLiteral("Please enter your name (Brandt, Odile Ann).\r\nThen press the enter key.");

class EnrolmentTest : public IdentificationFixture {
protected:
    // Saving and loading makes table and file agree and records the file's time, from which later
    // changes by others are told. With rows 0 and 1 taken, the first enrolled employee gets row 2.
    EnrolmentTest()
    {
        addEmployee("Berg", "Anna", "100-1001", "5001");
        addEmployee("Lind", "Oskar", "100-1002", "5002");
        saveAndLoad();
    }

    // EnrolUnknownBadge writes the cleaned badge back into its argument, so it gets a copy here.
    // Tests that check the cleaned text call it directly.
    qint32 enrol(const QString& scanned)
    {
        QString badge = scanned;
        return EnrolUnknownBadge(program, badge);
    }

    static QString addQuestion(const QString& badge)
    {
        return QStringLiteral("The badge number ") + badge + QStringLiteral(" was not found.\r\nAdd it to the list?");
    }
};

} // namespace

TEST(EnrolmentText, RemoveBlanksConvertToLastFirstAndNamesFileSafeText)
{
    EXPECT_EQ(RemoveBlanks(QStringLiteral(" 12 34\n")), QStringLiteral("1234"));
    // Control characters go as well as blanks. The literal is split because the A would otherwise
    // be read as a further digit of the hexadecimal escape.
    EXPECT_EQ(RemoveBlanks(QStringLiteral("\t\x01"
                                          "A b\r")),
              QStringLiteral("Ab"));
    // The last word becomes the last name and the words before it the first name. A single word is
    // left as it is.
    EXPECT_EQ(ConvertToLastFirst(QStringLiteral("Odile Ann Brandt")), QStringLiteral("Brandt, Odile Ann"));
    EXPECT_EQ(ConvertToLastFirst(QStringLiteral("John Smith")), QStringLiteral("Smith, John"));
    EXPECT_EQ(ConvertToLastFirst(QStringLiteral("Brandt")), QStringLiteral("Brandt"));
    struct Case {
        const char* text;
        const char* safe;
    };
    // Commas become semicolons, since a comma ends a field of the names file. Leading blanks and
    // characters that would start a comment are dropped, so ,12 first turns into ;12 and then into
    // 12. Control characters vanish, while an apostrophe inside a name stays.
    for (const Case& c : {Case{"Brandt", "Brandt"}, Case{"Odile, Ann", "Odile; Ann"}, Case{"#Brandt", "Brandt"},
                          Case{" ; 'Brandt", "Brandt"}, Case{"/", ""}, Case{",12", "12"},
                          Case{"Bra\tndt\x7f", "Brandt"}, Case{"O'Neil", "O'Neil"}})
        EXPECT_EQ(NamesFileSafeText(QString::fromLatin1(c.text)), QString::fromLatin1(c.safe)) << c.text;
}

TEST_F(EnrolmentTest, ABadgeIsEnrolledAsEmployeeAfterTheQuestionAndSaved)
{
    s.UnknownIdFlags = 1;
    t.ui.answerMessageBox(MessageResult::Yes);
    QString badge = QStringLiteral(" 12 34\n");
    const qint32 row = EnrolUnknownBadge(program, badge);
    EXPECT_EQ(badge, QStringLiteral("1234")) << "the caller's text is cleaned";
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{addQuestion("1234")});
    ASSERT_EQ(row, 2);
    EXPECT_EQ(table[row].EmployeeFullName, QStringLiteral("Employee, 1234"));
    // The ID is made of the default work group, 7 in the fixture, a hyphen and the badge.
    EXPECT_EQ(table[row].EmployeeId, QStringLiteral("7-1234"));
    EXPECT_EQ(table[row].EmployeeBadge, QStringLiteral("1234"));
    EXPECT_EQ(table[row].CertificationExpiration, t.clock.today().addDays(30));
    EXPECT_EQ(namesInFile(), (QStringList{"Berg, Anna", "Lind, Oskar", "Employee, 1234"}));
    EXPECT_EQ(program.employeeIndex.firstWithBadge("1234"), row) << "the new badge is found at once";

    // The same badge again: its name is taken.
    t.ui.answerMessageBox(MessageResult::Yes);
    // The badge is in the table by now, yet the question comes again: EnrolUnknownBadge leaves
    // looking up the badge to its caller. The clash of the made-up name is what stops a second
    // row.
    EXPECT_EQ(enrol("1234"), -1);
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{addQuestion("1234"), "The name Employee, 1234 is already in use."}));
}

TEST_F(EnrolmentTest, ABadgeWithTheFilesSeparatorsIsStoredSoItReadsBackWhole)
{
    // In NAMES.TXT a comma ends the field and a colon puts the badge after the ID.
    s.UnknownIdFlags = 1;
    t.ui.answerMessageBox(MessageResult::Yes);
    // The leading # is dropped, and both the colon and the comma become semicolons, which gives
    // 12;3;4.
    QString badge = QStringLiteral("#12:3,4");
    const qint32 row = EnrolUnknownBadge(program, badge);
    EXPECT_EQ(badge, QStringLiteral("12;3;4"));
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList({QStringLiteral("The badge number 12;3;4 was not found.\r\nAdd it to the list?")}));
    ASSERT_EQ(row, 2);
    EXPECT_EQ(table[row].EmployeeId, QStringLiteral("7-12;3;4"));
    EXPECT_EQ(table[row].EmployeeBadge, QStringLiteral("12;3;4"));
    // Loading replaces the table with what the file says, so the checks that follow compare the
    // stored form and not the row left in memory.
    ASSERT_TRUE(LoadNamesFile(program));
    EXPECT_EQ(table[row].EmployeeId, QStringLiteral("7-12;3;4"));
    EXPECT_EQ(table[row].EmployeeBadge, QStringLiteral("12;3;4"));
}

TEST_F(EnrolmentTest, NothingIsEnrolledWhenEnrolmentIsOffDeclinedOrTheRemoteDatabaseAlone)
{
    EXPECT_EQ(enrol("1234"), -1) << "UnknownIdFlags 0";
    s.UnknownIdFlags = 1;
    // Usage 2 looks people up in the remote database alone, so a new row in the table would not be
    // found. The refusal comes before the question.
    s.NamesDbUsage = 2;
    EXPECT_EQ(enrol("1234"), -1);
    EXPECT_TRUE(t.ui.nothingShown());
    s.NamesDbUsage = 4;
    t.ui.answerMessageBox(MessageResult::No);
    EXPECT_EQ(enrol("1234"), -1);
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList({QStringLiteral("The badge number 1234 was not found.\r\nAdd it to the list?")}));
    // Nothing is left once the blanks are removed, and the call ends before it asks.
    EXPECT_EQ(enrol(" \r\n"), -1) << "an empty badge";
    EXPECT_TRUE(t.ui.nothingShown());
    EXPECT_EQ(table.EmployeeCount, 2);
}

TEST_F(EnrolmentTest, WithoutAKeyboardTheEnrolmentAsksNothingAndTellsTheResult)
{
    s.UnknownIdFlags = 1;
    // No answers are queued, because nobody could type one; the single notice afterwards is the
    // only thing shown.
    s.NoKeyboardFlag = -1;
    EXPECT_EQ(enrol("77"), 2);
    const auto shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("The badge was not found so Employee, 77 was added to the list."));
    EXPECT_EQ(shown[0].ticks, 16);
}

TEST_F(EnrolmentTest, TheAskedNameIsReadRecasedOnceAndConfirmed)
{
    struct Case {
        std::vector<std::optional<QString>> answers;
        std::vector<MessageResult> confirmations; // after the add question's Yes, the OK of a notice included
        const char* enrolled;                     // empty: nothing enrolled
        QStringList messages;                     // after the add question, the input boxes left out
    };
    // The first answer is put in last, first order and recased: a capital for the last name and
    // one for the first name, small letters for the rest, so odile ann brandt becomes Brandt,
    // Odile ann. A second answer is taken as typed. No to the confirmation asks again, while
    // Cancel gives up. In the last case the first comma parts the names and the second becomes a
    // semicolon.
    const Case cases[] = {
        {{"odile ann brandt"}, {MessageResult::Yes}, "Brandt, Odile ann", {"Is Brandt, Odile ann correct?"}},
        {{"  Brandt,   Odile "}, {MessageResult::Yes}, "Brandt, Odile", {"Is Brandt, Odile correct?"}},
        // A failed first attempt: the second answer keeps its case.
        {{"Brandt", "odile BRANDT"},
         {MessageResult::Ok, MessageResult::Yes},
         "BRANDT, odile",
         {"No first name found.", "Is BRANDT, odile correct?"}},
        {{"odile brandt", "Odile Brandtner"},
         {MessageResult::No, MessageResult::Yes},
         "Brandtner, Odile",
         {"Is Brandt, Odile correct?", "Is Brandtner, Odile correct?"}},
        {{"odile brandt"}, {MessageResult::Cancel}, "", {"Is Brandt, Odile correct?"}},
        {{""}, {}, "", {"No name was entered."}},
        {{std::nullopt}, {}, "", {"No name was entered."}},
        // Commas and a comment character never reach the file.
        {{"#Brandt, Odile, Ann"}, {MessageResult::Yes}, "Brandt, Odile; ann", {"Is Brandt, Odile; ann correct?"}},
    };
    s.UnknownIdFlags = 3;
    for (const Case& c : cases) {
        // This Yes goes to the question about adding the badge; the confirmations queued below
        // follow it in the same order as the boxes.
        t.ui.answerMessageBox(MessageResult::Yes);
        for (const std::optional<QString>& answer : c.answers)
            t.ui.answerInput(answer);
        for (MessageResult confirmation : c.confirmations)
            t.ui.answerMessageBox(confirmation);
        const qint32 before = table.EmployeeCount;
        const qint32 row = enrol("4711");
        QStringList messages;
        // Input boxes are recorded among the shown items too and are left out, so the list can be
        // compared with the messages of the case.
        for (const auto& shown : t.ui.takeShown())
            if (shown.kind != Kind::InputBox)
                messages.append(shown.text);
        EXPECT_EQ(messages, QStringList{addQuestion("4711")} + c.messages) << c.enrolled;
        if (*c.enrolled == '\0') {
            EXPECT_EQ(row, -1);
            EXPECT_EQ(table.EmployeeCount, before);
            continue;
        }
        ASSERT_GE(row, 0) << c.enrolled;
        EXPECT_EQ(table[row].EmployeeFullName, QString::fromLatin1(c.enrolled));
        // A new employee is appended, so its line is the last one in the file.
        EXPECT_EQ(namesInFile().back(), QString::fromLatin1(c.enrolled)) << "the line stays whole";
        // Make room for the next case's name.
        ASSERT_TRUE(table.removeRow(row));
        // The file is written again as well, so that it does not keep the removed name while the
        // table has lost it.
        saveAndLoad();
    }
}

TEST_F(EnrolmentTest, AKnownNameTakesTheNewBadgeOnlyWithItsBitAndAYes)
{
    s.UnknownIdFlags = 3;
    t.ui.answerMessageBox(MessageResult::Yes);
    t.ui.answerInput(QStringLiteral("Anna Berg"));
    t.ui.answerMessageBox(MessageResult::Yes);
    EXPECT_EQ(enrol("9999"), -1);
    EXPECT_EQ(t.ui.takeShownTexts().back(), QStringLiteral("The name Berg, Anna is already in use."));

    // 11 is the earlier 3 plus 8, the bit that offers to move the badge to the employee who has
    // the name.
    s.UnknownIdFlags = 11;
    const QString moveQuestion = QStringLiteral(
        "The name Berg, Anna is already in use.\r\nDo you want to change the ID number to this new badge# of 9999");
    // No comes first, while the old badge 5001 is still there to be checked; the Yes round then
    // changes it.
    for (const MessageResult answer : {MessageResult::No, MessageResult::Yes}) {
        t.ui.answerMessageBox(MessageResult::Yes);
        t.ui.answerInput(QStringLiteral("Anna Berg"));
        t.ui.answerMessageBox(MessageResult::Yes);
        t.ui.answerMessageBox(answer);
        const qint32 row = enrol("9999");
        EXPECT_EQ(t.ui.takeShownTexts().back(), moveQuestion);
        if (answer == MessageResult::No) {
            EXPECT_EQ(row, -1);
            EXPECT_EQ(table[0].EmployeeBadge, QStringLiteral("5001"));
            continue;
        }
        ASSERT_EQ(row, 0);
        // Although the question speaks of the ID number, the ID stays and the badge alone is
        // replaced.
        EXPECT_EQ(table[0].EmployeeId, QStringLiteral("100-1001"));
        EXPECT_EQ(table[0].EmployeeBadge, QStringLiteral("9999"));
        EXPECT_TRUE(table[0].EmployeeUpdateFlag);
    }
    // The file joins ID and badge with a colon in one field, so this text proves that the move was
    // saved.
    EXPECT_TRUE(t.readFile(QStringLiteral("NAMES.TXT")).contains("100-1001:9999,"));
    EXPECT_EQ(table.EmployeeCount, 2);
}

TEST_F(EnrolmentTest, AFileChangedElsewhereDuringTheQuestionsIsReadBeforeTheNameIsSought)
{
    s.UnknownIdFlags = 1;
    t.ui.answerMessageBox(MessageResult::Yes);
    // The file now has an extra first employee and a time 60 seconds later than the one the table
    // remembers.
    insertEmployeeElsewhere("Ng", "Mai", "100-1003", "5003");
    const qint32 row = enrol("77");
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList({QStringLiteral("The badge number 77 was not found.\r\nAdd it to the list?")}));
    // The reread comes before the new row is added: three employees fill rows 0 to 2 and the new
    // one gets 3. No notice about a modified file appears, since the write then finds nothing new.
    ASSERT_EQ(row, 3);
    EXPECT_EQ(table[row].EmployeeFullName, QStringLiteral("Employee, 77"));
    EXPECT_EQ(namesInFile(), (QStringList{"Ng, Mai", "Berg, Anna", "Lind, Oskar", "Employee, 77"}));
}

TEST_F(EnrolmentTest, AStationBadgeIsAddedWithoutQuestionsOnTheTableAsChangedElsewhere)
{
    QString badge = QStringLiteral("77");
    EXPECT_EQ(AddBadgeAsNewEmployee(program, badge), -1) << "UnknownIdFlags 0";
    s.UnknownIdFlags = 1;
    // The station's enrolment does not look at the file first: its write finds the change.
    insertEmployeeElsewhere("Ng", "Mai", "100-1003", "5003");
    // The employee is first added to the old table of two, and the write then rereads the file
    // with its extra first line. The returned row must be the one after that, 3 and not 2, or the
    // caller would take Oskar Lind for the new employee.
    const qint32 row = AddBadgeAsNewEmployee(program, badge);
    EXPECT_EQ(t.ui.takeShownTexts(),
              (QStringList{"The names.txt file has been modified, so will reread it before rewriting it.",
                           "Badge 77 was not found so a new user Employee, 77 has been added to the user list."}));
    ASSERT_EQ(row, 3) << "the row of the enrolled employee in the table as it now is";
    EXPECT_EQ(table[row].EmployeeFullName, QStringLiteral("Employee, 77"));
    EXPECT_EQ(namesInFile(), (QStringList{"Ng, Mai", "Berg, Anna", "Lind, Oskar", "Employee, 77"}));

    EXPECT_EQ(AddBadgeAsNewEmployee(program, badge), -1);
    const auto shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("The name Employee, 77 is already in use."));
    EXPECT_EQ(shown[0].ticks, 8);
}

TEST_F(EnrolmentTest, AFullTableTakesNoNewEmployee)
{
    s.UnknownIdFlags = 1;
    s.NoKeyboardFlag = -1;
    // Raising the count is enough to make the table full without filling its rows. Enrolment must
    // refuse on the count before it adds anything, and with no keyboard the refusal is the one
    // text shown.
    table.EmployeeCount = table.MaxEmployees;
    EXPECT_EQ(enrol("77"), -1);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"The names list is full, so Employee, 77 could not be added."});
}
