/*
 * Checks how a finished report is mailed: which messages the attachment setting and the report
 * size lead to, which addresses are accepted, and what each message holds. PlanReportMessages,
 * SplitAddressList and AddressRefusal are tested alone, then SendEmailTo and SendEmailMsgTo are
 * run against a recording mail system. Both senders report failure through a message box and by
 * setting the caller's stop flag to -1, which is how a failed mail reaches the scheduler.
 */
#include "scheduler/ReportMail.h"

#include "support/TestProgram.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using Kind = ReportMessageKind;

// One row of the plan table: the attachment setting, the report length and the messages expected,
// in sending order. Bit 1 puts the report in the message text, bit 2 attaches the comma file and
// bit 4 attaches the text file.
struct PlanCase {
    int bits;
    qint64 length;
    std::vector<Kind> plan;
};

class ReportMessagePlan : public testing::TestWithParam<PlanCase> {};

TEST_P(ReportMessagePlan, FollowsTheAttachmentBitsAndTheReportSize)
{
    EXPECT_EQ(PlanReportMessages(GetParam().bits, GetParam().length), GetParam().plan);
}

// Parts share one message up to a limit that still counts as fitting: 1000000 for two parts and
// 330000 for three. With bits 3, a length of 1000000 gives one message and 1000001 gives two. A
// single part is not split by size, as bits 1 with 3000000 shows. Split parts go in the order
// text, comma file, text file.
INSTANTIATE_TEST_SUITE_P(
    BitsAndSizes, ReportMessagePlan,
    testing::Values(PlanCase{0, 100, {}}, PlanCase{1, 3000000, {Kind::Text}}, PlanCase{2, 100, {Kind::CsvAlone}},
                    PlanCase{4, 2000000, {Kind::TxtAlone}}, PlanCase{3, 1000000, {Kind::TextAndCsv}},
                    PlanCase{3, 1000001, {Kind::Text, Kind::CsvAlone}}, PlanCase{5, 400000, {Kind::TextAndTxt}},
                    PlanCase{5, 1000000, {Kind::TextAndTxt}}, PlanCase{5, 1000001, {Kind::Text, Kind::TxtAlone}},
                    PlanCase{6, 1000000, {Kind::BothFiles}}, PlanCase{6, 1000001, {Kind::CsvAlone, Kind::TxtAlone}},
                    PlanCase{7, 330000, {Kind::AllThree}},
                    PlanCase{7, 330001, {Kind::Text, Kind::CsvAlone, Kind::TxtAlone}},
                    PlanCase{7, 2000000, {Kind::Text, Kind::CsvAlone, Kind::TxtAlone}},
                    // Only bits 1, 2 and 4 count.
                    PlanCase{15, 10, {Kind::AllThree}}, PlanCase{8, 10, {}}));

TEST(ReportMailAddresses, AreSplitAtSemicolonsWithoutBlanksOrEmptyOnes)
{
    // Blanks around an address are dropped, and pieces that are empty or blank give no entry, so
    // semicolons at either end do no harm.
    EXPECT_EQ(SplitAddressList(QStringLiteral(";a@x.org;  b@x.org ; ;c@x.org;")),
              QStringList({"a@x.org", "b@x.org", "c@x.org"}));
    EXPECT_TRUE(SplitAddressList(QStringLiteral(" ; ")).isEmpty());
}

TEST(ReportMailAddresses, ThatCouldReadAsAnOptionOrSeveralAddressesAreRefused)
{
    // AddressRefusal returns the reason for a refusal, or an empty string for an address it
    // accepts. A dash in front, white space, line ends, angle brackets and commas are refused; the
    // next list shows that dashes and a plus inside an address are allowed.
    for (const char* address : {"-oQ/tmp/x", "a@x.org\nBcc: b@x.org", "a b@x.org", "A <a@x.org>", "a@x.org,b@x.org",
                                "a@x.org\rx", "a@x.org\tb"})
        EXPECT_FALSE(AddressRefusal(QString::fromUtf8(address)).isEmpty()) << address;
    for (const char* address : {"a@x.org", "first.last+esd@plant-3.example.com", "a-b@x.org"})
        EXPECT_TRUE(AddressRefusal(QString::fromUtf8(address)).isEmpty()) << address;
}

class ReportMail : public testing::Test {
protected:
    void SetUp() override
    {
        // This report is far below both size limits, so with setting 7 everything goes in one
        // message for each address.
        t.writeFile(QStringLiteral("EXCEPT.TXT"), "Exception report\r\nline two\r\n");
        t.writeFile(QStringLiteral("EXCEPT.CSV"), "a,b\r\n");
        t.program.settings.EmailAttachments = 7;
    }
    // The stop flag is handed over as the fixture's own member, so a test can read it after the
    // call.
    void send(const QString& addresses) { SendEmailTo(t.program, stopped, addresses, txt, csv); }

