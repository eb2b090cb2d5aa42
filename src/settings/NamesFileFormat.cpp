#include "settings/NamesFileFormat.h"

#include "core/EmployeeTable.h"
#include "core/Settings.h"
#include "platform/TextFile.h"
#include "platform/TextRoutines.h"

#include <array>
#include <cmath>

namespace {

constexpr qsizetype NamePartWidth = 21;
constexpr qsizetype IdPartWidth = 43;

} // namespace

float OwnLimitAsStored(float limit, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    if (limit > 0 && RoundHalfEven(double(limit) * scale) == 0)
        return float(1 / scale);
    return limit;
}

QString NamesLineFormatter::LowLimitText(float limit)
{
    return FormatThousandths(OwnLimitAsStored(limit, LowLimitDecimals));
}

QString NamesLineFormatter::HighLimitText(float limit)
{
    return FormatHundredths(OwnLimitAsStored(limit, HighLimitDecimals));
}

QString NamesLineFormatter::RequiredFlagText(qint16 flag)
{
    return flag >= 0 ? u' ' + QString::number(flag) : QString::number(flag);
}

QString NamesLineFormatter::WarningText(qint16 warning)
{
    return QString::number(warning);
}

QString NamesLineFormatter::FormatDate(QDate date)
{
    return FormatUsDate(date);
}

namespace {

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
    const auto limit = [&](float& into, int decimals) {
        const std::optional<double> value = NumberOf(text, last);
        if (!value)
            return Check::Reject;
        into = OwnLimitAsStored(float(*value), decimals);
        return Check::Store;
    };
    const auto flag = [&](qint16& into) {
        const std::optional<double> value = NumberOf(text, last);
        return value ? TakeShort(*value, into) : Check::Reject;
    };
    switch (field) {
    case 2: return TakeText(text, record.EmployeeFirstName);
    case 3: return TakeText(text, record.EmployeeId);
    case 4: return limit(record.WristMin, LowLimitDecimals);
    case 5: return limit(record.WristMax, HighLimitDecimals);
    case 6: return limit(record.FootMin, LowLimitDecimals);
    case 7: return limit(record.FootMax, HighLimitDecimals);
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

} // namespace

// The fields a line shares with the line before are taken from the row before: a
// file of thousands repeats its limits, dates and letters line after line, and the
// shared texts take no memory of their own. The ID and the password are always read.
struct EarlierLine {
    const EmployeeRecord* record = nullptr;
    QStringView fields;                         // the line after its first comma
    std::array<QStringView, 19> storedMiddle{}; // by field number, within fields; empty when not stored

