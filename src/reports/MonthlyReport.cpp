// The monthly test report: for every selected employee and every day of the
// month, the last verdict of each strap, the missing required tests and the
// leave letters; then the log's names that match nobody.

#include "core/EmployeeIndex.h"
#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "platform/TextRoutines.h"
#include "reports/LogFields.h"
#include "reports/LogLineReading.h"
#include "reports/ReportFile.h"
#include "reports/ReportFormat.h"
#include "reports/ReportGenerators.h"
#include "reports/ReportLineText.h"
#include "reports/ReportMonth.h"
#include "reports/ReportNameColumn.h"
#include "reports/ReportSelectionRules.h"
#include "settings/NamesFileMaintenance.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int GridDays = 31;
constexpr qsizetype MostUnknownNames = 1000;

const ReportMessages MonthlyMessages{
    QStringLiteral(" Error opening Log file to read"), QStringLiteral(" Error opening Log file to read"),
    QStringLiteral(" Error opening report file to write"), QStringLiteral(" Error opening report .CSV file to write")};

// Three letters (wrist, left, right) per employee and day of the month, each
// an ASCII byte: the log sets only "g", "L" and "H" over "-" and ".". A day's
// letters of all employees lie together: the log's lines of one day, in their
// employees' random order, then find them in the cache.
class MonthlyGrid {
public:
    // The employees whose letters are gathered together for writing their rows.
    static constexpr qint32 GroupRows = 64;
    using GroupLetters = std::array<char, size_t(GroupRows) * GridDays * 3>;

    MonthlyGrid(const EmployeeTable& employees)
        : rows_(size_t(std::max(employees.EmployeeCount, 0))), letters_(rows_ * GridDays * 3)
    {
        for (qint32 row = 0; row < employees.EmployeeCount; ++row) {
            const char wrist = employees[row].WristRequired ? '-' : '.';
            const char foot = employees[row].FootRequired ? '-' : '.';
            for (int day = 1; day <= GridDays; ++day) {
                char* cell = at(row, day);
                cell[0] = wrist;
                cell[1] = cell[2] = foot;
            }
        }
    }

    char* at(qint32 row, int day) { return &letters_[(size_t(day - 1) * rows_ + size_t(row)) * 3]; }

    // The letters of the group of rows from first on, row by row and in each row
    // day by day: read a day at a time, each day's letters of the group lie in
    // few cache lines, where a row's days lie a day's letters apart.
    void gather(qint32 first, GroupLetters& group) const
    {
        const size_t count = std::min(size_t(GroupRows), rows_ - size_t(first));
        for (int day = 0; day < GridDays; ++day) {
            const char* from = &letters_[(size_t(day) * rows_ + size_t(first)) * 3];
            for (size_t row = 0; row < count; ++row)
                std::memcpy(&group[(row * GridDays + size_t(day)) * 3], from + row * 3, 3);
        }
    }

private:
    size_t rows_;
    std::vector<char> letters_;
};

// Month, day and year at the fixed places of "mm-dd-yyyy", each the leading
// number of its characters. Lines mostly share their date, so the last date
// text read is remembered.
class FixedPlaceDate {
public:
    template <typename Text>
    void read(Text text)
    {
        if (!last_.repeats(text))
            readParts();
    }
    // The same for a field of a line's bytes with its blanks.
    void readWithBlanks(QLatin1StringView field)
    {
        if (!last_.repeatsWithBlanks(field))
            readParts();
    }

    // The date read last is of the month asked for, or past it, where the log,
    // which is in time order, holds no more of the month.
    bool isIn(int reportMonth, int reportYear) const { return month == reportMonth && year == reportYear; }
    bool isPast(int reportMonth, int reportYear) const { return month > reportMonth && year > reportYear; }

    int month = 0;
    int day = 0;
    int year = 0;

private:
    void readParts()
    {
        month = part(0, 2);
        day = part(3, 2);
        year = part(6, 4);
    }
    int part(qsizetype from, qsizetype length) const
    {
        const double value = RoundHalfEven(ReadLeadingNumber(last_.text().mid(from, length)));
        return value >= -99999 && value <= 99999 ? int(value) : 0;
    }

    RepeatedFieldText last_;
};

