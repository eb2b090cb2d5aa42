#pragma once

#include "platform/OrderedWorkers.h"
#include "reports/LogFileReader.h"
#include "reports/ReportFile.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

// The lines of a long log read and sifted on worker threads. The log is read in
// pieces, each by a worker, which finds the leading fields of the whole lines in
// it and asks the report's sift about each, so that the reader's thread neither
// copies most of the log's bytes nor touches most lines of a log that a report
// passes over. The lines that a piece's edges cut are put together by the reader.
// A sift is a copyable object, each piece asked by a copy of its own (workers share
// nothing), with SiftVerdict operator()(const LeadingLogFields&) for each line that
// has its leading fields:
// - Keep: the report's gate is to see the line;
// - Skip: the gate would pass over it and change nothing that matters;
// - Overwrite: the gate would pass over it, and what it changes is changed again by
//   the next such line: of a stretch of them only the last is kept.
namespace LogLinePieces {

enum class SiftVerdict { Keep, Skip, Overwrite };

// No sift: every line goes to the gate, read on the reader's thread.
struct KeepEveryLine {};

constexpr qsizetype PieceBytes = 256 * 1024;
// A shorter log is read on the reader's thread.
constexpr qint64 LeastPiecesLog = 2 * PieceBytes;
constexpr unsigned MostWorkers = 6;

// The next line of a run of whole lines, without its end; false after the last.
inline bool NextLine(QByteArrayView& lines, QByteArrayView& line)
{
    if (lines.isEmpty())
        return false;
    const auto* lineEnd = static_cast<const char*>(std::memchr(lines.data(), '\n', size_t(lines.size())));
    const qsizetype taken = lineEnd ? lineEnd - lines.data() + 1 : lines.size();
    qsizetype size = lineEnd ? taken - 1 : taken;
    if (size > 0 && lines[size - 1] == '\r')
        --size;
    line = lines.first(size);
    lines = lines.sliced(taken);
    return true;
}

// What a worker found of a line kept, small, for the reader to read again.
struct FoundLine {
    quint32 start; // in its piece
    quint32 size;  // without its end
    std::array<quint16, LeadingLogFields::MostFields> commaAt;
    quint8 commas;
    bool hasFields; // its leading fields were found