    // Must stay declared before the two paths below, because members are initialised in order of
    // declaration and the paths are built from it.
    TestProgram t;
    qint16 stopped = 0;
    const QString txt = t.path(QStringLiteral("EXCEPT.TXT"));
    const QString csv = t.path(QStringLiteral("EXCEPT.CSV"));
};

TEST_F(ReportMail, SendsEveryMessageToOneAddressBeforeTheNext)
{
    // Setting 5 is 1 + 4, the report as text and the text file attached. One character over
    // 1000000 splits them into two messages, so two addresses get four.
    t.program.settings.EmailAttachments = 5;
    t.writeFile(QStringLiteral("EXCEPT.TXT"), QByteArray(1000001, 'x'));
    send(QStringLiteral("a@x.org; b@x.org;"));
    const auto& sent = t.mail.sent();
    ASSERT_EQ(sent.size(), 4u);
    // The clock is not set in this fixture, so this is the date TestProgram starts with.
    const QString date = QStringLiteral("12/15/26");
    EXPECT_EQ(sent[0].recipient, QStringLiteral("a@x.org"));
    EXPECT_EQ(sent[0].subject, txt + QStringLiteral(" for ") + date);
    EXPECT_EQ(sent[0].text, QString(1000001, u'x'));
    EXPECT_TRUE(sent[0].attachmentPaths.isEmpty());
    EXPECT_EQ(sent[1].recipient, QStringLiteral("a@x.org"));
    EXPECT_EQ(sent[1].subject, txt + QStringLiteral(" for ") + date + QStringLiteral(" is attached"));
    EXPECT_EQ(sent[1].text, QStringLiteral("See attached .txt file"));
    EXPECT_EQ(sent[1].attachmentPaths, QStringList{txt});
    EXPECT_EQ(sent[2].recipient, QStringLiteral("b@x.org"));
    EXPECT_EQ(sent[3].recipient, QStringLiteral("b@x.org"));
    EXPECT_EQ(stopped, 0);
}

// The settings 7, 6, 3 and 2 each give one message for this short report, and the sent list is not
// cleared in between, so sent[0] to sent[3] follow that order. The subject names the text file
// unless the comma file goes alone.
TEST_F(ReportMail, OfEachKindHasItsSubjectTextAndAttachments)
{
    send(QStringLiteral("a@x.org"));
    t.program.settings.EmailAttachments = 6;
    send(QStringLiteral("a@x.org"));
    t.program.settings.EmailAttachments = 3;
    send(QStringLiteral("a@x.org"));
    t.program.settings.EmailAttachments = 2;
    send(QStringLiteral("a@x.org"));
    const QString subject = txt + QStringLiteral(" for 12/15/26");
    const QString body = QStringLiteral("Exception report\r\nline two\r\n");
    const auto& sent = t.mail.sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].subject, subject);
    EXPECT_EQ(sent[0].text, body);
    EXPECT_EQ(sent[0].attachmentPaths, QStringList({csv, txt}));
    EXPECT_EQ(sent[1].subject, subject);
    EXPECT_EQ(sent[1].text, QStringLiteral("See attached files"));
    EXPECT_EQ(sent[1].attachmentPaths, QStringList({csv, txt}));
    EXPECT_EQ(sent[2].subject, subject + QStringLiteral(" is attached"));
    EXPECT_EQ(sent[2].text, body);
    EXPECT_EQ(sent[2].attachmentPaths, QStringList{csv});
    EXPECT_EQ(sent[3].subject, csv + QStringLiteral(" for 12/15/26 is attached"));
    EXPECT_EQ(sent[3].text, QStringLiteral("See attached .csv file"));
    EXPECT_EQ(sent[3].attachmentPaths, QStringList{csv});
}

TEST_F(ReportMail, TextOfAHugeReportIsCutWithANote)
{
    t.program.settings.EmailAttachments = 1;
    const QString note = QStringLiteral(
        " Remainder of report was too long to send.  This is the first 2000000 characters.  Please see attachment.");
    // The cut keeps the first 2000000 characters and then adds the note. At 2000000 nothing is
    // cut; at 2000001 one character is lost and the note follows.
    const std::pair<qsizetype, QString> cases[] = {
        {2000000, QString(2000000, u'y')},
        {2000001, QString(2000000, u'y') + note},
    };
    for (const auto& [length, text] : cases) {
        t.writeFile(QStringLiteral("EXCEPT.TXT"), QByteArray(length, 'y'));
        send(QStringLiteral("a@x.org"));
        ASSERT_EQ(t.mail.sent().size(), 1u) << length;
        EXPECT_EQ(t.mail.sent()[0].text, text) << length;
        // Cleared so that the next case finds its own message at index 0.
        t.mail.clear();
    }
}