// What the log holds for the month: the grid of letters and the names that match nobody.
struct MonthOfLog {
    MonthlyGrid grid;
    QStringList unknownNames;
};

std::optional<MonthOfLog> ReadMonthOfLog(Program& program, BusyPointer& busy, int month, int year)
{
    MonthOfLog content{MonthlyGrid(program.employees), {}};
    QSet<QString> unknownSeen;
    LogNameRows names(program.employeeIndex);
    FixedPlaceDate date;
    // An in-month record, from a decoded line or from an ASCII line's bytes.
    const auto take = [&](const auto& record) {
        const qint32 row = names.rowOf(record);
        if (row < 0) {
            if (content.unknownNames.size() < MostUnknownNames) {
                QString key = record.nameKey();
                if (!unknownSeen.contains(key)) {
                    unknownSeen.insert(key);
                    content.unknownNames.append(std::move(key));
                }
            }
            return;
        }
        if (date.day >= 1 && date.day <= GridDays) {
            char* cell = content.grid.at(row, date.day);
            ApplyStrapVerdict(cell[0], record.wrist, u'W');
            ApplyStrapVerdict(cell[1], record.left, u'L');
            ApplyStrapVerdict(cell[2], record.right, u'R');
        }
    };
    const bool read = ReadLogLines<LeadingFieldsReach::Date>(
        program, busy, MonthlyMessages,
        [&](QStringView line) {
            const std::optional<LogTestRecord> record = ReadLogTestRecord(line);
            if (!record)
                return LogLineAction::Next;
            date.read(record->date);
            if (date.isPast(month, year))
                return LogLineAction::Stop;
            if (date.isIn(month, year))
                take(*record);
            return LogLineAction::Next;
        },
        [&](const LeadingLogFields& leading) {
            // Lines of other months are passed over unread, and those of the month
            // are taken from their bytes, when they are ASCII to their end; the
            // reading still stops where it would.
            date.readWithBlanks(leading.fieldWithBlanks(LeadingLogFields::Date));
            if (date.isIn(month, year)) {
                const std::optional<LeadingLogFields> wholeLine = FindLeadingLogFields(leading.line);
                if (!wholeLine)
                    return true;
                if (const std::optional<LeadingLogTestRecord> record = ReadLogTestRecord(*wholeLine))
                    take(*record);
                return false;
            }
            return date.isPast(month, year);
        },
        // On worker threads: the lines of other months before the month's end are
        // passed over without a change that matters.
        [month, year, date = FixedPlaceDate()](const LeadingLogFields& leading) mutable {
            using enum LogLinePieces::SiftVerdict;
            date.readWithBlanks(leading.fieldWithBlanks(LeadingLogFields::Date));
            return date.isIn(month, year) || date.isPast(month, year) ? Keep : Skip;
        });
    if (!read)
        return std::nullopt;
    return content;
}

void WriteMonthlyHeading(Program& program, int month, int year, ReportFile& txt, ReportFile& csv)
{
    const Settings& settings = program.settings;
    txt.writeLine(QString(45, u' ') + settings.CompanyName + u" Monthly ESD Protection Test Report for "_s
                  + MonthName(month) + u' ' + QString::number(year) + u"    as of "_s + AsOfText(program));
    txt.writeLine(QString(48, u' ') + u"For Wrist strap, Left Heel, and Right Heel"_s);
    txt.writeLine(QString(51, u' ') + u"g=good, H=high, L=Low, -=not measured, .=not required"_s);
    txt.writeLine(QString(51, u' ') + u"D=Disabled, h= Holiday, M=MiscAbs, N=NoReport, n= notTested, P=Personal"_s);
    txt.writeLine(QString(51, u' ') + u"S=Sick, T=Training, U=Unplanned, V=Vacation, X=eXpired, 4=4hours"_s);
    txt.writeLine(u"");
    QString dayLabels(47, u' ');
    QString columnHeads = QStringLiteral("  #         USER                 ID#           ");
    for (int day = 1; day <= QDate(year, month, 1).daysInMonth(); ++day) {
        dayLabels += (u' ' + QString::number(day)).leftJustified(4, u' ');
        columnHeads += u"WLR ";
    }
    txt.writeLine(dayLabels);
    txt.writeLine(columnHeads);
    csv.writeLine(MonthCsvHeading(program, month, year));
}