    // Its leading fields into leading; false for a line without them.
    template <LeadingFieldsReach Reach>
    bool fill(LeadingLogFields& leading, QByteArrayView bytes) const
    {
        if (!hasFields)
            return false;
        std::copy_n(commaAt.begin(), commas, leading.commaAt.begin());
        TakeLeadingLogFields<Reach>(leading, bytes, commas);
        return true;
    }
};

// A piece of the log as a worker read it.
struct Piece {
    qint64 offset = 0; // in the file
    QByteArray bytes;
    qsizetype read = 0; // fewer than PieceBytes: the end of the file
    int error = 0;      // the read failed
    // The bytes before its first line end, and after its last, belong to lines
    // that other pieces share: -1 when it has no line end.
    qsizetype firstLineEnd = -1;
    qsizetype afterLastLineEnd = 0;
    std::vector<FoundLine> lines; // the whole lines between them that the sift keeps
};

// The whole lines, in a piece's bytes from piece on, that the sift keeps, in their order.
template <LeadingFieldsReach Reach, typename Sift>
void FindPieceLines(const char* piece, QByteArrayView whole, std::vector<FoundLine>& kept, Sift sift)
{
    LeadingLogFields leading;
    std::optional<FoundLine> overwritten; // the last of a stretch of such lines
    const auto keep = [&](const FoundLine& found) {
        if (overwritten)
            kept.push_back(*overwritten);
        overwritten.reset();
        kept.push_back(found);
    };
    for (QByteArrayView bytes; NextLine(whole, bytes);) {
        FoundLine found;
        found.start = quint32(bytes.data() - piece);
        found.size = quint32(bytes.size());
        found.commas = 0;
        found.hasFields = false;
        const CommaScan scan = ScanCommas<LeadingFieldsScanEnd<Reach>>(bytes, LeadingCommasRoom<Reach>(leading));
        if (HasLeadingLogFields(scan)) {
            TakeLeadingLogFields<Reach>(leading, bytes, scan.commas);
            const SiftVerdict verdict = sift(std::as_const(leading));
            if (verdict == SiftVerdict::Skip)
                continue;
            found.hasFields = true;
            found.commas = quint8(scan.commas);
            std::copy_n(leading.commaAt.begin(), scan.commas, found.commaAt.begin());
            if (verdict == SiftVerdict::Overwrite) {
                overwritten = found;
                continue;
            }
        }
        keep(found);
    }
    if (overwritten)
        kept.push_back(*overwritten);
}

// Reads the piece at its offset and finds its kept lines.
template <LeadingFieldsReach Reach, typename Sift>
void ReadPiece(int file, Piece& piece, const Sift& sift)
{
    piece.bytes.resize(PieceBytes);
    piece.read = 0;
    piece.error = 0;
    piece.lines.clear();
    while (piece.read < PieceBytes) {
        const ssize_t got = ::pread(file, piece.bytes.data() + piece.read, size_t(PieceBytes - piece.read),
                                    off_t(piece.offset + piece.read));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            piece.error = errno;
        if (got <= 0)
            break;
        piece.read += got;
    }
    const QByteArrayView bytes(piece.bytes.constData(), piece.read);
    piece.firstLineEnd = bytes.indexOf('\n');
    piece.afterLastLineEnd = bytes.lastIndexOf('\n') + 1;
    if (piece.firstLineEnd >= 0) {
        const qsizetype start = piece.firstLineEnd + 1;
        FindPieceLines<Reach>(bytes.data(), bytes.sliced(start, piece.afterLastLineEnd - start), piece.lines, sift);
    }
}

// The pieces of a log, from its start, read by workers a few pieces ahead.
template <LeadingFieldsReach Reach, typename Sift>
class PiecesReading {
public:
    PiecesReading(int file, int threads, const Sift& sift)
        : workers_(threads, [file, sift](Piece& piece) {
              ReadPiece<Reach>(file, piece, sift);
              return true;
          })
    {
        for (int i = 0; i < 2 * threads; ++i)
            giveNext(Piece{});
    }
    // The next piece, read: here, when no worker has begun it yet.
    Piece takeNext() { return std::move(workers_.takeOldest().job); }
    // Its room is used again for a later piece.
    void giveNext(Piece room)
    {
        room.offset = nextOffset_;
        nextOffset_ += PieceBytes;
        workers_.add(std::move(room));
    }

private:
    OrderedWorkers<Piece, bool> workers_;
    qint64 nextOffset_ = 0;
};

// The workers to read a log in pieces with; 0 for a log read on the reader's thread.
inline int PieceWorkers(qint64 logSize)
{
    const unsigned cores = std::thread::hardware_concurrency();
    return logSize < LeastPiecesLog || cores < 2 ? 0 : int(std::min(cores - 1, MostWorkers));
}

} // namespace LogLinePieces

// Hands the lines of LOG.TXT (LogFilePath) to handle, LogLineAction(QStringView
// line), one by one, until it answers Stop or the file ends. False, after the
// report's failure message, when the log cannot be opened or read.
// Before a line is decoded, the gate, bool(const LeadingLogFields&), looks at the
// leading fields of an ASCII line, found as far as Reach: false when the line
// needs nothing more, because the report surely passes over it (its handler
// answering Next and changing nothing that matters to any later line) or the
// gate took from the line's bytes what the handler would have taken, the handler
// answering Next. Such lines cost no decoding. A gate that looks only at the
// names, ID and date, or at them and the time, says so: the rest of each line is
// then not looked at. Gate and handler are called directly, not through a
// pointer: the gate is asked about nearly every line of the log.
// A report may also give a sift (see LogLinePieces above): the lines of a long log
// are then found and sifted on worker threads, and the gate sees only those the
// sift keeps.
template <LeadingFieldsReach Reach = LeadingFieldsReach::WholeLine, typename Handle, typename Gate,
          typename Sift = LogLinePieces::KeepEveryLine>
