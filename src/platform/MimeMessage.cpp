/*
 * Builds a mail message as one byte array: headers, then the text part, then a part for each
 * attachment. BuildMimeMessage joins the pieces, and each helper returns a finished piece without
 * keeping state. Text and attachment bytes go through Base64Lines, which ends each line with LF,
 * so a boundary written after a part starts on its own line.
 */
#include "platform/MimeMessage.h"

#include "platform/Mailer.h"

#include <QLocale>
#include <QUrl>

namespace {

// "=_" never occurs in base64 text, so no part can hold the boundary line.
constexpr char Boundary[] = "=_tolvane_part_boundary";

// Control characters, line breaks among them, fail the test, so text that would begin a new header
// line is encoded instead. Text over 900 characters fails too, even when all of it is ASCII; empty
// text passes.
bool IsPlainHeaderText(const QString& text)
{
    if (text.size() > 900)
        return false;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// Base64 in lines of 76 characters.
QByteArray Base64Lines(const QByteArray& bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QByteArray lines;
    // 100 bytes give 136 characters, so lines of 76 and 60; empty input gives no line.
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        lines += encoded.mid(at, 76) + '\n';
    return lines;
}

// Encoded words of at most 45 bytes each, never splitting a character, one a line.
QByteArray EncodedHeaderText(const QString& text)
{
    if (IsPlainHeaderText(text))
        return text.toLatin1();
    QByteArray words;
    QByteArray piece;
    // The line break and blank before each later word fold the header. 45 bytes give 60 base64
    // characters, 72 with the marks around them.
    const auto flush = [&] {
        if (piece.isEmpty())
            return;
        if (!words.isEmpty())
            words += "\n ";
        words += "=?UTF-8?B?" + piece.toBase64() + "?=";
        piece.clear();
    };
    for (qsizetype at = 0; at < text.size(); ++at) {
        // A surrogate pair is taken as one character, since neither half alone has a UTF-8 form;
        // the step at the end of the loop skips the second half.
        const qsizetype length = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(at, length).toUtf8();
        if (piece.size() + character.size() > 45)
            flush();
        piece += character;
        at += length - 1;
    }
    flush();
    return words;
}

// name="..." for plain names, else the name in UTF-8 with percent escapes.
QByteArray FileNameParameter(const char* parameter, const QString& fileName)
{
    // A quote would end the quoted value and a backslash would escape what follows, so such names
    // take the percent form: a"b.txt becomes a%22b.txt.
    const bool plain = IsPlainHeaderText(fileName) && !fileName.contains(u'"') && !fileName.contains(u'\\');
    if (plain)
        return QByteArray(parameter) + "=\"" + fileName.toLatin1() + '"';
    return QByteArray(parameter) + "*=UTF-8''" + QUrl::toPercentEncoding(fileName);
}

QByteArray ContentTypeOf(const QString& fileName)
{
    const QString lower = fileName.toLower();
    if (lower.endsWith(u".txt"))
        return "text/plain";
    if (lower.endsWith(u".csv"))
        return "text/csv";
    return "application/octet-stream";
}

// RFC 5322 form, in English whatever the locale: "Tue, 15 Dec 2026 09:00:00 +0100".
QByteArray DateHeaderText(const QDateTime& date)
{
    // An offset of -12600 seconds is -210 minutes: the sign is written apart, and 210 becomes 3 *
    // 100 + 30, padded to 0330.
    const int offsetMinutes = date.offsetFromUtc() / 60;
    const int absolute = qAbs(offsetMinutes);
    return QLocale::c().toString(date, u"ddd, dd MMM yyyy hh:mm:ss ").toLatin1() + (offsetMinutes < 0 ? '-' : '+')
           + QByteArray::number(absolute / 60 * 100 + absolute % 60).rightJustified(4, '0');
}

QByteArray TextPart(const QString& text)
{
    return "Content-Type: text/plain; charset=UTF-8\n"
           "Content-Transfer-Encoding: base64\n"
           "\n"
           + Base64Lines(text.toUtf8());
}

QByteArray AttachmentPart(const MimeAttachment& attachment)
{
    return "Content-Type: " + ContentTypeOf(attachment.fileName) + "; " + FileNameParameter("name", attachment.fileName)
           + "\n"
             "Content-Transfer-Encoding: base64\n"
             "Content-Disposition: attachment; "
           + FileNameParameter("filename", attachment.fileName) + "\n\n" + Base64Lines(attachment.content);
}

} // namespace

QByteArray BuildMimeMessage(const MailMessage& message, const QList<MimeAttachment>& attachments, const QDateTime& date)
{
    QByteArray bytes = "To: " + message.recipient.toUtf8() + "\n" + "Subject: " + EncodedHeaderText(message.subject)
                       + "\n" + "Date: " + DateHeaderText(date) + "\n" + "MIME-Version: 1.0\n";
    // The part's own headers continue the message headers here, so no blank line may come before
    // them.
    if (attachments.isEmpty())
        return bytes + TextPart(message.text);
    bytes += QByteArray("Content-Type: multipart/mixed; boundary=\"") + Boundary + "\"\n\n";
    bytes += QByteArray("--") + Boundary + "\n" + TextPart(message.text);
    for (const MimeAttachment& attachment : attachments)
        bytes += QByteArray("--") + Boundary + "\n" + AttachmentPart(attachment);
    return bytes + "--" + Boundary + "--\n";
}
