#include "stations/LogMerge.h"

#include "LogMergeSteps.h"
#include "platform/LineBlocks.h"

#include <QList>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// A text as the bytes of a file, read into the line reader a few at a time so that
// lines cross its reads; one that fails does so at its end.
class TextSource {
public:
    TextSource(QByteArray text, bool fails) : text_(std::move(text)), fails_(fails) {}

    qint64 read(char* into, qint64 most)
    {
        if (at_ >= text_.size())
            return fails_ ? -1 : 0;
        const qint64 taken = std::min<qint64>(most, text_.size() - at_);
        std::memcpy(into, text_.constData() + at_, size_t(taken));
        at_ += taken;
        return taken;
    }

private:
    QByteArray text_;
    bool fails_;
    qsizetype at_ = 0;
};

using TextLines = LineBlocks<TextSource>;

class TextSink final : public MergeSink {
public:
    QByteArray text;

private:
    bool writeOut(const QByteArray& piece) override
    {
        text += piece;
        return true;
    }
};

class Progress final : public MergeProgress {
public:
    bool report(const MergeCounts& counts) override
    {
        ++reports;
        return counts.written < stopAfter;
    }
    void duplicateDropped() override { ++duplicates; }

    qint64 stopAfter = INT64_MAX;
    int reports = 0;
    int duplicates = 0;
};

QByteArray Line(const char* who, const char* day, const char* time)
{
    return QByteArray(who) + ", x, 1, " + day + ", " + time + ", Wok";
}

// Tests at 8:00 of two employees, with one key; one later; one of the year before.
const QByteArray a8 = Line("A", "03-04-2024", "08:00:00");
const QByteArray b8 = Line("B", "03-04-2024", "08:00:00");
const QByteArray a9 = Line("A", "03-04-2024", "09:00:00");
const QByteArray dec = Line("D", "12-31-2023", "23:00:00");

QByteArray Lines(const QList<QByteArray>& lines)
{
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + "\r\n";
    return text;
}

struct Merged {
    MergeEnd end;
    QByteArray text;
    MergeCounts counts;
    QByteArray withoutLast; // the merge of every input but the last
};

Merged Merge(const QList<QByteArray>& texts, Progress& progress, bool cancellable = true, bool lastFails = false)
{
    std::vector<MergeInput<TextLines>> inputs;
    Merged merged{MergeEnd::Done, {}, {}, {}};
    for (qsizetype i = 0; i < texts.size(); ++i)
        inputs.push_back({TextLines(TextSource(texts[i], lastFails && i == texts.size() - 1), 7),
                          i == 0 ? &merged.counts.logLines : &merged.counts.stationLines});
    TextSink sink;
    TextSink withoutLast;
    merged.end = MergeLogLines(inputs, sink, merged.counts, progress, cancellable, &withoutLast);
    sink.flush();
    withoutLast.flush();
    merged.text = sink.text;
    merged.withoutLast = withoutLast.text;
    return merged;
}

// The merge of one pass against the stations merged in turn, two logs at a time.
void ExpectTheMergesInTurn(const QList<QList<QByteArray>>& inputs)
{
    QList<QByteArray> texts;
    for (const QList<QByteArray>& input : inputs)
        texts.append(Lines(input));
    SCOPED_TRACE(texts.join("| ").toStdString());
    Progress progress;
    const Merged merged = Merge(texts, progress);
    ASSERT_EQ(merged.end, MergeEnd::Done);
    // A log merged with no station is its lines with a date, without repeats.
    const auto inTurn = [&](qsizetype count) {
        const LogsBySteps logs = CollectedBySteps(inputs[0], inputs.mid(1, count - 1));
        return count == 1 ? MergedTwoBySteps(inputs[0], {}) : *logs.log;
    };
    EXPECT_EQ(merged.text, Lines(inTurn(inputs.size())));
    if (inputs.size() > 1) {
        EXPECT_EQ(merged.withoutLast, Lines(inTurn(inputs.size() - 1)));
    }
    qint64 read = 0;
    for (const QList<QByteArray>& input : inputs)
        read += input.size();
    EXPECT_EQ(merged.counts.logLines + merged.counts.stationLines, read);
}