TEST_F(ReportMail, GoesNowhereForAnAddressWordOfThreeCharactersOrFewer)
{
    t.program.settings.EmailAttachments = 1;
    // The length is taken with blanks included: "no " is three characters and is skipped like
    // "a@b", while "a@bc" has four and is mailed. The same words are tried for a report and for a
    // notice.
    const std::pair<const char*, size_t> cases[] = {{"no ", 0}, {"a@b", 0}, {"a@bc", 1}};
    for (const auto& [addresses, messages] : cases) {
        send(QString::fromLatin1(addresses));
        EXPECT_EQ(t.mail.sent().size(), messages) << addresses;
        t.mail.clear();
        qint16 stopped = 0;
        SendEmailMsgTo(t.program, stopped, QString::fromLatin1(addresses), QStringLiteral("LogSort was run"));
        EXPECT_EQ(t.mail.sent().size(), messages) << addresses << " (notice)";
        EXPECT_EQ(stopped, 0) << addresses;
        t.mail.clear();
    }
    // Nothing is read for such a word: a missing report file is no error.
    QFile::remove(txt);
    send(QStringLiteral("a@b"));
    EXPECT_TRUE(t.mail.sent().empty());
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(ReportMail, WithoutItsTxtFileSendsNothingAndStopsTheScheduler)
{
    // The setting asks for the comma file alone, and that file exists. The missing text file still
    // prevents the mail.
    t.program.settings.EmailAttachments = 2;
    QFile::remove(txt);
    send(QStringLiteral("a@x.org"));
    EXPECT_TRUE(t.mail.sent().empty());
    EXPECT_EQ(stopped, -1);
    const QStringList shown = t.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral(" Error opening (while sending email) the file ") + txt
                                    + QStringLiteral("  ")))
        << shown[0].toStdString();
    // The fixed words and blanks around the path take 48 characters, so a length above the path
    // plus 50 shows that a reason follows them.
    EXPECT_GT(shown[0].size(), txt.size() + 50);
}

TEST_F(ReportMail, RefusedByTheMailSystemIsReportedOnceWithItsReasonAndStopsTheScheduler)
{
    t.mail.refuseWith(QStringLiteral("sendmail: cannot connect to mail.example.com"));
    send(QStringLiteral("a@x.org;b@x.org"));
    // One box: the other messages and addresses are not tried.
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{" Error1 sending email to a@x.org  sendmail: cannot connect to mail.example.com"});
    EXPECT_EQ(stopped, -1);

    // Reset so that the -1 checked below can come only from the notice. Error1 marks a failed
    // report mail and Error2 a failed notice.
    stopped = 0;
    SendEmailMsgTo(t.program, stopped, QStringLiteral("a@x.org;b@x.org"), QStringLiteral("LogSort was run"));
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{" Error2 sending message to email address a@x.org  sendmail: cannot connect to "
                          "mail.example.com"});
    EXPECT_EQ(stopped, -1);
}

TEST_F(ReportMail, SkipsARefusedAddressAndServesTheOthers)
{
    t.program.settings.EmailAttachments = 1;
    // An address refused for its form costs only its own messages, unlike a refusal by the mail
    // system, which ends the whole sending.
    send(QStringLiteral("-oQ/tmp/q;b@x.org"));
    ASSERT_EQ(t.mail.sent().size(), 1u);
    EXPECT_EQ(t.mail.sent()[0].recipient, QStringLiteral("b@x.org"));
    const QStringList shown = t.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral(" Error1 sending email to -oQ/tmp/q  The address may not")));
}

TEST_F(ReportMail, NoticeHasTheDateInSubjectAndText)
{
    SendEmailMsgTo(t.program, stopped, QStringLiteral("a@x.org;b@x.org"), QStringLiteral("GetNames was run"));
    ASSERT_EQ(t.mail.sent().size(), 2u);
    // A notice carries no file; its one sentence with the date serves as both subject and text.
    for (const MailMessage& message : t.mail.sent()) {
        EXPECT_EQ(message.subject, QStringLiteral("GetNames was run on 12/15/26"));
        EXPECT_EQ(message.text, message.subject);
        EXPECT_TRUE(message.attachmentPaths.isEmpty());
    }
    EXPECT_EQ(t.mail.sent()[1].recipient, QStringLiteral("b@x.org"));
    EXPECT_EQ(stopped, 0);
}

} // namespace
