#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

// A station's record must be whole before it may replace or join the server's:
// names and ID without control characters, and the rest (fields 4 to 18 of the
// employee file, after the ID's comma) exactly fifteen fields, each of its kind:
// limits are numbers, the required flags and the certification warning whole
// 16-bit numbers, the status not empty, the dates month first (or empty), the
// attendance string of its full length; the update flag may be anything.
// The fault in words ("the wrist minimum is not a number"), or nullopt for a sound record.
std::optional<QString> NamesMergeRecordFault(QStringView lastName, QStringView firstName, QStringView id,
                                             QStringView rest, const QDate& today);
