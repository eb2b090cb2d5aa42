#include "settings/NamesFileFormat.h"

#include "core/EmployeeTable.h"
#include "core/Settings.h"
#include "platform/OrderedWorkers.h"
#include "platform/TextFile.h"
#include "platform/TextRoutines.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>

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

// The lines of a text decoded whole (a UTF-16 file, or a text given as such).
struct WideLines {
    using View = QStringView;
    using Char = char16_t;
    using Kept = QString;

    explicit WideLines(TextFileBlocks::Form) {}
    static QStringView pieceOf(const TextFileBlocks& blocks) { return blocks.text(); }
    static QString text(QStringView field) { return field.toString(); }
    template <typename Read>
    static auto withCharacters(QStringView field, Read read)
    {
        return read(field);
    }
};

// The lines of a UTF-8 or Windows-1252 file as its bytes: only what a row keeps is
// decoded, each field alone, which decodes as it does within the whole text.
struct ByteLines {
    using View = QByteArrayView;
    using Char = char;
    using Kept = QByteArray;

    explicit ByteLines(TextFileBlocks::Form form) : windows1252(form == TextFileBlocks::Form::Windows1252) {}
    static QByteArrayView pieceOf(const TextFileBlocks& blocks) { return blocks.bytes(); }

    bool windows1252;

    QString text(QByteArrayView field) const
    {
        if (IsAsciiLine(field))
            return QString::fromLatin1(field);
        if (windows1252)
            return DecodeWindows1252(field);
        // A mark at a field's start is a character of the text, as it is within the whole.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return utf8(field);
    }
    // A number or a date is read from its characters: a short ASCII field is
    // widened in place, with no string made for it.
    template <typename Read>
    auto withCharacters(QByteArrayView field, Read read) const
    {
        constexpr qsizetype Room = 64;
        if (field.size() <= Room && IsAsciiLine(field)) {
            std::array<char16_t, Room> wide;
            std::copy(field.begin(), field.end(), wide.begin());
            return read(QStringView(wide.data(), field.size()));
        }
        const QString decoded = text(field);
        return read(QStringView(decoded));
    }
};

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

// A number field: in the middle of a line its leading number counts, as the
// line's last field the whole text must be one.
std::optional<double> NumberOf(QStringView text, bool last)
{
    if (text.isEmpty())
        return std::nullopt;
    return last ? ReadWholeNumber(text) : std::optional<double>(ReadLeadingNumber(text));
}

// Field 2 to 18 of a row. last: the field ends the line; more: text follows its comma.
template <typename Lines>
Check TakeField(const Lines& lines, int field, typename Lines::View text, bool last, bool more, EmployeeRecord& record,
                const QDate& today)
{
    const auto takeText = [&](QString& into) {
        if (text.isEmpty())
            return Check::Reject;
        into = lines.text(text);
        return Check::Store;
    };
    const auto number = [&] { return lines.withCharacters(text, [&](QStringView c) { return NumberOf(c, last); }); };
    const auto leadingNumber = [&] { return lines.withCharacters(text, ReadLeadingNumber); };
    const auto limit = [&](float& into, int decimals) {
        const std::optional<double> value = number();
        if (!value)
            return Check::Reject;
        into = OwnLimitAsStored(float(*value), decimals);
        return Check::Store;
    };
    const auto flag = [&](qint16& into) {
        const std::optional<double> value = number();
        return value ? TakeShort(*value, into) : Check::Reject;
    };
    const auto date = [&](QDate& into) {
        return lines.withCharacters(text, [&](QStringView c) { return TakeDate(c, into, today); });
    };
    switch (field) {
    case 2: return takeText(record.EmployeeFirstName);
    case 3: return takeText(record.EmployeeId);
    case 4: return limit(record.WristMin, LowLimitDecimals);
    case 5: return limit(record.WristMax, HighLimitDecimals);
    case 6: return limit(record.FootMin, LowLimitDecimals);
    case 7: return limit(record.FootMax, HighLimitDecimals);
    case 8: return flag(record.WristRequired);
    case 9: return flag(record.FootRequired);
    case 10: return takeText(record.EmployeeStatus);
    case 11: return date(record.StatusStartDate);
    case 12: return date(record.StatusStopDate);
    case 13: return takeText(record.CertificationType);
    case 14: return date(record.CertificationExpiration);
    case 15: {
        // Fewer bytes than characters wanted cannot be the string; no decoding needed to see it.
        if (text.size() < EmployeeTable::AttendanceLength)
            return Check::Reject;
        QString attendance = lines.text(text);
        if (attendance.size() != EmployeeTable::AttendanceLength)
            return Check::Reject;
        record.EmployeeAttendance = std::move(attendance);
        return Check::Store;
    }
    case 16:
        // In the middle of a line the warning is taken, even empty, when the line goes on.
        if (last ? text.isEmpty() : !more)
            return Check::Reject;
        return TakeShort(leadingNumber(), record.CertificationWarning);
    case 17:
        if (last ? text.isEmpty() : !more)
            return Check::Reject;
        record.EmployeePassword = lines.text(text);
        return Check::Store;
    case 18:
        if (text.isEmpty())
            return Check::Reject;
        record.EmployeeUpdateFlag = leadingNumber() != 0;
        return Check::Store;
    }
    return Check::Reject;
}

