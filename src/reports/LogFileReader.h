#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <type_traits>

class BusyPointer;
struct Program;
struct ReportMessages;

// LOG.TXT read one line at a time, so a log of millions of lines never sits in
// memory whole. Lines end at LF or CR LF. A line is handed out as its bytes, a
// view into the block just read, or decoded by itself (UTF-8, or Windows-1252
// when it is not valid UTF-8, as older stations wrote it).
class LogFileReader {
public:
    // chunkSize: the bytes read at a time.
    explicit LogFileReader(const QString& storedPath, qint64 chunkSize = 1 << 20);

    bool isOpen() const { return open_; }
    // The next line's bytes without its end, valid until the next call; false at
    // the end of the file or on a read error.
    bool readLineBytes(QByteArrayView& bytes);
    // The next line decoded, the same way valid until the next call.
    bool readLine(QStringView& line);
    // A read error ended the reading early.
    bool failed() const { return failed_; }
    // Why the file could not be opened or read.
    QString errorText() const { return file_.errorString(); }

private:
    bool readNextLines();

    QFile file_;
    qint64 chunkSize_;
    QByteArray bytes_;            // read; whole lines from position_ up to linesEnd_
    qsizetype position_ = 0;
    qsizetype linesEnd_ = 0;      // just past the last line end found in bytes_
    QString decoded_;
    bool open_ = false;
    bool atEnd_ = false;
    bool failed_ = false;
};

// The text of one line's bytes: an ASCII line as it is, any other decoded as
// UTF-8, or as Windows-1252 when it is not valid UTF-8. The view looks into
// buffer, whose room is reused from line to line.
QStringView DecodeLogLine(QByteArrayView bytes, QString& buffer);

// How far into a line its leading fields are looked for: the names, ID and date,
// the same and the time (the bytes after the comma that ends the last are not
// looked at), or every leading field and the statuses, of a line that is ASCII
// to its end.
enum class LeadingFieldsReach { Date, Time, WholeLine };

// The first five comma-separated fields of an ASCII line, each trimmed, found in
// its bytes before it is decoded: last name, first name, ID, date and time.
// Found only through the date, the time is empty; short of the whole line, rest is null.
struct LeadingLogFields {
    // The fields as they stand between the commas; a gate mostly looks at one or
    // two of them, so each is trimmed when it is asked for.
    std::array<QLatin1StringView, 5> untrimmed;
    // What follows the comma after the time, untrimmed; null when no comma follows it.
    QLatin1StringView rest;
    // The commas in rest, counted up to two, and where in rest they stand: the
    // fields after the time are found in the same look at the line.
    int restCommas = 0;
    std::array<qsizetype, 2> restCommaAt{};

    QLatin1StringView field(size_t i) const { return Trimmed(untrimmed[i]); }
    QLatin1StringView lastName() const { return field(0); }
    QLatin1StringView firstName() const { return field(1); }
    QLatin1StringView id() const { return field(2); }
    QLatin1StringView date() const { return field(3); }
    QLatin1StringView time() const { return field(4); }

    // Without the blanks that trimming removes from an ASCII text.
    static QLatin1StringView Trimmed(QLatin1StringView text)
    {
        const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        const char* begin = text.data();
        const char* end = begin + text.size();
        while (begin < end && blank(*begin))
            ++begin;
        while (end > begin && blank(end[-1]))
            --end;
        return QLatin1StringView(begin, end - begin);
    }
};

// The leading fields of a line that has at least five and is ASCII as far as
// they are looked for; nullopt for any other line.
std::optional<LeadingLogFields> FindLeadingLogFields(QByteArrayView bytes,
                                                     LeadingFieldsReach reach = LeadingFieldsReach::WholeLine);

// Looks at an ASCII line's leading fields before the line is decoded: false when
// the line needs nothing more, because the report surely passes over it (its
// handler answering Next and changing nothing that matters to any later line) or
// the gate took from the line's bytes what the handler would have taken, the
// handler answering Next. Such lines cost no decoding.
// A gate that looks only at the names, ID and date, or at them and the time,
// says so: the rest of each line is then not looked at.
class LogLineGate {
public:
    LogLineGate() = default;
    template <typename Passes>
        requires(!std::is_same_v<std::decay_t<Passes>, LogLineGate>)
    LogLineGate(Passes passes, LeadingFieldsReach reach = LeadingFieldsReach::WholeLine)
        : passes_(std::move(passes)), reach_(reach)
    {
    }

    explicit operator bool() const { return bool(passes_); }
    bool operator()(const LeadingLogFields& leading) const { return passes_(leading); }
    LeadingFieldsReach reach() const { return reach_; }

private:
    std::function<bool(const LeadingLogFields&)> passes_;
    LeadingFieldsReach reach_ = LeadingFieldsReach::WholeLine;
};

enum class LogLineAction { Next, Stop };

// Hands the lines of LOG.TXT (LogFilePath) to handle, one by one, until it
// answers Stop or the file ends; the lines that a gate is given for and refuses
// are left out. False, after the report's failure message, when the log cannot
// be opened or read.
bool ReadLogLines(Program& program, BusyPointer& busy, const ReportMessages& messages,
                  const std::function<LogLineAction(QStringView line)>& handle, const LogLineGate& gate = {});