bool ReadLogLines(Program& program, BusyPointer& busy, const ReportMessages& messages, Handle&& handle, Gate&& gate,
                  const Sift& sift = {})
{
    LogFileReader log(LogFilePathOf(program));
    if (!log.isOpen())
        return FailReadingLog(program, busy, messages, log);
    QByteArrayView lines;
    QStringView line;
    QString text;
    // Reused from line to line: a copy of it would stall as FindLeadingLogFields says.
    LeadingLogFields leading;
    // A line's leading fields looked for, the gate asked about them, and the line
    // decoded for the handler when the gate leaves it; false once the handler stops.
    const auto take = [&](QByteArrayView bytes, bool hasLeading) {
        if (hasLeading && !gate(std::as_const(leading)))
            return true;
        return handle(DecodeLogLine(bytes, text)) == LogLineAction::Next;
    };
    const auto findAndTake = [&](QByteArrayView bytes) {
        const CommaScan scan = ScanCommas<LeadingFieldsScanEnd<Reach>>(bytes, LeadingCommasRoom<Reach>(leading));
        TakeLeadingLogFields<Reach>(leading, bytes, scan.commas);
        return take(bytes, HasLeadingLogFields(scan));
    };
    // A long log with a sift is read in pieces on workers, up to a line longer than
    // a piece, from whose start on it is read here.
    if constexpr (!std::is_same_v<Sift, LogLinePieces::KeepEveryLine>) {
        if (const int workers = LogLinePieces::PieceWorkers(log.size())) {
            LogLinePieces::PiecesReading<Reach, Sift> pieces(log.handle(), workers, sift);
            // The line that the last piece's end cut, and where it starts.
            QByteArray cut;
            qint64 cutAt = 0;
            const auto takeCut = [&] {
                qsizetype size = cut.size();
                if (size > 0 && cut[size - 1] == '\r')
                    --size;
                return findAndTake(QByteArrayView(cut).first(size));
            };
            for (;;) {
                LogLinePieces::Piece piece = pieces.takeNext();
                const QByteArrayView bytes(piece.bytes.constData(), piece.read);
                if (piece.firstLineEnd < 0 && piece.read == LogLinePieces::PieceBytes) {
                    if (!log.seek(cut.isEmpty() ? piece.offset : cutAt))
                        return FailReadingLog(program, busy, messages, log);
                    break;
                }
                if (cut.isEmpty())
                    cutAt = piece.offset;
                if (piece.firstLineEnd >= 0) {
                    cut += bytes.first(piece.firstLineEnd);
                    if (!takeCut())
                        return true;
                    for (const LogLinePieces::FoundLine& found : piece.lines) {
                        const QByteArrayView line = bytes.sliced(found.start, found.size);
                        if (!take(line, found.fill<Reach>(leading, line)))
                            return true;
                    }
                    cut = bytes.sliced(piece.afterLastLineEnd).toByteArray();
                    cutAt = piece.offset + piece.afterLastLineEnd;
                } else {
                    cut += bytes;
                }
                if (piece.error != 0) {
                    ReportFailure(program, busy, messages, messages.logNotRead, qt_error_string(piece.error));
                    return false;
                }
                if (piece.read < LogLinePieces::PieceBytes) {
                    if (!cut.isEmpty())
                        takeCut(); // the last line, without its end
                    return true;
                }
                pieces.giveNext(std::move(piece));
            }
        }
    }
    for (;;) {
        const LogFileReader::Line read = log.readLinesOrText(lines, line);
        if (read == LogFileReader::Line::End)
            break;
        // A line longer than a block comes decoded, and goes to the handler as a
        // line past ASCII does.
        if (read == LogFileReader::Line::Text) {
            if (handle(line) == LogLineAction::Stop)
                return true;
            continue;
        }
        for (QByteArrayView bytes; LogLinePieces::NextLine(lines, bytes);)
            if (!findAndTake(bytes))
                return true;
    }
    return !log.failed() || FailReadingLog(program, busy, messages, log);
}
