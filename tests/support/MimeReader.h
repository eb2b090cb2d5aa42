#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// A received message taken apart for checking: headers (unfolded, encoded words
// decoded, by lower-case name) and the decoded bytes of each part.
struct ReadMimePart {
    QMap<QByteArray, QString> headers;
    QByteArray content;
};

struct ReadMimeMessage {
    QMap<QByteArray, QString> headers;
    // A single-part message has one part: its own body.
    QList<ReadMimePart> parts;
};

ReadMimeMessage ReadMime(const QByteArray& message);
