#include "settings/NamesFileFormat.h"

#include "settings/EmployeeTable.h"
#include "settings/Settings.h"
#include "settings/TextRoutines.h"

#include <cmath>

namespace {

constexpr qsizetype NamePartWidth = 21;
constexpr qsizetype IdPartWidth = 43;

// Blanks are spaces only, as the file's writers put them.
QStringView TrimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

void PadTo(QString& line, qsizetype width)
{
    if (line.size() < width)
        line.append(QString(width - line.size(), u' '));
}

QString RequiredFlagText(qint16 flag)
{
    return flag >= 0 ? u' ' + QString::number(flag) : QString::number(flag);
}

// What a field's check makes of its text.
enum class Check { Store, Reject, ReadError };

// A 16-bit number, rounded half to even; out of range is an error that stops the read.
Check TakeShort(double value, qint16& into)
{
    const double rounded = RoundHalfEven(value);
    if (!(rounded >= -32768 && rounded <= 32767))
        return Check::ReadError;
    into = qint16(rounded);
    return Check::Store;
}

Check TakeDate(QStringView text, QDate& into, const QDate& today)
{
    const std::optional<QDate> date = ReadMdyDate(text, today);
    if (!date)
        return Check::Reject;
    if (!date->isValid())
        return Check::ReadError;
    into = *date;
    return Check::Store;
}

Check TakeText(QStringView text, QString& into)
{
    if (text.isEmpty())
        return Check::Reject;
    into = text.toString();
    return Check::Store;
}

// A number field: in the middle of a line its leading number counts, as the
// line's last field the whole text must be one.
std::optional<double> NumberOf(QStringView text, bool last)
{
    if (text.isEmpty())
        return std::nullopt;
    return last ? ReadWholeNumber(text) : std::optional<double>(ReadLeadingNumber(text));
}

// Field 2 to 18 of a row. last: the field ends the line; more: text follows its comma.
Check TakeField(int field, QStringView text, bool last, bool more, EmployeeRecord& record, const QDate& today)
{
    const auto limit = [&](float& into) {
        const std::optional<double> value = NumberOf(text, last);
        if (!value)
            return Check::Reject;
        into = float(*value);
        return Check::Store;
    };
    const auto flag = [&](qint16& into) {
        const std::optional<double> value = NumberOf(text, last);
        return value ? TakeShort(*value, into) : Check::Reject;
    };
    switch (field) {
    case 2: return TakeText(text, record.EmployeeFirstName);
    case 3: return TakeText(text, record.EmployeeId);
    case 4: return limit(record.WristMin);
    case 5: return limit(record.WristMax);
    case 6: return limit(record.FootMin);
    case 7: return limit(record.FootMax);
    case 8: return flag(record.WristRequired);
    case 9: return flag(record.FootRequired);
    case 10: return TakeText(text, record.EmployeeStatus);
    case 11: return TakeDate(text, record.StatusStartDate, today);
    case 12: return TakeDate(text, record.StatusStopDate, today);
    case 13: return TakeText(text, record.CertificationType);
    case 14: return TakeDate(text, record.CertificationExpiration, today);
    case 15:
        if (text.size() != EmployeeTable::AttendanceLength)
            return Check::Reject;
        record.EmployeeAttendance = text.toString();
        return Check::Store;
    case 16:
        // In the middle of a line the warning is taken, even empty, when the line goes on.
        if (last ? text.isEmpty() : !more)
            return Check::Reject;
        return TakeShort(ReadLeadingNumber(text), record.CertificationWarning);
    case 17:
        if (last ? text.isEmpty() : !more)
            return Check::Reject;
        record.EmployeePassword = text.toString();
        return Check::Store;
    case 18:
        if (text.isEmpty())
            return Check::Reject;
        record.EmployeeUpdateFlag = ReadLeadingNumber(text) != 0;
        return Check::Store;
    }
    return Check::Reject;
}

// Fields 2 to 18 from the text after the first comma; false on a read error.
bool ReadFields(QStringView rest, EmployeeRecord& record, const QDate& today)
{
    for (int field = 2; field <= 18; ++field) {
        const qsizetype comma = rest.indexOf(u',');
        const bool last = comma <= 0;
        const QStringView text = TrimBlanks(last ? rest : rest.left(comma));
        const QStringView after = last ? QStringView() : rest.mid(comma + 1);
        const Check check = TakeField(field, text, last, !after.isEmpty(), record, today);
        if (check == Check::ReadError)
            return false;
        if (last || check == Check::Reject)
            return true;
        rest = after;
    }
    return true;
}

// The ID as read holds the work group, the number and maybe ":" and the badge; a
// missing work group is the default one.
void SplitIdText(EmployeeRecord& record, const QString& defaultWorkGroup)
{
    QString& id = record.EmployeeId;
    const qsizetype colon = id.indexOf(u':');
    const qsizetype dash = id.indexOf(u'-');
    if (colon >= 0) {
        record.EmployeeBadge = id.mid(colon + 1);
        id.truncate(colon);
    } else {
        record.EmployeeBadge = dash >= 0 ? id.mid(dash + 1) : id;
    }
    if (dash < 0)
        id = defaultWorkGroup + u'-' + id;
    else if (dash == 0)
        id.prepend(defaultWorkGroup);
}

} // namespace

