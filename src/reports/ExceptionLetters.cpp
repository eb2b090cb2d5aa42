/*
 * Keeps three strap letters per employee, judges them and writes them out, together with the
 * headings above them. The letters begin from the required straps, then take the log records in
 * turn, so a later verdict replaces an earlier one. Unused highs are forgiven after the last
 * record, since a further record could set them again. Only "g" counts as good when the letters
 * are judged; "x", "-", "*", "L" and "H" all count as not good.
 */
#include "reports/ExceptionLetters.h"

#include "core/EmployeeTable.h"
#include "core/Program.h"
#include "platform/SystemInfo.h"
#include "reports/LogFields.h"
#include "reports/ReportFile.h"
#include "reports/ReportFormat.h"

using namespace Qt::StringLiterals;

namespace {

constexpr QChar Good{u'g'};
constexpr QChar Low{u'L'};
constexpr QChar High{u'H'};
constexpr QChar NotMeasured{u'x'};
constexpr QChar NotAssigned{u'-'};
constexpr QChar ComFail{u'*'};

} // namespace

// The last condition holds even when no strap is required: a good wrist alone passes, a good left
// heel alone fails, and so does an employee with no test at all. A required wrist strap is not
// made up for by two good heels.
bool FailsStrapRule(const EmployeeRecord& employee, bool wristGood, bool leftGood, bool rightGood)
{
    return (employee.WristRequired && !wristGood) || (employee.FootRequired && !(leftGood && rightGood))
           || (!wristGood && !(leftGood && rightGood));
}

ExceptionGridLetters ExceptionGridLetters::start(const EmployeeRecord& employee)
{
    const QChar wrist = employee.WristRequired ? NotMeasured : NotAssigned;
    const QChar foot = employee.FootRequired ? NotMeasured : NotAssigned;
    return {wrist, foot, foot};
}

void ExceptionGridLetters::apply(const LogTestRecord& record)
{
    // A communication failure has no foot statuses to read and wipes out earlier verdicts, but a
    // later test still replaces the letters it names: "***" followed by a good wrist alone becomes
    // "g**".
    if (record.isComFail()) {
        wrist = left = right = ComFail;
        return;
    }
    ApplyStrapVerdict(wrist, record.wrist, u'W');
    ApplyStrapVerdict(left, record.left, u'L');
    ApplyStrapVerdict(right, record.right, u'R');
}

void ExceptionGridLetters::forgiveUnusedHigh(const EmployeeRecord& employee)
{
    // Applies only when exactly one kind of strap is required; with both or neither, a high stays.
    // A low is kept in every case. The strap rule gives the same answer before and after, as "H"
    // and "-" are both not good; what changes is hasLowOrHigh, nothingMeasured and the printed
    // letters.
    if (!employee.WristRequired && employee.FootRequired && wrist == High)
        wrist = NotAssigned;
    if (employee.WristRequired && !employee.FootRequired) {
        if (left == High)
            left = NotAssigned;
        if (right == High)
            right = NotAssigned;
    }
}

bool ExceptionGridLetters::failsStrapRule(const EmployeeRecord& employee) const
{
    return FailsStrapRule(employee, wrist == Good, left == Good, right == Good);
}

bool ExceptionGridLetters::hasLowOrHigh() const
{
    for (const QChar letter : {wrist, left, right})
        if (letter == Low || letter == High)
            return true;
    return false;
}

bool ExceptionGridLetters::nothingMeasured() const
{
    for (const QChar letter : {wrist, left, right})
        if (letter != NotAssigned && letter != NotMeasured)
            return false;
    return true;
}

QString ExceptionGridLetters::status(const EmployeeRecord& employee, const QDate& day) const
{
    std::u16string letters;
    appendStatus(letters, employee, DateOrZero(day).dayOfYear());
    return QString::fromStdU16String(letters);
}

void ExceptionGridLetters::appendStatus(std::u16string& line, const EmployeeRecord& employee, int dayOfYear) const
{
    const QChar leave = AttendanceLetter(employee.EmployeeAttendance, dayOfYear);
    // Leave hides the strap letters, even those of a failed test. The letter is repeated so that
    // the status keeps its width of three under the WLR heading.
    if (leave != LeaveStatusCode::AtWork)
        line.append(3, leave.unicode());
    else
        line.append({wrist.unicode(), left.unicode(), right.unicode()});
}

// The letters of an employee stand at the index of the table row, so the table must keep its order
// and size while they are in use.
std::vector<ExceptionGridLetters> StartExceptionLetters(const EmployeeTable& employees)
{
    std::vector<ExceptionGridLetters> letters;
    letters.reserve(size_t(employees.EmployeeCount));
    for (qint32 row = 0; row < employees.EmployeeCount; ++row)
        letters.push_back(ExceptionGridLetters::start(employees[row]));
    return letters;
}

ReportMessages ExceptionMessages(const Settings& settings)
{
    const QString logFailure = QStringLiteral(" Error opening ") + settings.LogFilePath + QStringLiteral(" to read");
    return {logFailure, logFailure, QStringLiteral(" Error opening exception report file to write"),
            QStringLiteral(" Error opening exception report .CSV file to write")};
}

void WriteExceptionHeadings(const Program& program, const QDate& reportDate, QStringView reportName,
                            QStringView explanation, ReportFile& txt, ReportFile& csv)
{
    const Settings& settings = program.settings;
    const QLocale locale = program.platform.system.locale();
    // Taken once, so that the title and the CSV date line carry the same text.
    const QString asOf = AsOfText(program);
    txt.writeLine(u' ' + settings.CompanyName + u" ESD Protection "_s + reportName.toString() + u" for "_s
                  + LongDate(locale, reportDate) + u"    as of "_s + asOf);
    if (!explanation.isEmpty())
        txt.writeLine(explanation);
    txt.writeLine(u"    For Wrist strap, Left Heel, and Right Heel");
    txt.writeLine(u" g=good, H=high, L=Low, x=not measured today, -=not assigned, *=comfail");
    if (!settings.ShowFailuresOnly) {
        txt.writeLine(u" S=Sick, T=Training, V=Vacation, D=Disabled, h= Holiday, M=MiscAbs");
        txt.writeLine(u" N=NoReport, n= notTested, P=Personal, U=Unplanned, X=eXpired, 4=4hours");
    }
    txt.writeLine(u"");
    txt.writeLine(u"  #         USER             ID#           WLR");
    csv.writeLine(ShortDate(locale, reportDate) + u" ,   as of "_s + asOf);
}
