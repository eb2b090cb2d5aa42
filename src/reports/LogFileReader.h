#pragma once

#include "platform/CommaScan.h"
#include "platform/LineBlocks.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <span>

class BusyPointer;
struct Program;
struct ReportMessages;

// LOG.TXT read one line at a time, so a log of millions of lines never sits in
// memory whole. Lines end at LF or CR LF. A line is handed out as its bytes, a
// view into the block just read, or decoded by itself (UTF-8, or Windows-1252
// when it is not valid UTF-8, as older stations wrote it). A line longer than a
// block is decoded a block at a time as it is read, so that even a file without
// a line end is held once, as its text.
class LogFileReader {
public:
    // chunkSize: the bytes read at a time.
    explicit LogFileReader(const QString& storedPath, qint64 chunkSize = 1 << 20);

    bool isOpen() const { return file_.isOpen(); }
    // The open file's descriptor and size, for readers of pieces of it on threads of their own.
    int handle() const { return file_.handle(); }
    qint64 size() const { return file_.size(); }
    // The reading goes on from a line's start at offset in the file.
    bool seek(qint64 offset)
    {
        lines_.restart();
        return file_.seek(offset);
    }

    // How the next line came.
    enum class Line {
        End,   // the end of the file, or a read error
        Bytes, // its bytes without its end
        Text,  // decoded: a line longer than a block
    };
    // The next line, valid until the next call: its bytes when it ends within a
    // block, else its text. Inlined: it runs for every line.
    Line readLineBytesOrText(QByteArrayView& bytes, QStringView& text)
    {
        return lineOf(lines_.nextPiece(bytes), bytes, text);
    }
    // The same, but when the next lines end within a block, all of them at once:
    // a run of whole lines, each with its end (LF, or CR LF).
    Line readLinesOrText(QByteArrayView& lines, QStringView& text)
    {
        return lineOf(lines_.nextLines(lines), lines, text);
    }
    // The next line decoded, the same way valid until the next call; false at
    // the end of the file or on a read error.
    bool readLine(QStringView& line);
    // A read error ended the reading early.
    bool failed() const { return lines_.failed() || rereadFailed_; }
    // Why the file could not be opened or read.
    QString errorText() const { return file_.errorString(); }

private:
    // The file's bytes while it is open; none when it could not be opened.
    struct OpenFile {
        QFile* file;
        qint64 read(char* into, qint64 most) { return file->isOpen() ? file->read(into, most) : 0; }
    };
    using Pieces = LineBlocks<OpenFile>;

    // How the piece just read came: its bytes, or the text of the long line it begins.
    Line lineOf(Pieces::Piece kind, QByteArrayView bytes, QStringView& text)
    {
        switch (kind) {
        case Pieces::Piece::Line: return Line::Bytes;
        case Pieces::Piece::Part: return readLongLine(bytes, text);
        case Pieces::Piece::End: break;
        }
        return Line::End;
    }
    // The line of which part is the first part, decoded into decoded_.
    Line readLongLine(QByteArrayView part, QStringView& text);
    // The rest of the line read again from its start, at lineStart in the file,
    // as Windows-1252.
    Line rereadAsWindows1252(qint64 lineStart, QStringView& text);
    // The first piece of a line, long enough to tell its marks by.
    Pieces::Piece firstPiece(QByteArrayView& piece);

    QFile file_;
    Pieces lines_;
    QString decoded_;
    bool rereadFailed_ = false;
};

// The text of one line's bytes: an ASCII line as it is, any other decoded as
// UTF-8, or as Windows-1252 when it is not valid UTF-8. The view looks into
// buffer, whose room is reused from line to line.
QStringView DecodeLogLine(QByteArrayView bytes, QString& buffer);

// How far into a line its leading fields are looked for: the names, ID and date,
// the same and the time (the bytes after the comma that ends the last are not
// looked at), or every field up to the right foot's status of a line that is
// ASCII to its end.
enum class LeadingFieldsReach { Date, Time, WholeLine };

// The leading comma-separated fields of an ASCII line, found in its bytes before
// it is decoded: last name, first name, ID, date and time, then the wrist, left
// and right statuses. Each field is found, and trimmed, when it is asked for: a
// gate mostly looks at one or two of them.
struct LeadingLogFields {
    static constexpr size_t MostFields = 8;
    enum Field : size_t { LastName, FirstName, Id, Date, Time, Wrist, Left, Right };

    // Left unset until found: made for nearly every line of the log.
    LeadingLogFields() {}