// A selected employee's row: the letters of each day, a strap not required
// shown unmeasured rather than high, a day of leave shown by its letter.
void WriteMonthlyRows(Program& program, int month, int year, const MonthlyGrid& grid, ReportFile& txt, ReportFile& csv)
{
    const EmployeeTable& employees = program.employees;
    const int length = QDate(year, month, 1).daysInMonth();
    const int firstDayOfYear = QDate(year, month, 1).dayOfYear();
    // Each line is built in room reused from employee to employee.
    std::u16string txtLine;
    std::u16string csvLine;
    MonthlyGrid::GroupLetters group;
    qint32 groupFirst = -1;
    qint64 number = 0;
    for (qint32 row = 0; row < employees.EmployeeCount; ++row) {
        PrefetchEmployeeTextsAhead(employees, row, firstDayOfYear, length);
        const EmployeeRecord& employee = employees[row];
        if (!IsSelectedEmployee(program.reportSelection, row, employee.EmployeeId))
            continue;
        if (row - row % MonthlyGrid::GroupRows != groupFirst) {
            groupFirst = row - row % MonthlyGrid::GroupRows;
            grid.gather(groupFirst, group);
        }
        txtLine.clear();
        csvLine.clear();
        AppendNumberedNameColumn(txtLine, ++number, 5, employee);
        AppendCsvEmployeeFields(csvLine, row + 1, employee);
        // Room for every day's letters is made once; they are written into it in place.
        const size_t txtStart = txtLine.size();
        const size_t csvStart = csvLine.size();
        txtLine.resize(txtStart + size_t(length) * 4);
        csvLine.resize(csvStart + size_t(length) * 5);
        char16_t* txtOut = txtLine.data() + txtStart;
        char16_t* csvOut = csvLine.data() + csvStart;
        const bool onlyFoot = !employee.WristRequired && employee.FootRequired;
        const bool onlyWrist = employee.WristRequired && !employee.FootRequired;
        const char* cell = &group[size_t(row - groupFirst) * GridDays * 3];
        for (int day = 1; day <= length; ++day, cell += 3) {
            char16_t letters[3] = {char16_t(cell[0]), char16_t(cell[1]), char16_t(cell[2])};
            if (onlyFoot && letters[0] == u'H')
                letters[0] = u'-';
            if (onlyWrist) {
                for (int foot : {1, 2})
                    if (letters[foot] == u'H')
                        letters[foot] = u'-';
            }
            const QChar leave = AttendanceLetter(employee.EmployeeAttendance, firstDayOfYear + day - 1);
            if (leave != LeaveStatusCode::AtWork)
                letters[0] = letters[1] = letters[2] = leave.unicode();
            for (const char16_t letter : letters)
                *txtOut++ = *csvOut++ = letter;
            *txtOut++ = u' ';
            *csvOut++ = u',';
            *csvOut++ = u' ';
        }
        txt.writeLine(ViewOf(txtLine));
        csv.writeLine(ViewOf(csvLine));
    }
}

void WriteUnknownNames(const QStringList& unknownNames, ReportFile& txt)
{
    if (unknownNames.isEmpty())
        return;
    txt.writeLine(u"");
    txt.writeLine(u"");
    txt.writeLine(u"The following names were found in the log file but have been changed or deleted in the names file");
    for (const QString& name : unknownNames)
        txt.writeLine(name);
}

} // namespace

void WriteMonthlyReport(Program& program)
{
    BusyPointer busy(program.platform.ui);
    ReloadNamesIfChanged(program);
    const int month = program.reportSelection.ReportMonth;
    const std::optional<int> year = SettleReportYear(program, busy, month);
    if (!year)
        return;
    std::optional<MonthOfLog> content = ReadMonthOfLog(program, busy, month, *year);
    if (!content)
        return;
    ReportFile txt(program.settings.ReportTxtPath);
    ReportFile csv(program.settings.ReportCsvPath);
    WriteMonthlyHeading(program, month, *year, txt, csv);
    WriteMonthlyRows(program, month, *year, content->grid, txt, csv);
    WriteUnknownNames(content->unknownNames, txt);
    CommitReportFiles(program, busy, txt, csv, MonthlyMessages);
}
