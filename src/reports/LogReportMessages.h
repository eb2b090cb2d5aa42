#pragma once

#include "reports/ReportFile.h"

// The messages of the daily and individual log reports; with exit times the
// failure's own error text goes to a signed-in administrator first.
inline ReportMessages LogReportMessages(bool withExitTimes)
{
    return {QStringLiteral(" Error opening Log file to read for daily report"),
            QStringLiteral(" Error Generating Daily Log"), QStringLiteral(" Error opening daily log file to write"),
            QStringLiteral(" Error opening daily log .CSV file to write"), withExitTimes};
}