    QByteArrayView line;
    // The commas found, up to the one after the last field: field i lies between
    // comma i - 1 and comma i, or the line's end.
    std::array<qsizetype, MostFields> commaAt;
    size_t commas;
    size_t fields; // the fields that lie within what was looked at

    bool has(size_t i) const { return i < fields; }
    // A field of those looked at.
    QLatin1StringView field(size_t i) const { return Trimmed(fieldWithBlanks(i)); }
    // The same as it stands between its commas, before its blanks are trimmed: a
    // report that compares or reads it from its bytes spares the trimming.
    QLatin1StringView fieldWithBlanks(size_t i) const
    {
        Q_ASSERT(has(i));
        const qsizetype start = i == LastName ? 0 : commaAt[i - 1] + 1;
        const qsizetype end = i < commas ? commaAt[i] : line.size();
        return QLatin1StringView(line.data() + start, end - start);
    }
    QLatin1StringView lastName() const { return field(LastName); }
    QLatin1StringView firstName() const { return field(FirstName); }
    QLatin1StringView id() const { return field(Id); }
    QLatin1StringView date() const { return field(Date); }
    QLatin1StringView time() const { return field(Time); }

    // Without the blanks that trimming removes from an ASCII text.
    static QLatin1StringView Trimmed(QLatin1StringView text)
    {
        const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        const char* begin = text.data();
        const char* end = begin + text.size();
        while (begin < end && blank(*begin))
            ++begin;
        // Names and IDs are padded with runs of spaces: those at the end are passed
        // up to eight at a time, the last byte of a word being its highest.
        constexpr quint64 Spaces = 0x2020202020202020;
        while (end > begin && blank(end[-1])) {
            const int spaces = end - begin >= 8 ? std::countl_zero(qFromLittleEndian<quint64>(end - 8) ^ Spaces) / 8 : 0;
            end -= std::max(spaces, 1);
        }
        return QLatin1StringView(begin, end - begin);
    }
};

// The fields looked for through a reach, and how the look for their commas ends.
template <LeadingFieldsReach Reach>
constexpr size_t LeadingFieldsWanted = Reach == LeadingFieldsReach::WholeLine ? LeadingLogFields::MostFields
                                       : Reach == LeadingFieldsReach::Date    ? LeadingLogFields::Date + 1
                                                                              : LeadingLogFields::Time + 1;
template <LeadingFieldsReach Reach>
constexpr CommaScanEnd LeadingFieldsScanEnd =
    Reach == LeadingFieldsReach::WholeLine ? CommaScanEnd::LineEnd : CommaScanEnd::LastComma;

// Whether a line whose commas were scanned so has its leading fields: at least
// five, and ASCII as far as they were looked for.
inline bool HasLeadingLogFields(CommaScan scan)
{
    return scan.ascii && scan.commas >= LeadingLogFields::Time; // the commas before the fifth field
}

// The leading fields of a line whose commas, up to those wanted, are in leading.commaAt.
template <LeadingFieldsReach Reach>
void TakeLeadingLogFields(LeadingLogFields& leading, QByteArrayView bytes, size_t commas)
{
    leading.line = bytes;
    leading.commas = commas;
    // The field after the last comma found runs to the line's end.
    leading.fields = std::min(commas + 1, LeadingFieldsWanted<Reach>);
}

// The room for the commas of the fields looked for through a reach.
template <LeadingFieldsReach Reach>
std::span<qsizetype, LeadingFieldsWanted<Reach>> LeadingCommasRoom(LeadingLogFields& leading)
{
    return std::span(leading.commaAt).template first<LeadingFieldsWanted<Reach>>();
}

// The leading fields of a line that has at least five and is ASCII as far as
// they are looked for; nullopt for any other line.
template <LeadingFieldsReach Reach = LeadingFieldsReach::WholeLine>
std::optional<LeadingLogFields> FindLeadingLogFields(QByteArrayView bytes)
{
    // Filled where it is returned: a copy of it would read what was just written
    // in pieces as wider words, which stalls on every line.
    std::optional<LeadingLogFields> found(std::in_place);
    const CommaScan scan = ScanCommas<LeadingFieldsScanEnd<Reach>>(bytes, LeadingCommasRoom<Reach>(*found));
    TakeLeadingLogFields<Reach>(*found, bytes, scan.commas);
    if (!HasLeadingLogFields(scan))
        found.reset();
    return found;
}

enum class LogLineAction { Next, Stop };

// LOG.TXT as the settings name it.
const QString& LogFilePathOf(const Program& program);
// The report's failure message for a log that could not be opened or read; false.
bool FailReadingLog(Program& program, BusyPointer& busy, const ReportMessages& messages, const LogFileReader& log);
