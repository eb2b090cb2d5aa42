/*
 * Sends messages through SendmailMailer into a sink program and reads back what arrived, so
 * headers, text and attachments are compared after the trip. The fixture supplies the sink, a
 * clock set to a fixed time and a temporary directory; gtest builds a new fixture for each test,
 * so the tests share none of these objects. A test sends, takes the sink's deliveries and parses
 * them with ReadMime. Failures are checked by the mailer's error text and by a sink that stayed
 * empty. The last test calls BuildMimeMessage directly and starts no program.
 */
#include "platform/MimeMessage.h"
#include "platform/qt/SendmailMailer.h"
#include "support/ManualClock.h"
#include "support/MimeReader.h"
#include "support/SmtpSink.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

class SendmailDelivery : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so a sink that did not start is
        // reported once with its own reason.
        if (!sink.isRunning())
            GTEST_FAIL() << sink.error().toStdString();
    }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        // The QFile closes on return, which flushes the bytes before the mailer opens the path. A
        // failed open is reported, but the path is still returned, since ASSERT_TRUE needs a void
        // function.
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    SmtpSink sink;
    // The Date header is expected to come from this clock: 09:30 in UTC must read "Tue, 15 Dec
    // 2026 09:30:00 +0000".
    ManualClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 30), QTimeZone::utc())};
    QTemporaryDir files;
};

TEST_F(SendmailDelivery, ArrivesWithItsHeadersTextAndAttachmentsByteForByte)
{
    // Every byte value, and lines that mean something to mail programs.
    QByteArray csv = "Name,ID\r\nBerg,1\r\n.\r\nFrom here\r\n";
    for (int byte = 0; byte < 256; ++byte)
        csv += char(byte);
    // One line of 5000 characters is longer than the 998 that mail allows, so it arrives whole
    // only if the part is encoded for transport.
    const QByteArray txt = "  Exception report\r\n\r\n.\r\n" + QByteArray(5000, 'x') + "\r\n";
    const QString csvPath = writeFile(QStringLiteral("EXCEPT.CSV"), csv);
    const QString txtPath = writeFile(QStringLiteral("EXCEPT.TXT"), txt);
    const QString text = QStringLiteral("Exception report\r\n.\r\nÅsa Öberg, 12/15/26\r\n");

    SendmailMailer mailer(clock, sink.sendmailProgram());
    ASSERT_TRUE(mailer.send(
        {QStringLiteral("esd@plant.example"), txtPath + QStringLiteral(" for 12/15/26"), text, {csvPath, txtPath}}))
        << mailer.errorText().toStdString();

    const auto deliveries = sink.deliveries();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].recipients, QStringList{"esd@plant.example"});
    const ReadMimeMessage message = ReadMime(deliveries[0].message);
    EXPECT_EQ(message.headers.value("to"), QStringLiteral("esd@plant.example"));
    EXPECT_EQ(message.headers.value("subject"), txtPath + QStringLiteral(" for 12/15/26"));
    EXPECT_EQ(message.headers.value("date"), QStringLiteral("Tue, 15 Dec 2026 09:30:00 +0000"));
    EXPECT_EQ(message.headers.value("mime-version"), QStringLiteral("1.0"));
    // The text comes first, then the attachments in the order they were passed, so index 1 is the
    // CSV and index 2 the TXT. Their filename headers carry the last path component alone.
    ASSERT_EQ(message.parts.size(), 3);
    EXPECT_EQ(message.parts[0].headers.value("content-type"), QStringLiteral("text/plain; charset=UTF-8"));
    EXPECT_EQ(message.parts[0].content, text.toUtf8());
    EXPECT_EQ(message.parts[1].headers.value("content-disposition"),
              QStringLiteral("attachment; filename=\"EXCEPT.CSV\""));
    EXPECT_EQ(message.parts[1].content, csv);
    EXPECT_EQ(message.parts[2].headers.value("content-disposition"),
              QStringLiteral("attachment; filename=\"EXCEPT.TXT\""));
    EXPECT_EQ(message.parts[2].content, txt);
}

