/*
 * Settles which year a month-based report covers and builds the heading line that states it,
 * refusing an impossible month before anything is written.
 */
#include "reports/ReportMonth.h"

#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/UserInterface.h"
#include "reports/ReportFile.h"
#include "reports/ReportFormat.h"

std::optional<int> SettleReportYear(Program& program, BusyPointer& busy, int month)
{
    if (month < 1 || month > 12) {
        // ReportFailure also releases the busy pointer, so the caller only has to stop.
        ReportFailure(program, busy, {},
                      QStringLiteral(" The month number ") + QString::number(month)
                          + QStringLiteral(" is not a month from 1 to 12, so no report was written."));
        return std::nullopt;
    }
    const QDate today = program.platform.clock.today();
    // In March, month 3 gives this year and month 4 last year.
    if (month <= today.month())
        return today.year();
    program.platform.ui.messageBox(
        QStringLiteral("The month specified is greater than this month, so will use the previous year data."),
        MessageButtons::Ok);
    return today.year() - 1;
}

// SignedNumber puts a blank before each number: " 3, =Month,  2024, =Year, as of ...".
QString MonthCsvHeading(const Program& program, int month, int year)
{
    return SignedNumber(month) + QStringLiteral(", =Month, ") + SignedNumber(year) + QStringLiteral(", =Year, as of ")
           + AsOfText(program);
}
