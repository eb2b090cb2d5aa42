/*
 * Puts a text into the recorded entry box, runs NameOrIDTextN_Enter and checks whose test starts
 * or which notice appears. The selection type decides whether the entry may match a badge, an ID
 * number or a name; a reader's settings may first cut it to its last characters. When nothing
 * matches, UnknownIdFlags can bring up a question about adding the badge before the notice. The
 * box is emptied in either case. Shown messages collect in t.ui, so the tests take them after an
 * entry that causes one, or they would be counted with the next.
 */
#include "mainwindow/TypedEntry.h"

#include "IdentificationFixture.h"
#include "settings/SettingsFile.h"

namespace {

using Shown = ScriptedUserInterface::Shown;

// The row numbers beside the employees are used throughout the tests, so new ones belong at the
// end. The ID number is the part after the dash: 456 for 12-456. The 77 is deliberately both row
// 3's ID number and row 5's badge.
class TypedEntryTest : public IdentificationFixture {
protected:
    TypedEntryTest()
    {
        addEmployee("Smith", "John", "12-456", "9001");  // 0
        addEmployee("Berg", "Anna", "1-10", "5001");     // 1
        addEmployee("Lind", "Oskar", "1-11", "5002");    // 2
        addEmployee("Moreau", "Claire", "3-77", "6000"); // 3
        addEmployee("Ng", "Mai", "1-12", "3456");        // 4
        addEmployee("Okafor", "Chidi", "1-13", "77");    // 5
        selectionType(4);
    }

    void selectionType(qint16 type) { ApplySelectionType(s, type); }

    // Types the entry and presses Enter; the row whose test started, or -1.
    qint32 enter(const QString& typed)
    {
        host.entry = typed;
        // testedRows keeps growing during a test, so its last element alone could be the row of an
        // earlier entry. Only a grown list means that this entry started one.
        const size_t before = host.testedRows.size();
        NameOrIDTextN_Enter(program, host);
        EXPECT_TRUE(host.entry.isEmpty()) << "the box is emptied";
        return host.testedRows.size() > before ? host.testedRows.back() : -1;
    }
};

} // namespace

TEST_F(TypedEntryTest, AnEntryMatchesBadgeIdNumberOrNameByTheSelectionType)
{
    struct Case {
        // As the rows below show, type 1 takes badge or name, 2 the badge alone, 3 badge or ID
        // number, and 4 all three. Names match in either order, without regard to case or outer
        // blanks.
        qint16 type;
        const char* entry;
        qint32 row;
        const char* notice = nullptr; // what a failed entry says
    };
    const char* const idNotFound = "Sorry your ID was not found.  Please contact your supervisor.";
    const char* const badgeNotFound = "Sorry, your Badge# was not found";
    const char* const noNames = "Sorry, names are not accepted, please enter your badge#";
    // clang-format off
    const Case cases[] = {
        {4, "9001", 0},           {2, "9001", 0},   {3, "9001", 0}, {1, "9001", 0},
        {4, "456", 0},            {3, "456", 0},    {2, "456", -1, idNotFound}, {1, "456", -1, badgeNotFound},
        {4, " smith, JOHN ", 0},  {1, "John Smith", 0}, {2, "John Smith", -1, noNames},
        {3, "Smith, John", -1, noNames},
        // Row 3 has the ID number 77, row 5 the badge 77: the lower row wins.
        {4, "77", 3},             {2, "77", 5},
    };
    // clang-format on
    for (const Case& c : cases) {
        selectionType(c.type);
        EXPECT_EQ(enter(QString::fromLatin1(c.entry)), c.row) << "type " << c.type << " entry " << c.entry;
        // A match must show nothing at all. Taking the texts also clears them for the next row.
        EXPECT_EQ(t.ui.takeShownTexts(), c.notice ? QStringList{QString::fromLatin1(c.notice)} : QStringList())
            << "type " << c.type << " entry " << c.entry;
    }
}

TEST_F(TypedEntryTest, AnEmptyOrBlankEntryIdentifiesNobody)
{
    s.UnknownIdFlags = 1;
    // This ID has nothing after its dash, so an empty key compared with it would match. A blank
    // entry must therefore be dropped before the search.
    addEmployee("Blank", "Badge", "1-", "");
    EXPECT_EQ(enter(QString()), -1);
    EXPECT_EQ(enter(QStringLiteral("   ")), -1);
    EXPECT_TRUE(t.ui.nothingShown()) << "no enrolment question and no message";
    EXPECT_TRUE(host.shownInEntry.contains(QString()));
}

