// The attendance report: one employee's year, the leave letter of every day
// and "*" on each day the log holds a line of that employee.

#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"
#include "reports/LogFields.h"
#include "reports/LogLineReading.h"
#include "reports/ReportFile.h"
#include "reports/ReportFormat.h"
#include "reports/ReportGenerators.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr QChar TestedMark{u'*'};

const ReportMessages AttendanceMessages{
    QStringLiteral(" Error opening Log file to read"), QStringLiteral(" Error opening Log file to read"),
    QStringLiteral(" Error opening report file to write"), QStringLiteral(" Error opening report .CSV file to write")};

// The year typed at the prompt; 0 when it was cancelled or holds no number.
int AskYear(Program& program)
{
    const std::optional<QString> answer =
        program.platform.ui.inputBox(QStringLiteral("Year?"), QStringLiteral("Year entry"),
                                     u' ' + QString::number(program.platform.clock.today().year()));
    if (!answer)
        return 0;
    const double year = RoundHalfEven(ReadLeadingNumber(*answer));
    // Beyond any year the calendar can hold there is nothing to show.
    return std::abs(year) <= 999999 ? int(year) : 0;
}

} // namespace

void WriteAttendanceReport(Program& program)
{
    ReportSelection& selection = program.reportSelection;
    const qint32 row = selection.ReportEmployeeIndex;
    if (!program.employees.isValidRow(row)) {
        selection.ReportMonth = 0; // nobody chosen: nothing to ask or write
        return;
    }
    const int year = AskYear(program);
    if (year == 0) {
        selection.ReportMonth = 0;
        return;
    }
    const QDate today = program.platform.clock.today();
    selection.ReportMonth = qint16(today.month());
    BusyPointer busy(program.platform.ui);

    const EmployeeRecord& employee = program.employees[row];
    QString days = employee.EmployeeAttendance;
    LogDateReader dates(today);
    const bool read = ReadLogLines<LeadingFieldsReach::Date>(
        program, busy, AttendanceMessages,
        [&](QStringView line) {
            LogFieldCursor fields(line);
            if (fields.next() == employee.EmployeeLastName && fields.next() == employee.EmployeeFirstName
                && fields.next() == employee.EmployeeId) {
                const QDate date = dates.read(fields.next());
                if (date.isValid() && date.year() == year && date.dayOfYear() <= days.size())
                    days[date.dayOfYear() - 1] = TestedMark;
            }
            return LogLineAction::Next;
        },
        [&](const LeadingLogFields& leading) {
            // Other employees' lines are passed over unread.
            return leading.lastName() == employee.EmployeeLastName && leading.firstName() == employee.EmployeeFirstName
                   && leading.id() == employee.EmployeeId;
        });
    if (!read)
        return;

    // The days of the entered year, month by month; day n of the year shows character n.
    ReportFile txt(program.settings.AttendTxtPath);
    txt.writeLine(QString(28, u' ') + u"Leave Status in "_s + QString::number(year) + u" for "_s
                  + employee.EmployeeFirstName + u' ' + employee.EmployeeLastName + u" ID# "_s + employee.EmployeeId);
    txt.writeLine(u"   * = Tested, A = Available, S = Sick, P = Personal Day, T = Training, X = Terminated");
    txt.writeLine(u"");
    txt.writeLine(QString(42, u' ') + u"Day of Month"_s);
    QString dayNumbers = QStringLiteral("Mo");
    for (int day = 1; day <= 31; ++day)
        dayNumbers += u' ' + QString::number(day).rightJustified(2, u'0');
    txt.writeLine(dayNumbers);
    txt.writeLine(QString(96, u'-'));
    ReportFile csv(program.settings.AttendCsvPath);
    csv.writeLine(employee.EmployeeFirstName);

    int dayOfYear = 0;
    for (int month = 1; month <= 12; ++month) {
        QString txtLine = QString::number(month).rightJustified(2, u'0') + u"  "_s;
        QString csvLine;
        const int length = QDate(year, month, 1).daysInMonth();
        for (int day = 1; day <= length; ++day) {
            const QChar letter = AttendanceLetter(days, ++dayOfYear);
            txtLine += letter + QStringLiteral("  ");
            csvLine += letter + QStringLiteral(" ,");
        }
        txt.writeLine(txtLine);
        csv.writeLine(csvLine);
    }
    CommitReportFiles(program, busy, txt, csv, AttendanceMessages);
}