const NamesFileHeader& NamesFileWriterHeader()
{
    static const NamesFileHeader header{
        QStringLiteral("# On the following lines put last name, first name, ID, wrist min, wrist max, foot min, "
                       "foot max, wrist enable (-1=enable 0=disable), foot enable, status (Aok Sick Training "
                       "Vacation), Status start date (mm/dd/yyyy), Status stop date (mm/dd/yyyy), Certification "
                       "Type, Certification expiration date (mm/dd/yyyy), string of 367 attendance chars, "
                       "certification warning, password, updateflag"),
        QStringLiteral("# Example:  Harrow, Tove, 123-456:78, .075, 10.12, .05, 50.0, -1, 0, V 10/14/1997, "
                       "10/20/1997, 1, 10/20/2001, 367AAAA, 0, kiwi, 0"),
    };
    return header;
}

const NamesFileHeader& NamesFileSortHeader()
{
    static const NamesFileHeader header{
        QStringLiteral("# On the following lines put last name, first name, ID, wrist min, wrist max, foot min, "
                       "foot max, wrist enable (-1=enable 0=disable), foot enable, status (Aok Sick Training "
                       "Vacation), Status start date (mm/dd/yyyy), Status stop date (mm/dd/yyyy), Certification "
                       "Type, Certification expiration date (mm/dd/yyyy), string of 365 attendance chars"),
        QStringLiteral("# Example:  Harrow, Tove, 1234, .075, 10.12, .05, 50.0, -1, 0, V 10/14/1997, 10/20/1997, 1, "
                       "10/20/2001"),
    };
    return header;
}

QString FormatNamesLine(const EmployeeRecord& e)
{
    const QString comma = QStringLiteral(", ");
    QString line;
    line.reserve(IdPartWidth + 100 + e.EmployeeAttendance.size() + e.EmployeePassword.size());
    line += e.EmployeeLastName + comma + e.EmployeeFirstName + comma;
    PadTo(line, NamePartWidth);
    line += e.EmployeeId;
    const qsizetype dash = e.EmployeeId.indexOf(u'-');
    const QStringView number = dash >= 0 ? QStringView(e.EmployeeId).mid(dash + 1) : QStringView(e.EmployeeId);
    if (e.EmployeeBadge != number)
        line += u':' + e.EmployeeBadge;
    line += comma;
    PadTo(line, IdPartWidth);
    line += FormatThousandths(e.WristMin) + comma + FormatHundredths(e.WristMax) + comma
            + FormatThousandths(e.FootMin) + comma + FormatHundredths(e.FootMax) + comma;
    line += RequiredFlagText(e.WristRequired) + comma + RequiredFlagText(e.FootRequired) + comma;
    line += e.EmployeeStatus + comma + FormatUsDate(e.StatusStartDate) + comma + FormatUsDate(e.StatusStopDate)
            + comma + e.CertificationType + comma + FormatUsDate(e.CertificationExpiration) + comma;
    line += e.EmployeeAttendance + comma + QString::number(e.CertificationWarning) + comma + e.EmployeePassword
            + comma + (e.EmployeeUpdateFlag ? u'1' : u'0');
    return line;
}

bool IsNamesCommentLine(QStringView line)
{
    const QStringView trimmed = TrimBlanks(line);
    if (trimmed.isEmpty())
        return false;
    const QChar first = trimmed.front();
    return first == u'#' || first == u'/' || first == u';' || first == u'\'';
}

NamesFileReading ReadNamesText(QStringView text, EmployeeTable& table, const Settings& settings, const QDate& today)
{
    NamesFileReading reading;
    qint32 row = -1;
    const auto readError = [&] {
        reading.outcome = NamesFileReading::Outcome::ReadError;
        reading.lastRowBegun = row;
        return reading;
    };
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QStringView line = text.mid(start, end - start);
        start = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        ++reading.linesRead;
        line = TrimBlanks(line);
        if (IsNamesCommentLine(line))
            continue;
        const qsizetype comma = line.indexOf(u',');
        const QStringView lastName = comma > 0 ? TrimBlanks(line.left(comma)) : QStringView();
        if (lastName.isEmpty()) {
            // Opens no row: nothing changes once a row exists, before the first it is an error.
            if (row < 0)
                return readError();
            continue;
        }
        if (row >= EmployeeTable::FullCapacity)
            return readError();
        ++row;
        EmployeeRecord& record = table[row];
        BeginLoadedEmployee(record, row, settings, today);
        record.EmployeeLastName = lastName.toString();
        const bool readable = ReadFields(line.mid(comma + 1), record, today);
        record.EmployeeFullName = record.EmployeeLastName + QStringLiteral(", ") + record.EmployeeFirstName;
        if (!readable)
            return readError();
        SplitIdText(record, settings.DefaultWorkGroup);
    }
    reading.lastRowBegun = row;
    if (reading.linesRead == 0)
        return readError();
    if (row < 0) {
        reading.outcome = NamesFileReading::Outcome::NoNames;
        return reading;
    }
    reading.outcome = NamesFileReading::Outcome::Employees;
    table.EmployeeCount = row + 1;
    return reading;
}