TEST(LogMerge, ManyInputsMergeByDateAndTimeTheLastWinningTiesAndARepeatWrittenOnce)
{
    const QByteArray c8 = Line("C", "03-04-2024", "08:00:00");
    struct Case {
        const char* what;
        QList<QByteArray> inputs;
        QByteArray merged;
        int duplicates;
    };
    // clang-format off
    const Case cases[] = {
        {"equal keys of three inputs: the last input's line first", {Lines({a8}), Lines({b8}), Lines({c8})},
         Lines({c8, b8, a8}), 0},
        {"a line in every input is written once", {Lines({a8, a9}), Lines({a8}), Lines({dec, a8})},
         Lines({dec, a8, a9}), 2},
        {"an empty input and one without line ends", {QByteArray(), a9 + "\r\n" + a8.left(5), a8}, Lines({a8, a9}), 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Progress progress;
        const Merged merged = Merge(c.inputs, progress);
        EXPECT_EQ(merged.end, MergeEnd::Done);
        EXPECT_EQ(merged.text, c.merged);
        EXPECT_EQ(progress.duplicates, c.duplicates);
    }
}

// Lines of equal keys, repeats within and between the inputs, keys too short for
// their years, years outside 1980 to 3000, lines without a date, and inputs out of
// order, as a station whose clock was set back writes them.
TEST(LogMerge, OnePassGivesTheMergesInTurnAndTheMergeWithoutTheLastInput)
{
    const QByteArray jan = Line("E", "01-01-2025", "07:00:00");
    const QByteArray shortKey = "x, y, z, 05-05-2024";
    const QByteArray before1980 = "x, y, z, 12-31-1979 10:00";
    const QByteArray after3000 = "x, y, z, 01-01-3001 10:00";
    // With the years of some keys used and of others not, the order goes round:
    // dec before jan by year, jan before shortKey and shortKey before dec by key.
    const QList<QList<QList<QByteArray>>> named = {
        {{jan}, {shortKey}, {dec}},
        {{dec}, {jan}, {shortKey}},
        {{shortKey}, {dec}, {jan}},
        {{a8, a9}, {b8, a8}, {a8}, {a9, dec}},
        {{a8, a8, "short, line"}, {}, {b8, "a, b, c,   ", b8}},
        {{before1980, after3000}, {after3000, jan}, {shortKey, before1980}},
    };
    for (const auto& inputs : named)
        ExpectTheMergesInTurn(inputs);

    const QList<QByteArray> pool{a8, b8, a9, dec, jan, shortKey, before1980, after3000, "short, line", "a, b, c,   "};
    QRandomGenerator random(42);
    for (int round = 0; round < 3000; ++round) {
        QList<QList<QByteArray>> inputs(1 + random.bounded(5));
        for (QList<QByteArray>& input : inputs)
            for (int line = random.bounded(7); line > 0; --line)
                input.append(pool[random.bounded(int(pool.size()))]);
        ExpectTheMergesInTurn(inputs);
        if (testing::Test::HasFailure())
            break;
    }
}

TEST(LogMerge, AStopAskedOfACancellableMergeEndsItAtTheNextReportAndAReadFailureFailsIt)
{
    QList<QByteArray> many;
    for (int i = 0; i < 250; ++i)
        many.append(Line("A", "03-04-2024", QByteArray::number(10000 + i).constData()));
    Progress stopping;
    stopping.stopAfter = 100;
    const Merged cancelled = Merge({Lines(many)}, stopping);
    EXPECT_EQ(cancelled.end, MergeEnd::Cancelled);
    EXPECT_EQ(cancelled.counts.written, 100);
    EXPECT_EQ(stopping.reports, 2) << "before the first line and at the hundredth";

    Progress notStopping;
    notStopping.stopAfter = 0;
    const Merged appended = Merge({Lines(many)}, notStopping, false);
    EXPECT_EQ(appended.end, MergeEnd::Done) << "an append is not taken back halfway";
    EXPECT_EQ(appended.counts.written, 250);
    EXPECT_EQ(appended.counts.logLines, 250);

    Progress progress;
    EXPECT_EQ(Merge({Lines({many[0]}), Lines({many[1]})}, progress, true, true).end, MergeEnd::Failed);
}

} // namespace
