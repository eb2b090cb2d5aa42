#pragma once

#include "platform/TextRoutines.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

// The merge of the log sort, over lines from any source: log lines in date and
// time order, each input merged in turn into what the inputs before it gave, the
// later input winning ties; a line that repeats the line written last is dropped,
// and so is a line without a date. The two-way merges run as one pass, each taking
// its lines from the one before as it needs them. Its inputs are readers of lines
// (bool next(QByteArrayView&), bool failed()); the log sort reads files, a test
// may read strings. It runs for every line written, so it is inline.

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

    // False once a piece could not be written; nothing is written after it.
    bool write(QByteArrayView line)
    {
        if (failed_)
            return false;
        pending_.append(line).append("\r\n");
        return pending_.size() < PieceBytes || flush();
    }
    bool flush()
    {
        failed_ = failed_ || (!pending_.isEmpty() && !writeOut(pending_));
        pending_.resize(0); // keeps the buffer for the next piece
        return !failed_;
    }

private:
    virtual bool writeOut(const QByteArray& piece) = 0;

    QByteArray pending_;
    bool failed_ = false;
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

// One input of the merge; counter counts the lines read from it.
template <typename Reader>
struct MergeInput {
    Reader reader;
    qint64* counter;
};

// One two-way merge of the sequence: input 1 is what the merges before it write
// (none for the first), input 2 an input of the merge. Each pending line is held
// until it is written or dropped, so the line that a merge hands on stays valid in
// its reader's block until the merge after it has taken it in turn.
template <typename Reader>
class TwoWayMerge {
public:
    TwoWayMerge(MergeInput<Reader>& input, TwoWayMerge* before, MergeProgress& progress)
        : input_(input), before_(before), progress_(progress)
    {}

    // Every line taken from the merge before also goes to copy.
    void copyInput1To(MergeSink* copy) { input1Copy_ = copy; }

    // The next line this merge writes; false when both inputs are done or a read failed.
    // Input 2 is read first, while the line last written from input 1 still stands in
    // the block it came from.
    bool next(KeyedLine& written)
    {
        while (!line2_) {
            QByteArrayView line;
            if (!input_.reader.next(line))
                break;
            ++*input_.counter;
            const std::optional<KeyedLine> keyed = Keyed(line);
            if (keyed && !dropsRepeat(line))
                line2_ = keyed;
        }
        if (input_.reader.failed())
            return fail();
        while (before_ && !line1_) {
            KeyedLine line;
            if (!before_->next(line))
                break;
            if (input1Copy_)
                input1Copy_->write(line.line); // a failed copy does not stop the merge; its flush tells
            // The merge before never writes a line twice running, so only a line last
            // written from input 2 can be repeated by it.
            if (lastFromInput1_ || !dropsRepeat(line.line))
                line1_ = line;
        }
        if (before_ && before_->failed())
            return fail();
        // Input 2 goes first unless input 1 is strictly before it.
        const bool fromInput1 = line1_ && (!line2_ || !GoesFirst(*line2_, *line1_));
        std::optional<KeyedLine>& first = fromInput1 ? line1_ : line2_;
        std::optional<KeyedLine>& other = fromInput1 ? line2_ : line1_;
        if (!first)
            return false;
        written = *first;
        first.reset();
        if (other && SameLine(other->line, written.line)) {
            other.reset();
            progress_.duplicateDropped();
        }
        // A line of input 2 is kept, since its block moves on as input 2 is read.
        lastFromInput1_ = fromInput1;
        if (fromInput1) {
            last_ = written.line;
        } else {
            lastCopy_.resize(written.line.size());
            std::memcpy(lastCopy_.data(), written.line.data(), size_t(written.line.size()));
            last_ = lastCopy_;
        }
        anyWritten_ = true;
        return true;
    }
    bool failed() const { return failed_; }

private:
    bool dropsRepeat(QByteArrayView line)
    {
        if (!anyWritten_ || !SameLine(line, last_))
            return false;
        progress_.duplicateDropped();
        return true;
    }
    bool fail()
    {
        failed_ = true;
        return false;
    }

    MergeInput<Reader>& input_;
    TwoWayMerge* before_;
    MergeProgress& progress_;
    MergeSink* input1Copy_ = nullptr;
    std::optional<KeyedLine> line1_{};
    std::optional<KeyedLine> line2_{};
    QByteArrayView last_; // the line last written
    QByteArray lastCopy_;
    bool lastFromInput1_ = false;
    bool anyWritten_ = false;
    bool failed_ = false;
};

enum class MergeEnd { Done, Failed, Cancelled };

// Merges the inputs into the sink, counting the lines written in counts.written.
// withoutLast, when given, takes the merge of every input but the last, in the same
// pass (from two inputs on); its failure does not stop the merge, its flush tells.
// An append cannot be taken back, so a merge that appends is not cancellable.
template <typename Reader>
MergeEnd MergeLogLines(std::vector<MergeInput<Reader>>& inputs, MergeSink& sink, MergeCounts& counts,
                       MergeProgress& progress, bool cancellable, MergeSink* withoutLast = nullptr)
{
    std::vector<TwoWayMerge<Reader>> merges;
    merges.reserve(inputs.size());
    for (MergeInput<Reader>& input : inputs)
        merges.emplace_back(input, merges.empty() ? nullptr : &merges.back(), progress);
    if (merges.empty())
        return MergeEnd::Done;
    merges.back().copyInput1To(withoutLast);
    if (!progress.report(counts) && cancellable)
        return MergeEnd::Cancelled;
    KeyedLine line;
    while (merges.back().next(line)) {
        if (!sink.write(line.line))
            return MergeEnd::Failed;
        ++counts.written;
        if (counts.written % MergeProgress::ReportEvery == 0 && !progress.report(counts) && cancellable)
            return MergeEnd::Cancelled;
    }
    return merges.back().failed() ? MergeEnd::Failed : MergeEnd::Done;
}
