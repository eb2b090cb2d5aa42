#include "admin/LogRepair.h"

#include "core/Program.h"
#include "platform/BusyPointer.h"
#include "platform/Clock.h"
#include "platform/FileReplacement.h"
#include "platform/SharedFile.h"
#include "platform/TextFile.h"
#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"
#include "settings/TimedMessage.h"
#include "teststation/LogFile.h"

#include <QSet>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr int MessageSeconds = 2;
constexpr qint64 ReadChunkBytes = 1 << 20;
constexpr qsizetype WriteChunkBytes = 1 << 20;
// Lines between two looks at the window while lines are parsed or written.
constexpr qint64 LinesPerStep = 1 << 16;
constexpr qint64 BytesPerCapacityLine = 80;
constexpr qsizetype ShortestLine = 11;

// Where each step's progress ends, in percent.
constexpr int ReadDone = 30;
constexpr int ParseDone = 50;
constexpr int SortDone = 60;
constexpr int WriteDone = 100;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number of one to maxDigits digits at position at, which moves past them.
std::optional<int> ReadDigits(QByteArrayView text, qsizetype& at, int maxDigits)
{
    int value = 0;
    const qsizetype start = at;
    while (at < text.size() && at - start < maxDigits && IsDigit(text[at]))
        value = value * 10 + (text[at++] - '0');
    if (at == start)
        return std::nullopt;
    return value;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days from 1 January 1970 of a date of the proleptic Gregorian calendar.
qint64 DaysFromCivil(int year, int month, int day)
{
    year -= month <= 2;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Seconds from 1 January 1970 of a month-first date ("mm-dd-yyyy", "-" or "/"
// between its parts) and a time ("hh:mm:ss" or "hh:mm"), both whole; nullopt when
// either is no date or time. A year below 100 is a two-digit year, placed as the
// program places them everywhere.
std::optional<qint64> ReadMoment(QByteArrayView date, QByteArrayView time, int currentYear)
{
    qsizetype at = 0;
    const auto separator = [&](QByteArrayView text, const char* allowed) {
        if (at >= text.size() || !std::strchr(allowed, text[at]))
            return false;
        ++at;
        return true;
    };
    const std::optional<int> month = ReadDigits(date, at, 2);
    if (!month || !separator(date, "-/"))
        return std::nullopt;
    const std::optional<int> day = ReadDigits(date, at, 2);
    if (!day || !separator(date, "-/"))
        return std::nullopt;
    std::optional<int> year = ReadDigits(date, at, 4);
    if (!year || at != date.size() || *month < 1 || *month > 12)
        return std::nullopt;
    if (*year < 100) {
        *year += 1900;
        if (*year < currentYear - 30)
            *year += 100;
    }
    if (*day < 1 || *day > DaysInMonth(*year, *month))
        return std::nullopt;

    at = 0;
    const std::optional<int> hours = ReadDigits(time, at, 2);
    if (!hours || !separator(time, ":"))
        return std::nullopt;
    const std::optional<int> minutes = ReadDigits(time, at, 2);
    std::optional<int> seconds = 0;
    if (minutes && at < time.size())
        seconds = separator(time, ":") ? ReadDigits(time, at, 2) : std::nullopt;
    if (!minutes || !seconds || at != time.size() || *hours > 23 || *minutes > 59 || *seconds > 59)
        return std::nullopt;
    return DaysFromCivil(*year, *month, *day) * 86400 + *hours * 3600 + *minutes * 60 + *seconds;
}

const qint64 earliestMoment = DaysFromCivil(2000, 1, 1) * 86400;

// The fields a legitimate line is judged and matched by, trimmed.
struct LineFields {
    QByteArrayView lastName;
    QByteArrayView firstName;
    QByteArrayView date;
    QByteArrayView time;
};

// The first five fields; nullopt when the line has fewer than five commas.
std::optional<LineFields> SplitFields(QByteArrayView line)
{
    QByteArrayView fields[5];
    for (QByteArrayView& field : fields) {
        const qsizetype comma = line.indexOf(',');
        if (comma < 0)
            return std::nullopt;
        field = TrimBlanks(line.first(comma));
        line = line.sliced(comma + 1);
    }
    return LineFields{fields[0], fields[1], fields[3], fields[4]};
}

// What the repair makes of a stripped line: a legitimate line with its moment, an
// illegitimate one, which it drops, or one whose date and time do not read, which
// ends it: a station that writes another date form must not lose its tests.
struct LineMoment {
    enum class Kind { Legitimate, Illegitimate, Unreadable };
    Kind kind = Kind::Illegitimate;
    qint64 moment = 0;
};

LineMoment MomentOfLine(QByteArrayView line, int currentYear)
{
    if (line.size() < ShortestLine || static_cast<unsigned char>(line.front()) <= '0' || line.front() == '*')
        return {};
    const std::optional<LineFields> fields = SplitFields(line);
    if (!fields)
        return {};
    const std::optional<qint64> moment = ReadMoment(fields->date, fields->time, currentYear);
    if (!moment)
        return {LineMoment::Kind::Unreadable};
    if (*moment <= earliestMoment)
        return {};
    return {LineMoment::Kind::Legitimate, *moment};
}

bool IsAscii(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The last and first name without regard to letter case, as one key.
QByteArray NameKey(QByteArrayView line)
{
    const LineFields fields = *SplitFields(line);
    QByteArray key = fields.lastName.toByteArray() + ',' + fields.firstName.toByteArray();
    if (IsAscii(key))
        return key.toLower();
    return DecodeText(key).toCaseFolded().toUtf8();
}

struct LineSpan {
    qsizetype begin;
    qsizetype size;
};

struct DatedLine {
    qint64 moment;
    qint32 line; // into the spans, in file order
};

// What a run found, shown once the log is unlocked again.
struct RepairRun {
    LogRepairOutcome outcome;
    QStringList messages;
};

class Repair {
public:
    Repair(Program& program, LogRepairView& view, RepairRun& run)
        : program_(program), view_(view), run_(run), shownPath_(program.settings.LogFilePath)
    {}

    // The repair of the log, read without the writers' lock, which it takes only to
    // put the repaired log in place.
    void repair(SharedFile& log)
    {
        LogRepairOutcome& outcome = run_.outcome;
        if (!readWhole(log))
            return;
        if (!parseLines())
            return;
        const qint64 legitimate = qint64(lines_.size());
        outcome.legitimateLines = legitimate;
        const qint64 capacity = qint64(RoundHalfEven(double(content_.size()) / BytesPerCapacityLine));
        if (legitimate > capacity) {
            fail(QStringLiteral("Error - More than ") + FormatNumberText(double(capacity)) + QStringLiteral(" in ")
                 + shownPath_);
            return;
        }
        if (legitimate == 0) {
            fail(QStringLiteral("Error - no legitamate data found in ") + shownPath_);
            return;
        }
        if (legitimate == 1) {
            fail(QStringLiteral("Only one legitimate line found in ") + shownPath_);
            return;
        }
        if (legitimate < outcome.linesRead)
            run_.messages.append(QStringLiteral("Found ") + FormatNumberText(double(outcome.linesRead - legitimate))
                                 + QStringLiteral(" illegitimate lines in ") + shownPath_);

        std::sort(dated_.begin(), dated_.end(), [](const DatedLine& a, const DatedLine& b) {
            return a.moment != b.moment ? a.moment < b.moment : a.line > b.line;
        });
        if (!step(SortDone))
            return;
        dropDuplicates();
        if (outcome.duplicatesDropped > 0)
            run_.messages.append(QStringLiteral("Found ") + FormatNumberText(double(outcome.duplicatesDropped))
                                 + QStringLiteral(" duplicate lines in ") + shownPath_);
        if (rewrite(log))
            outcome.end = LogRepairOutcome::End::Repaired;
    }

    void failToOpen()
    {
        fail(QStringLiteral(" Error opening ") + shownPath_ + QStringLiteral(" while trying to repair it"));
    }

private:
    void fail(const QString& message) { run_.messages.append(message); }
    QString readError() const
    {
        return QStringLiteral(" Error reading ") + shownPath_ + QStringLiteral(" while trying to repair it");
    }

    // Shows the progress and lets events run; false when the person cancelled.
    bool step(int percent)
    {
        view_.showProgress(percent);
        program_.platform.clock.processEvents();
        if (!view_.cancelRequested())
            return true;
        run_.outcome.end = LogRepairOutcome::End::Cancelled;
        return false;
    }

    // The log's lines as they stand now; what the other test points append meanwhile
    // follows the repaired lines (PlaceLogReplacement), and so does a line that one
    // of them is still writing at the end.
    bool readWhole(SharedFile& log)
    {
        const qint64 size = log.linesSize(program_.platform.clock);
        if (size < 0) {
            fail(readError());
            return false;
        }
        content_.resize(qsizetype(size));
        qint64 offset = 0;
        while (offset < size) {
            const qint64 got = log.readAt(offset, content_.data() + offset, std::min(ReadChunkBytes, size - offset));
            if (got < 0) {
                fail(readError());
                return false;
            }
            if (got == 0)
                break;
            offset += got;
            if (!step(int(ReadDone * offset / size)))
                return false;
        }
        content_.resize(qsizetype(offset));
        return true;
    }

    bool parseLines()
    {
        const int currentYear = program_.platform.clock.now().date().year();
        const char* const data = content_.constData();
        const qsizetype size = content_.size();
        qint64& linesRead = run_.outcome.linesRead;
        for (qsizetype begin = 0; begin < size;) {
            const char* newline = static_cast<const char*>(std::memchr(data + begin, '\n', size_t(size - begin)));
            const qsizetype end = newline ? newline - data : size;
            QByteArrayView line(data + begin, end - begin);
            if (line.endsWith('\r'))
                line.chop(1);
            line = TrimBlanks(line);
            const LineMoment moment = MomentOfLine(line, currentYear);
            if (moment.kind == LineMoment::Kind::Unreadable) {
                fail(readError());
                return false;
            }
            if (moment.kind == LineMoment::Kind::Legitimate) {
                dated_.push_back({moment.moment, qint32(lines_.size())});
                lines_.push_back({qsizetype(line.data() - data), line.size()});
            }
            begin = end + 1;
            if (++linesRead % LinesPerStep == 0
                && !step(ReadDone + int((ParseDone - ReadDone) * qint64(begin) / std::max<qsizetype>(size, 1))))
                return false;
        }
        return step(ParseDone);
    }

    QByteArrayView lineAt(qint32 index) const
    {
        const LineSpan& span = lines_[size_t(index)];
        return QByteArrayView(content_.constData() + span.begin, span.size);
    }

    // Of the lines of one moment, the first of each name in the sorted order stays.
    void dropDuplicates()
    {
        kept_.assign(dated_.size(), true);
        QSet<QByteArray> namesOfMoment;
        for (size_t first = 0; first < dated_.size();) {
            size_t last = first + 1;
            while (last < dated_.size() && dated_[last].moment == dated_[first].moment)
                ++last;
            if (last - first > 1) {
                namesOfMoment.clear();
                for (size_t position = first; position < last; ++position) {
                    const qsizetype known = namesOfMoment.size();
                    namesOfMoment.insert(NameKey(lineAt(dated_[position].line)));
                    if (namesOfMoment.size() == known) {
                        kept_[position] = false;
                        ++run_.outcome.duplicatesDropped;
                    }
                }
            }
            first = last;
        }
    }

    bool rewrite(SharedFile& log)
    {
        const QString writeError =
            QStringLiteral("Error writing ") + shownPath_ + QStringLiteral(" while trying to repair it");
        FileReplacement replacement(log.path());
        if (!replacement.open()) {
            fail(writeError);
            return false;
        }
        QByteArray buffer;
        buffer.reserve(WriteChunkBytes + 4096);
        const auto flush = [&] {
            const bool written = replacement.write(buffer);
            buffer.clear();
            return written;
        };
        const qint64 total = qint64(dated_.size());
        for (qint64 position = 0; position < total; ++position) {
            if (kept_[size_t(position)]) {
                buffer.append(lineAt(dated_[size_t(position)].line));
                buffer.append("\r\n", 2);
                if (buffer.size() >= WriteChunkBytes && !flush()) {
                    fail(writeError);
                    return false;
                }
            }
            if ((position + 1) % LinesPerStep == 0
                && !step(SortDone + int((WriteDone - SortDone) * (position + 1) / total)))
                return false;
        }
        view_.cancelTooLate();
        // The lock is taken once the repaired log lasts on the disk, so that it is held
        // only for what was appended meanwhile and the rename, whatever the log's size.
        // The rename is the point of no return: a cancel after it would come too late.
        if (!flush() || !replacement.sync()) {
            fail(writeError);
            return false;
        }
        std::optional<SharedFile> held = OpenLogForRewrite(program_, log.path());
        // Another writer's rewrite (a trim, a merge) put a new log in place meanwhile.
        if (!held || !log.standsAt(log.path())) {
            fail(writeError);
            return false;
        }
        if (!PlaceLogReplacement(replacement, *held, content_.size())) {
            fail(writeError);
            return false;
        }
        view_.showProgress(WriteDone);
        return true;
    }

    Program& program_;
    LogRepairView& view_;
    RepairRun& run_;
    const QString shownPath_;
    QByteArray content_;
    std::vector<LineSpan> lines_;
    std::vector<DatedLine> dated_;
    std::vector<bool> kept_;
};

} // namespace

void LogRepairView::showProgress(int) {}

bool LogRepairView::cancelRequested()
{
    return false;
}

void LogRepairView::cancelTooLate() {}

LogRepairOutcome RepairLogFile(Program& program, LogRepairView& view)
{
    UserInterface& ui = program.platform.ui;
    BusyPointer busy(ui);
    RepairRun run;
    {
        Repair repair(program, view, run);
        // This program's own tests wait in memory for the end of the repair, so that
        // a results transfer they start does not trim the log under it.
        const LogRewriteHold hold(program);
        if (std::optional<SharedFile> log = SharedFile::open(ResolvePath(program.settings.LogFilePath),
                                                             SharedFile::Mode::Read, SharedFile::Lock::None))
            repair.repair(*log);
        else
            repair.failToOpen();
    }
    busy.release();
    if (run.outcome.end != LogRepairOutcome::End::Cancelled)
        for (const QString& message : run.messages)
            ShowTimedMessage(ui, message, MessageSeconds);
    return run.outcome;
}
