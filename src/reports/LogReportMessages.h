#pragma once

#include <QString>

// The messages of the daily and individual log reports, with exit times or without.
namespace LogReportMessages {
inline const QString LogNotOpened = QStringLiteral(" Error opening Log file to read for daily report");
inline const QString Generating = QStringLiteral(" Error Generating Daily Log");
inline const QString TextNotWritten = QStringLiteral(" Error opening daily log file to write");
inline const QString CommaNotWritten = QStringLiteral(" Error opening daily log .CSV file to write");
} // namespace LogReportMessages
