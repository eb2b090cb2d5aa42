#pragma once

#include "platform/TextRoutines.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

// The merge of the log sort, over lines from any source: log lines in date and
// time order, of several inputs at once, the last input winning ties, as merging
// each input in turn into the first would; a line that repeats the line written
// last is dropped, and so is a line without a date. Its inputs are readers of
// lines (bool next(QByteArrayView&), bool failed()); the log sort reads files,
// a test may read strings. It runs for every line written, so it is inline.

// What the merge orders by: the text after the third comma, trimmed, which begins
// with the date (mm-dd-yyyy) and the time. Empty for a line that has none.
inline QByteArrayView LogLineKey(QByteArrayView line)
{
    for (int comma = 0; comma < 3; ++comma) {
        const qsizetype at = line.indexOf(',');
        if (at < 0)
            return {};
        line = line.sliced(at + 1);
    }
    return TrimBlanks(line);
}

// A line with what orders it: its key, and the year of the key (characters 7 to 10)
// packed big-endian, so that years compare as text by comparing numbers; 0 when the
// year is not used, for a key of 11 characters or less or a year outside 1980 to 3000.
struct KeyedLine {
    QByteArrayView line;
    QByteArrayView key;
    quint32 year;
};

constexpr quint32 PackedYear(const char* year)
{
    return quint32(uchar(year[0])) << 24 | quint32(uchar(year[1])) << 16 | quint32(uchar(year[2])) << 8
           | quint32(uchar(year[3]));
}

// The line with its key; none for a line without a key, which the merge drops.
inline std::optional<KeyedLine> Keyed(QByteArrayView line)
{
    const QByteArrayView key = LogLineKey(line);
    if (key.isEmpty())
        return std::nullopt;
    quint32 year = key.size() > 11 ? PackedYear(key.data() + 6) : 0;
    if (year < PackedYear("1980") || year > PackedYear("3000"))
        year = 0;
    return KeyedLine{line, key, year};
}

// Whether line a goes before line b. The year decides first when both keys have
// one, so December comes before the January that follows it; then the keys by
// character code. Of equal keys a goes first: a is the line of the input that wins ties.
// It runs for every input at every line written, so it compares the bytes itself.
inline bool GoesFirst(const KeyedLine& a, const KeyedLine& b)
{
    if (a.year != 0 && b.year != 0 && a.year != b.year)
        return a.year < b.year;
    const int byKey = std::memcmp(a.key.data(), b.key.data(), size_t(std::min(a.key.size(), b.key.size())));
    return byKey != 0 ? byKey < 0 : a.key.size() <= b.key.size();
}

// Line equality, tested against every pending line at every line written.
inline bool SameLine(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size())) == 0;
}

// Where the merged lines go, each with CR LF, in pieces of about a megabyte that
// end at line ends: a line of another writer appended meanwhile lands between two
// of ours, never inside one, and a million lines cost a few writes.
class MergeSink {
public:
    static constexpr qsizetype PieceBytes = 1 << 20;

    MergeSink() { pending_.reserve(PieceBytes + 4096); }
    virtual ~MergeSink() = default;

    bool write(QByteArrayView line)
    {
        pending_.append(line).append("\r\n");
        return pending_.size() < PieceBytes || flush();
    }
    bool flush()
    {
        const bool written = pending_.isEmpty() || writeOut(pending_);
        pending_.resize(0);  // keeps the buffer for the next piece
        return written;
    }

private:
    virtual bool writeOut(const QByteArray& piece) = 0;

    QByteArray pending_;
};

struct MergeCounts {
    qint64 logLines = 0;
    qint64 stationLines = 0;
    qint64 written = 0;
};

// What the merge tells while it works.
class MergeProgress {
public:
    // Before the first line and whenever the lines written reach a multiple of
    // ReportEvery: false asks a cancellable merge to stop.
    static constexpr qint64 ReportEvery = 100;
    virtual bool report(const MergeCounts& counts) = 0;
    // A repeated line was dropped.
    virtual void duplicateDropped() = 0;

protected:
    ~MergeProgress() = default;
};

// One input of the merge with its pending line; counter counts the lines read from it.
template <typename Reader>
struct MergeInput {
    Reader reader;
    qint64* counter;
    std::optional<KeyedLine> pending{};
};

enum class MergeEnd { Done, Failed, Cancelled };

// Merges the inputs into the sink, counting the lines written in counts.written.
// An append cannot be taken back, so a merge that appends is not cancellable.
template <typename Reader>
MergeEnd MergeLogLines(std::vector<MergeInput<Reader>>& inputs, MergeSink& sink, MergeCounts& counts,
                       MergeProgress& progress, bool cancellable)
{
    QByteArray lastWritten;
    bool anyWritten = false;
    if (!progress.report(counts) && cancellable)
        return MergeEnd::Cancelled;
    for (;;) {
        for (MergeInput<Reader>& input : inputs) {
            while (!input.pending) {
                QByteArrayView line;
                if (!input.reader.next(line))
                    break;
                ++*input.counter;
                std::optional<KeyedLine> keyed = Keyed(line);
                if (!keyed)
                    continue;
                if (anyWritten && SameLine(line, lastWritten)) {
                    progress.duplicateDropped();
                    continue;
                }
                input.pending = keyed;
            }
            if (input.reader.failed())
                return MergeEnd::Failed;
        }
        MergeInput<Reader>* first = nullptr;
        for (auto input = inputs.rbegin(); input != inputs.rend(); ++input)
            if (input->pending && (!first || !GoesFirst(*first->pending, *input->pending)))
                first = &*input;
        if (!first)
            return MergeEnd::Done;
        if (!sink.write(first->pending->line))
            return MergeEnd::Failed;
        lastWritten.resize(first->pending->line.size());
        std::memcpy(lastWritten.data(), first->pending->line.data(), size_t(lastWritten.size()));
        anyWritten = true;
        first->pending.reset();
        ++counts.written;
        // Every pending line that repeats the one just written goes too.
        for (MergeInput<Reader>& input : inputs)
            if (input.pending && SameLine(input.pending->line, lastWritten)) {
                input.pending.reset();
                progress.duplicateDropped();
            }
        if (counts.written % MergeProgress::ReportEvery == 0 && !progress.report(counts) && cancellable)
            return MergeEnd::Cancelled;
    }
}
