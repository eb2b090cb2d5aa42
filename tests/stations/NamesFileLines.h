#pragma once

#include "platform/TextFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The lines of the names files the merge tests feed in.

inline const QString attendance(372, u'A');

// An employee line as the names-file writer writes it; the wrist minimum tells whose record a row holds.
inline QString NamesLine(const QString& last, const QString& first, const QString& id, const QString& wristMin,
                         const QString& flag = QStringLiteral("0"))
{
    return last + QStringLiteral(", ") + first + QStringLiteral(", ") + id + QStringLiteral(", ") + wristMin
           + QStringLiteral(", 10.00, .050, 100.00, -1, 0, A, 03/04/2024, 03/04/2024, 1, 12/31/2026, ") + attendance
           + QStringLiteral(", 0, , ") + flag;
}

// A names file of the lines, after a comment line.
inline QByteArray File(const QStringList& lines)
{
    return ("# comment\r\n" + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// last|first|id|wrist minimum|update flag of every employee line of a names file.
inline QStringList Rows(const QString& text)
{
    QStringList rows;
    for (const QString& line : SplitTextLines(text)) {
        if (line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u',');
        if (fields.size() < 18) {
            rows.append(QStringLiteral("short: ") + line);
            continue;
        }
        rows.append(QStringList{fields[0].trimmed(), fields[1].trimmed(), fields[2].trimmed(), fields[3].trimmed(),
                                fields[17].trimmed()}
                        .join(u'|'));
    }
    return rows;
}