    bool repeats(int field, QStringView text) const
    {
        return record && field != 3 && field < 16 && !text.isEmpty() && storedMiddle[size_t(field)] == text;
    }
    // The line's text copied into own, for a reading that goes on after the text it
    // was read from is gone.
    void keepIn(QString& own)
    {
        QString copy = fields.toString();
        for (QStringView& stored : storedMiddle)
            if (!stored.isEmpty())
                stored = QStringView(copy).sliced(stored.data() - fields.data(), stored.size());
        own = std::move(copy); // the characters stay where they are
        fields = own;
    }
};

namespace {

void CopyField(int field, const EmployeeRecord& from, EmployeeRecord& to)
{
    switch (field) {
    case 2: to.EmployeeFirstName = from.EmployeeFirstName; break;
    case 4: to.WristMin = from.WristMin; break;
    case 5: to.WristMax = from.WristMax; break;
    case 6: to.FootMin = from.FootMin; break;
    case 7: to.FootMax = from.FootMax; break;
    case 8: to.WristRequired = from.WristRequired; break;
    case 9: to.FootRequired = from.FootRequired; break;
    case 10: to.EmployeeStatus = from.EmployeeStatus; break;
    case 11: to.StatusStartDate = from.StatusStartDate; break;
    case 12: to.StatusStopDate = from.StatusStopDate; break;
    case 13: to.CertificationType = from.CertificationType; break;
    case 14: to.CertificationExpiration = from.CertificationExpiration; break;
    case 15: to.EmployeeAttendance = from.EmployeeAttendance; break;
    }
}

// Fields 2 to 18 from the text after the first comma: the last field stored (1 when
// none was), nullopt on a read error. line: this line's fields, for the next.
std::optional<int> ReadFields(QStringView rest, EmployeeRecord& record, const EarlierLine& earlier, EarlierLine& line,
                              const QDate& today)
{
    int stored = 1;
    line = EarlierLine{};
    line.fields = rest;
    for (int field = 2; field <= 18; ++field) {
        // A comma right at the start of the rest ends an empty field, as ", ," does: taken
        // as the last field, the rest would hold commas that the written line splits on,
        // so the record would read back as another.
        const qsizetype comma = rest.indexOf(u',');
        const bool last = comma < 0;
        const QStringView text = TrimBlanks(last ? rest : rest.left(comma));
        const QStringView after = last ? QStringView() : rest.mid(comma + 1);
        Check check = Check::Store;
        if (!last && earlier.repeats(field, text))
            CopyField(field, *earlier.record, record);
        else
            check = TakeField(field, text, last, !after.isEmpty(), record, today);
        if (check == Check::ReadError)
            return std::nullopt;
        if (check == Check::Store)
            stored = field;
        if (last || check == Check::Reject)
            break;
        line.storedMiddle[size_t(field)] = text;
        rest = after;
    }
    return stored;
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

QString FormatNamesLine(const EmployeeRecord& employee)
{
    QString line;
    NamesLineFormatter().append(line, employee);
    return line;
}

template <typename Value>
const QString& NamesLineFormatter::Remembered<Value>::textOf(const Value& value, QString (*format)(Value))
{
    if (!known || value != last) {
        text = format(value);
        last = value;
        known = true;
    }
    return text;
}

void NamesLineFormatter::append(QString& text, const EmployeeRecord& e)
{
    const QLatin1StringView comma(", ");
    const qsizetype start = text.size();
    const auto padTo = [&](qsizetype width) {
        const qsizetype length = text.size() - start;
        if (length < width)
            text.append(QString(width - length, u' '));
    };
    const auto field = [&](const QString& value) {
        text += value;
        text += comma;
    };
    text += e.EmployeeLastName;
    text += comma;
    text += e.EmployeeFirstName;
    text += comma;
    padTo(NamePartWidth);
    text += e.EmployeeId;
    const qsizetype dash = e.EmployeeId.indexOf(u'-');
    const QStringView number = dash >= 0 ? QStringView(e.EmployeeId).mid(dash + 1) : QStringView(e.EmployeeId);
    if (e.EmployeeBadge != number) {
        text += u':';
        text += e.EmployeeBadge;
    }
    text += comma;
    padTo(IdPartWidth);
    field(wristMin_.textOf(e.WristMin, LowLimitText));
    field(wristMax_.textOf(e.WristMax, HighLimitText));
    field(footMin_.textOf(e.FootMin, LowLimitText));
    field(footMax_.textOf(e.FootMax, HighLimitText));
    field(wristRequired_.textOf(e.WristRequired, RequiredFlagText));
    field(footRequired_.textOf(e.FootRequired, RequiredFlagText));
    field(e.EmployeeStatus);
    field(statusStart_.textOf(e.StatusStartDate, FormatDate));
    field(statusStop_.textOf(e.StatusStopDate, FormatDate));
    field(e.CertificationType);
    field(expiration_.textOf(e.CertificationExpiration, FormatDate));
    field(e.EmployeeAttendance);
    field(warning_.textOf(e.CertificationWarning, WarningText));
    field(e.EmployeePassword);
    text += e.EmployeeUpdateFlag ? u'1' : u'0';
}

namespace {

template <typename View>
bool IsCommentLine(View line)
{
    const View trimmed = TrimBlanks(line);
    if (trimmed.isEmpty())
        return false;
    const auto first = trimmed.front(); // a QChar or an ASCII byte
    return first == u'#' || first == u'/' || first == u';' || first == u'\'';
}

} // namespace

bool IsNamesCommentLine(QStringView line)
{
    return IsCommentLine(line);
}

bool IsNamesCommentLine(QByteArrayView asciiLine)
{
    return IsCommentLine(asciiLine);
}

QString NamesFileSafeText(const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < u' ' || c.unicode() == 0x7F)
            continue;
        safe += c == u',' ? u';' : c;
    }
    // On a view: a text of many comment characters is not copied once for each.
    QStringView kept(safe);
    while (IsNamesCommentLine(kept))
        kept = TrimBlanks(kept).mid(1);
    return kept.size() == safe.size() ? safe : kept.toString();
}

NamesTextReader::NamesTextReader(std::vector<EmployeeRecord>& rows, const Settings& settings, const QDate& today)
    : rows_(rows), settings_(settings), today_(today), lineBefore_(std::make_unique<EarlierLine>())
{
    rows_.clear();
    BeginLoadedEmployee(blank_, 0, settings, today);
}

NamesTextReader::~NamesTextReader() = default;

bool NamesTextReader::read(QStringView text)
{
    if (stopped_)
        return false;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QStringView line = text.mid(start, end - start);
        start = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!readLine(line)) {
            stopped_ = true;
            return false;
        }
    }
    // The fields the next line compares with must outlive this text.
    if (!lineBefore_->fields.isEmpty())
        lineBefore_->keepIn(lineBeforeText_);
    return true;
}