TEST_F(TypedEntryTest, NotFoundMessagesFollowTheSelectionTypeAndTheEntry)
{
    struct Case {
        qint16 type;
        const char* entry;
        const char* caption;
        // A QString because the first two rows take their text from the settings at run time.
        QString text;
    };
    // A blank or a comma makes an entry count as a name. So 12 34 gets the name notice under type
    // 4 although it is all digits, and Smith,John does so without a blank.
    const Case cases[] = {
        {2, "1111", "Badge# not found", s.DefaultIdNotFoundMessage},
        {3, "1111", "Badge# not found", s.DefaultIdNotFoundMessage},
        {2, "Smith John", "Incorrect entry", "Sorry, names are not accepted, please enter your badge#"},
        {1, "1111", "Incorrect entry", "Sorry, your Badge# was not found"},
        {4, "Smith John", "Incorrect entry", "Sorry, your name was not found"},
        {4, "Smith,John", "Incorrect entry", "Sorry, your name was not found"},
        {4, "12 34", "Incorrect entry", "Sorry, your name was not found"},
    };
    for (const Case& c : cases) {
        selectionType(c.type);
        EXPECT_EQ(enter(QString::fromLatin1(c.entry)), -1);
        const std::vector<Shown> shown = t.ui.takeShown();
        ASSERT_EQ(shown.size(), 1u) << c.entry;
        EXPECT_EQ(shown[0].caption, QString::fromLatin1(c.caption)) << c.entry;
        EXPECT_EQ(shown[0].text, c.text) << c.entry;
        // Shorter than the refusal of an expired employee, which stays for 24 ticks.
        EXPECT_EQ(shown[0].ticks, 16);
        EXPECT_TRUE(shown[0].beepWhileCounting);
    }
}

TEST_F(TypedEntryTest, OnlyABadgeLikeEntryTypedIntoTheBoxIsEnrolled)
{
    s.UnknownIdFlags = 1;
    saveAndLoad();
    // Type 1 accepts names as well as badges, so the refusal to enrol the name comes from its form
    // and not from the selection type.
    selectionType(1);
    EXPECT_EQ(enter(QStringLiteral("Smith John")), -1);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Sorry, your name was not found"}) << "a name is never enrolled";

    s.BarCodeFlag = 3;
    EXPECT_EQ(enter(QStringLiteral("12345")), -1);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Sorry, your Badge# was not found"})
        << "with a serial reader the box enrols nothing";

    s.BarCodeFlag = 0;
    // The answer has to be given in advance, because the question is asked and answered inside
    // enter().
    t.ui.answerMessageBox(MessageResult::No);
    EXPECT_EQ(enter(QStringLiteral("12345")), -1);
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{"The badge number 12345 was not found.\r\nAdd it to the list?",
                                                  "Sorry, your Badge# was not found"}));
    t.ui.answerMessageBox(MessageResult::Yes);
    // The fixture fills rows 0 to 5, so the new employee becomes row 6, and the test starts at
    // once without a second entry.
    EXPECT_EQ(enter(QStringLiteral("12345")), 6);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"The badge number 12345 was not found.\r\nAdd it to the list?"});
    EXPECT_EQ(table[6].EmployeeBadge, QStringLiteral("12345"));

    // Enrolment declined, the catch-all employee is not tried.
    table.changeRow(0).EmployeeId = QStringLiteral("VISITOR-???");
    t.ui.answerMessageBox(MessageResult::No);
    EXPECT_EQ(enter(QStringLiteral("55555")), -1);
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList({QStringLiteral("The badge number 55555 was not found.\r\nAdd it to the list?"),
                           QStringLiteral("Sorry, your Badge# was not found")}));
    // Entry and table are unchanged, so the flag alone decides whether the catch-all row is used.
    s.UnknownIdFlags = 0;
    EXPECT_EQ(enter(QStringLiteral("55555")), 0) << "without enrolment row 0 takes it";
}

TEST_F(TypedEntryTest, AScannedCodeIsCutForBadgeAndIdButNotForTheName)
{
    s.BarCodeFlag = 1;
    s.BarcodeUseLastChars = 4;
    // The last 4 characters of 000123456 are 3456, which is looked up as badge and ID.
    EXPECT_EQ(enter(QStringLiteral("000123456")), 4) << "the key 3456 is Ng's badge";
    // Cut to 4 characters, this would be a blank and Mai and would match no name.
    EXPECT_EQ(enter(QStringLiteral("Ng, Mai")), 4) << "names are compared whole";
    // The cut key holds no blank, so the entry counts as a badge and may be enrolled.
    s.UnknownIdFlags = 1;
    // Takes the badge 3456 out of the table, so that the cut key finds nobody and leads to the
    // question.
    table.changeRow(4).EmployeeBadge = QStringLiteral("4444");
    t.ui.answerMessageBox(MessageResult::No);
    EXPECT_EQ(enter(QStringLiteral("12 3456")), -1);
    EXPECT_EQ(t.ui.takeShownTexts().front(),
              QStringLiteral("The badge number 3456 was not found.\r\nAdd it to the list?"));
    s.UnknownIdFlags = 0;
    // Put back so that the miss below can be due only to the uncut entry: with a cut, 3456 would
    // find row 4 again.
    table.changeRow(4).EmployeeBadge = QStringLiteral("3456");
    s.BarCodeFlag = 2;
    EXPECT_EQ(enter(QStringLiteral("000123456")), -1) << "a serial reader's entry is not cut";
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList({QStringLiteral("Sorry, your Badge# was not found")}));
}

TEST_F(TypedEntryTest, AnEmployeeExpiredTodayIsRefusedForSixSeconds)
{
    setLeaveToday(1, u'X');
    EXPECT_EQ(enter(QStringLiteral("5001")), -1);
    const std::vector<Shown> shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              QStringLiteral("Sorry, your ID has expired, please see system administrator (leave status = X)."));
    // 24 ticks make the six seconds of the test's name, so a tick is a quarter of a second.
    EXPECT_EQ(shown[0].ticks, 24);
    EXPECT_EQ(host.testWindowsUnloaded, 0) << "typed entry never closes a test window";
}