// The fields a line shares with the line before are taken from the row before: a
// file of thousands repeats its limits, dates and letters line after line, and the
// shared texts take no memory of their own. The ID and the password are always read.
template <typename Lines>
struct EarlierLine {
    using View = typename Lines::View;
    const EmployeeRecord* record = nullptr;
    View fields;                         // the line after its first comma
    std::array<View, 19> storedMiddle{}; // by field number, within fields; empty when not stored

    bool repeats(int field, View text) const
    {
        return record && field != 3 && field < 16 && !text.isEmpty() && storedMiddle[size_t(field)] == text;
    }
};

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
template <typename Lines>
std::optional<int> ReadFields(const Lines& lines, typename Lines::View rest, EmployeeRecord& record,
                              const EarlierLine<Lines>& earlier, EarlierLine<Lines>& line, const QDate& today)
{
    using View = typename Lines::View;
    int stored = 1;
    line = EarlierLine<Lines>{};
    line.fields = rest;
    for (int field = 2; field <= 18; ++field) {
        // A comma right at the start of the rest ends an empty field, as ", ," does: taken
        // as the last field, the rest would hold commas that the written line splits on,
        // so the record would read back as another.
        const qsizetype comma = rest.indexOf(typename Lines::Char(','));
        const bool last = comma < 0;
        const View text = TrimBlanks(last ? rest : rest.first(comma));
        const View after = last ? View() : rest.sliced(comma + 1);
        Check check = Check::Store;
        if (!last && earlier.repeats(field, text))
            CopyField(field, *earlier.record, record);
        else
            check = TakeField(lines, field, text, last, !after.isEmpty(), record, today);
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

namespace {

// What the lines of one piece give, read as if no line came before them: what
// depends on the rows before the piece is settled when the pieces are joined.
struct PieceRows {
    std::vector<EmployeeRecord> rows;
    std::vector<int> rowLines;     // the line of the piece (from 1) that opened each row
    std::vector<int> numberedRows; // rows without an ID, which is their row in the whole file
    int linesRead = 0;             // up to and including a line that stopped the reading
    int namelessLine = 0;          // the first line without a last name before the piece's first row
    bool stopped = false;          // a line the reader cannot take ended the piece
};

// The reading of the lines of a piece of whole lines.
template <typename Lines>
class NamesLinesReader {
public:
    using View = typename Lines::View;

    NamesLinesReader(Lines lines, const Settings& settings, const QDate& today)
        : lines_(lines), settings_(settings), today_(today)
    {
        BeginLoadedEmployee(blank_, 0, settings, today);
        // Every row shares its defaults' texts until it reads its own: with a count of
        // their own, readers on several threads do not all count on one text.
        QString& attendance = blank_.EmployeeAttendance;
        attendance = QString(attendance.constData(), attendance.size());
    }

    // The lines of the piece, each but the file's last ended by LF or CR LF, up to
    // the first that stops the reading. The rows go into room, emptied.
    PieceRows read(View text, std::vector<EmployeeRecord> room = {})
    {
        PieceRows piece;
        piece.rows = std::move(room);
        piece.rows.clear();
        for (qsizetype start = 0; start < text.size();) {
            qsizetype end = text.indexOf(typename Lines::Char('\n'), start);
            if (end < 0)
                end = text.size();
            View line = text.sliced(start, end - start);
            start = end + 1;
            if (line.endsWith(typename Lines::Char('\r')))
                line.chop(1);
            if (!readLine(line, piece)) {
                piece.stopped = true;
                break;
            }
        }
        return piece;
    }

private:
    bool readLine(View line, PieceRows& piece)
    {
        ++piece.linesRead;
        line = TrimBlanks(line);
        if (IsNamesCommentLine(line))
            return true;
        const qsizetype comma = line.indexOf(typename Lines::Char(','));
        const View lastName = comma > 0 ? TrimBlanks(line.first(comma)) : View();
        std::vector<EmployeeRecord>& rows = piece.rows;
        if (lastName.isEmpty()) {
            // Opens no row: nothing changes once a row exists, before the first it is an
            // error. Whether a row exists before the piece's first is known at the join.
            if (rows.empty() && piece.namelessLine == 0)
                piece.namelessLine = piece.linesRead;
            return true;
        }
        // More rows in the piece than the table holds are more in the whole file too.
        if (rows.size() > size_t(EmployeeTable::FullCapacity))
            return false;
        EmployeeRecord& record = rows.emplace_back(blank_);
        piece.rowLines.push_back(piece.linesRead);
        record.EmployeeLastName = lines_.text(lastName);
        EarlierLine<Lines> earlier = lineBefore_;
        // Taken anew for each row: adding this one may have moved the rows.
        earlier.record = rows.size() > 1 ? &rows[rows.size() - 2] : nullptr;
        const std::optional<int> stored =
            ReadFields(lines_, line.sliced(comma + 1), record, earlier, lineBefore_, today_);
        QString& fullName = record.EmployeeFullName;
        fullName.reserve(record.EmployeeLastName.size() + 2 + record.EmployeeFirstName.size());
        fullName.append(record.EmployeeLastName).append(u", ").append(record.EmployeeFirstName);
        if (!stored)
            return false;
        if (*stored < 3)
            piece.numberedRows.push_back(int(rows.size() - 1));
        else
            SplitIdText(record, settings_.DefaultWorkGroup);
        return true;
    }

    Lines lines_;
    const Settings& settings_;
    QDate today_;
    EmployeeRecord blank_; // every row begins as this one; only a missing ID depends on the row
    // At a piece's start there is no line before: sharing the fields of the line before
    // only saves memory, so the piece's first row simply keeps texts of its own.
    EarlierLine<Lines> lineBefore_;
};

// The pieces' rows joined in file order into the rows of the whole file, which
// settles what a piece read alone cannot know: the row numbers, the lines read, the
// capacity and a line without a last name before the file's first row.
class PiecesJoin {
public:
    PiecesJoin(std::vector<EmployeeRecord>& rows, const Settings& settings) : rows_(rows), settings_(settings)
    {
        rows_.clear();
    }

    // The next piece, while the reading has not stopped; its rows are moved out.
    void join(PieceRows& piece)
    {
        const size_t before = rows_.size();
        if (piece.namelessLine > 0 && before == 0) {
            reading_.linesRead += piece.namelessLine;
            stopped_ = true;
            return;
        }
        size_t taken = piece.rows.size();
        int lines = piece.linesRead;
        stopped_ = piece.stopped;
        // The line that would open a row beyond the table's capacity stops the reading.
        const size_t room = size_t(EmployeeTable::FullCapacity) + 1 - before;
        if (taken > room) {
            taken = room;
            lines = piece.rowLines[room];
            stopped_ = true;
        }
        rows_.insert(rows_.end(), std::make_move_iterator(piece.rows.begin()),
                     std::make_move_iterator(piece.rows.begin() + qsizetype(taken)));
        piece.rows.clear();
        for (const int row : piece.numberedRows) {
            if (size_t(row) >= taken)
                break;
            EmployeeRecord& record = rows_[before + size_t(row)];
            record.EmployeeId = QString::number(before + size_t(row));
            SplitIdText(record, settings_.DefaultWorkGroup);
        }
        reading_.linesRead += lines;
    }
    bool stopped() const { return stopped_; }

    // After the last piece or the stop.
    NamesFileReading finish()
    {
        if (stopped_ || reading_.linesRead == 0)
            reading_.outcome = NamesFileReading::Outcome::ReadError;
        else
            reading_.outcome = rows_.empty() ? NamesFileReading::Outcome::NoNames : NamesFileReading::Outcome::Employees;
        return reading_;
    }

private:
    std::vector<EmployeeRecord>& rows_;
    const Settings& settings_;
    NamesFileReading reading_;
    bool stopped_ = false;
};

// The pieces of a file in file order, read on the calling thread or, with more than
// one thread, on workers, a few pieces ahead of the join.
template <typename Lines>
class PiecesReading {
public:
    using View = typename Lines::View;

    PiecesReading(Lines lines, std::vector<EmployeeRecord>& rows, const Settings& settings, const QDate& today,
                  int threads)
        : lines_(lines), settings_(settings), today_(today), join_(rows, settings)
    {
        if (threads > 1)
            workers_.emplace(threads, [lines, &settings, today](Job& job) {
                return NamesLinesReader<Lines>(lines, settings, today).read(View(job.text), std::move(job.room));
            });
        inFlight_ = size_t(2 * threads);
    }

    // The next piece; false once the reading stopped at a line of a piece given so far.
    bool add(View piece)
    {
        if (!workers_) {
            PieceRows rows = NamesLinesReader<Lines>(lines_, settings_, today_).read(piece, spareOf(spareRooms_));
            join(rows);
            return !join_.stopped();
        }
        // A piece read and not yet joined holds its bytes and rows: only a few are.
        while (!join_.stopped() && workers_->pending() > 0
               && (workers_->pending() >= inFlight_ || workers_->oldestDone()))
            joinOldest();
        if (join_.stopped())
            return false;
        Job job{spareOf(spareTexts_), spareOf(spareRooms_)};
        job.text.resize(piece.size());
        std::copy(piece.begin(), piece.end(), job.text.begin());
        workers_->add(std::move(job));
        return true;
    }

    // Joins the pieces given; false when one of them stopped the reading.
    bool joinAll()
    {
        while (workers_ && !join_.stopped() && workers_->pending() > 0)
            joinOldest();
        return !join_.stopped();
    }

    NamesFileReading finish()
    {
        joinAll();
        return join_.finish();
    }

private:
    struct Job {
        typename Lines::Kept text; // the piece's own copy
        std::vector<EmployeeRecord> room;
    };

    void joinOldest()
    {
        auto done = workers_->takeOldest();
        spareTexts_.push_back(std::move(done.job.text));
        join(done.result);
    }
    // The room of a piece joined, its text's and its rows', is used again: the next
    // pieces then touch no fresh memory, nor move their records as their room grows.
    void join(PieceRows& piece)
    {
        join_.join(piece);
        spareRooms_.push_back(std::move(piece.rows));
    }
    template <typename Room>
    static Room spareOf(std::vector<Room>& spare)
    {
        if (spare.empty())
            return {};
        Room room = std::move(spare.back());
        spare.pop_back();
        return room;
    }

    Lines lines_;
    const Settings& settings_;
    QDate today_;
    PiecesJoin join_;
    std::vector<typename Lines::Kept> spareTexts_;
    std::vector<std::vector<EmployeeRecord>> spareRooms_;
    size_t inFlight_ = 0;
    std::optional<OrderedWorkers<Job, PieceRows>> workers_;
};

template <typename Lines>
NamesFileReading ReadPieces(TextFileBlocks& blocks, TextFileBlocks::Step step, std::vector<EmployeeRecord>& rows,
                            const Settings& settings, const QDate& today, int threads)
{
    std::optional<PiecesReading<Lines>> reading(std::in_place, Lines(blocks.form()), rows, settings, today, threads);
    for (;; step = blocks.next()) {
        switch (step) {
        case TextFileBlocks::Step::Lines:
            if (!reading->add(Lines::pieceOf(blocks)))
                return reading->finish();
            break;
        case TextFileBlocks::Step::Restarted:
            // Only a reading that took every piece before goes on to the restart.
            if (!reading->joinAll())
                return reading->finish();
            reading.emplace(Lines(blocks.form()), rows, settings, today, threads);
            break;
        case TextFileBlocks::Step::End: return reading->finish();
        case TextFileBlocks::Step::ReadError:
            // A file that cannot be read is an error at its start, once the pieces before read.
            if (!reading->joinAll())
                return reading->finish();
            return NamesFileReading();
        }
    }
}

} // namespace

NamesFileReading ReadNamesText(QStringView text, std::vector<EmployeeRecord>& rows, const Settings& settings,
                               const QDate& today)
{
    PiecesJoin join(rows, settings);
    PieceRows piece = NamesLinesReader<WideLines>(WideLines(TextFileBlocks::Form::Utf16), settings, today).read(text);
    join.join(piece);
    return join.finish();
}

NamesFileReading ReadNamesFile(QIODevice& file, qint64 blockBytes, std::vector<EmployeeRecord>& rows,
                               const Settings& settings, const QDate& today, const NamesParseThreads& threads)
{
    const int parseThreads = file.size() >= threads.fromFileBytes ? threads.threads : 1;
    TextFileBlocks blocks(file, blockBytes);
    // The first step tells the form; only a UTF-8 file changes it later, to Windows-1252.
    const TextFileBlocks::Step first = blocks.next();
    if (blocks.form() == TextFileBlocks::Form::Utf16)
        return ReadPieces<WideLines>(blocks, first, rows, settings, today, parseThreads);
    return ReadPieces<ByteLines>(blocks, first, rows, settings, today, parseThreads);
}