bool NamesTextReader::readLine(QStringView line)
{
    ++reading_.linesRead;
    line = TrimBlanks(line);
    if (IsNamesCommentLine(line))
        return true;
    const qsizetype comma = line.indexOf(u',');
    const QStringView lastName = comma > 0 ? TrimBlanks(line.left(comma)) : QStringView();
    if (lastName.isEmpty())
        // Opens no row: nothing changes once a row exists, before the first it is an error.
        return !rows_.empty();
    if (rows_.size() > size_t(EmployeeTable::FullCapacity))
        return false;
    EmployeeRecord& record = rows_.emplace_back(blank_);
    record.EmployeeLastName = lastName.toString();
    EarlierLine earlier = *lineBefore_;
    // Taken anew for each row: adding this one may have moved the rows.
    earlier.record = rows_.size() > 1 ? &rows_[rows_.size() - 2] : nullptr;
    const std::optional<int> stored = ReadFields(line.mid(comma + 1), record, earlier, *lineBefore_, today_);
    if (stored && *stored < 3)
        record.EmployeeId = QString::number(rows_.size() - 1);
    QString& fullName = record.EmployeeFullName;
    fullName.reserve(record.EmployeeLastName.size() + 2 + record.EmployeeFirstName.size());
    fullName.append(record.EmployeeLastName).append(u", ").append(record.EmployeeFirstName);
    if (!stored)
        return false;
    SplitIdText(record, settings_.DefaultWorkGroup);
    return true;
}

NamesFileReading NamesTextReader::finish()
{
    if (stopped_ || reading_.linesRead == 0)
        reading_.outcome = NamesFileReading::Outcome::ReadError;
    else
        reading_.outcome = rows_.empty() ? NamesFileReading::Outcome::NoNames : NamesFileReading::Outcome::Employees;
    return reading_;
}

NamesFileReading ReadNamesText(QStringView text, std::vector<EmployeeRecord>& rows, const Settings& settings,
                               const QDate& today)
{
    NamesTextReader reader(rows, settings, today);
    reader.read(text);
    return reader.finish();
}

NamesFileReading ReadNamesFile(QIODevice& file, qint64 blockBytes, std::vector<EmployeeRecord>& rows,
                               const Settings& settings, const QDate& today)
{
    TextFileBlocks blocks(file, blockBytes);
    std::optional<NamesTextReader> reader(std::in_place, rows, settings, today);
    QString text;
    for (;;) {
        switch (blocks.next(text)) {
        case TextFileBlocks::Step::Lines:
            if (!reader->read(text))
                return reader->finish();
            break;
        case TextFileBlocks::Step::Restarted: reader.emplace(rows, settings, today); break;
        case TextFileBlocks::Step::End: return reader->finish();
        case TextFileBlocks::Step::ReadError: {
            // A file that cannot be read is an error at its start.
            NamesFileReading failed;
            return failed;
        }
        }
    }
}
