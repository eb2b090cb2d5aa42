/*
 * Takes a raw message apart: line ends become plain newlines, the headers are read up to the first
 * empty line, and a quoted boundary in the content type decides how the body is cut. Each piece
 * between delimiter lines is then read the same way, as headers and a body. Without a boundary the
 * whole message is read again as its single part. Base64 is the one transfer encoding undone;
 * content in another stays as it came.
 */
#include "support/MimeReader.h"

#include <QRegularExpression>

namespace {

// "=?UTF-8?B?...?=" words, with the folding between them, back to their text.
QString DecodeHeaderValue(const QByteArray& value)
{
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?=\\s*"));
    QString text = QString::fromUtf8(value);
    QByteArray decoded;
    qsizetype at = 0;
    QString result;
    for (QRegularExpressionMatchIterator it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The bytes of adjoining words are collected before they are read as UTF-8, since one
        // character may be split between two words. Plain text in between ends such a run.
        if (match.capturedStart() != at) {
            result += QString::fromUtf8(decoded) + text.mid(at, match.capturedStart() - at);
            decoded.clear();
        }
        decoded += QByteArray::fromBase64(match.captured(1).toLatin1());
        at = match.capturedEnd();
    }
    return result + QString::fromUtf8(decoded) + text.mid(at);
}

// Splits header lines from the body at the first empty line.
QMap<QByteArray, QString> ReadHeaders(const QByteArray& block, QByteArray& body)
{
    // Without an empty line the whole block counts as headers and the body is empty.
    const qsizetype end = block.indexOf("\n\n");
    const QByteArray head = end < 0 ? block : block.left(end);
    body = end < 0 ? QByteArray() : block.mid(end + 2);
    QMap<QByteArray, QString> headers;
    QByteArray name;
    QByteArray value;
    const auto keep = [&] {
        // The name is empty until the first header has been read. A repeated header replaces the
        // earlier one.
        if (!name.isEmpty())
            headers.insert(name.toLower(), DecodeHeaderValue(value.trimmed()));
    };
    for (const QByteArray& line : head.split('\n')) {
        // A folded line belongs to the header above it and keeps its leading blank as the
        // separator.
        if (line.startsWith(' ') || line.startsWith('\t')) {
            value += line;
            continue;
        }
        keep();
        const qsizetype colon = line.indexOf(':');
        name = line.left(colon);
        value = line.mid(colon + 1);
    }
    // The last header has no following line to trigger its storing.
    keep();
    return headers;
}

ReadMimePart ReadPart(const QByteArray& block)
{
    ReadMimePart part;
    QByteArray body;
    part.headers = ReadHeaders(block, body);
    part.content = part.headers.value("content-transfer-encoding") == QStringLiteral("base64")
                       ? QByteArray::fromBase64(body)
                       : body;
    return part;
}

} // namespace

ReadMimeMessage ReadMime(const QByteArray& raw)
{
    QByteArray message = raw;
    message.replace("\r\n", "\n");
    ReadMimeMessage read;
    QByteArray body;
    read.headers = ReadHeaders(message, body);
    static const QRegularExpression boundary(QStringLiteral("boundary=\"([^\"]+)\""));
    const QRegularExpressionMatch match = boundary.match(read.headers.value("content-type"));
    if (!match.hasMatch()) {
        read.parts << ReadPart(message);
        return read;
    }
    const QByteArray delimiter = "--" + match.captured(1).toLatin1();
    const QList<QByteArray> pieces = ("\n" + body).split('\n');
    QByteArray current;
    bool inPart = false;
    for (const QByteArray& line : pieces) {
        // Text before the first delimiter and after the closing one is skipped, as inPart is false
        // there. A part is added when the delimiter that follows it is reached.
        if (line == delimiter || line == delimiter + "--") {
            if (inPart)
                read.parts << ReadPart(current);
            current.clear();
            inPart = line == delimiter;
            continue;
        }
        if (inPart)
            current += line + '\n';
    }
    return read;
}