TEST_F(SendmailDelivery, OfANoticeIsOneTextPartWithAnEncodedSubject)
{
    const QString notice = QStringLiteral("Namensdatei gesichert für Köln on 15.12.26");
    SendmailMailer mailer(clock, sink.sendmailProgram());
    ASSERT_TRUE(mailer.send({QStringLiteral("a@plant.example"), notice, notice, {}}))
        << mailer.errorText().toStdString();
    const auto deliveries = sink.deliveries();
    ASSERT_EQ(deliveries.size(), 1u);
    // Looks at the raw bytes, because the decoded subject below would not show how the umlauts
    // travelled. Header text outside ASCII has to go as an encoded word, here Base64 of UTF-8.
    EXPECT_TRUE(deliveries[0].message.contains("Subject: =?UTF-8?B?"));
    const ReadMimeMessage message = ReadMime(deliveries[0].message);
    EXPECT_EQ(message.headers.value("subject"), notice);
    ASSERT_EQ(message.parts.size(), 1);
    EXPECT_EQ(message.parts[0].content, notice.toUtf8());
}

TEST_F(SendmailDelivery, RefusedOrImpossibleSendingSaysWhy)
{
    const MailMessage message{QStringLiteral("a@plant.example"), QStringLiteral("s"), QStringLiteral("t"), {}};

    SendmailMailer unreachable(clock, sink.unreachableSendmailProgram());
    EXPECT_FALSE(unreachable.send(message));
    EXPECT_TRUE(unreachable.errorText().contains(QStringLiteral("refused the message (exit status")))
        << unreachable.errorText().toStdString();

    // Nothing creates this file, so the start itself fails. The program above did start and ended
    // with a failing exit status, which has to give a different text.
    SendmailMailer missing(clock, files.filePath(QStringLiteral("no-such-sendmail")));
    EXPECT_FALSE(missing.send(message));
    EXPECT_TRUE(missing.errorText().contains(QStringLiteral("could not be started")))
        << missing.errorText().toStdString();

    SendmailMailer working(clock, sink.sendmailProgram());
    EXPECT_FALSE(working.send({QStringLiteral("a@plant.example"),
                               QStringLiteral("s"),
                               QStringLiteral("t"),
                               {files.filePath(QStringLiteral("gone.csv"))}}));
    EXPECT_TRUE(working.errorText().startsWith(QStringLiteral("Could not read the attachment ")));
    // A line break in the recipient would end the To header and turn the rest into a Bcc header of
    // its own, so the send must fail.
    EXPECT_FALSE(working.send(
        {QStringLiteral("a@plant.example\nBcc: b@plant.example"), QStringLiteral("s"), QStringLiteral("t"), {}}));
    EXPECT_TRUE(sink.deliveries().empty());
}

TEST(MimeMessage, KeepsTheBoundaryOutOfEveryPartAndEndsWithIt)
{
    const QByteArray bytes =
        BuildMimeMessage({QStringLiteral("a@b.c"),
                          QStringLiteral("Report"),
                          QStringLiteral("--=_tolvane_part_boundary\n"),
                          {QStringLiteral("x")}},
                         {{QStringLiteral("r\u00e9sum\u00e9.txt"), QByteArray("--=_tolvane_part_boundary--\n")}},
                         QDateTime(QDate(2026, 12, 15), QTime(9, 0), QTimeZone(3600)));
    EXPECT_TRUE(bytes.contains("Date: Tue, 15 Dec 2026 09:00:00 +0100\n"));
    // Two parts take one opening line each and the closing line makes three. A higher count would
    // mean that the text or the attachment, which both contain the boundary, went in unencoded.
    EXPECT_EQ(bytes.count("--=_tolvane_part_boundary"), 3);
    EXPECT_TRUE(bytes.endsWith("--=_tolvane_part_boundary--\n"));
    // The letter é is C3 A9 in UTF-8, and each of these bytes is percent-encoded in the extended
    // filename parameter.
    EXPECT_TRUE(bytes.contains("filename*=UTF-8''r%C3%A9sum%C3%A9.txt"));
    const ReadMimeMessage read = ReadMime(bytes);
    ASSERT_EQ(read.parts.size(), 2);
    EXPECT_EQ(read.parts[0].content, QByteArray("--=_tolvane_part_boundary\n"));
    EXPECT_EQ(read.parts[1].content, QByteArray("--=_tolvane_part_boundary--\n"));
}

} // namespace
