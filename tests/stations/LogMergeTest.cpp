#include "stations/LogMerge.h"

#include "platform/LineBlocks.h"

#include <QList>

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
};

Merged Merge(const QList<QByteArray>& texts, Progress& progress, bool cancellable = true, bool lastFails = false)
{
    std::vector<MergeInput<TextLines>> inputs;
    Merged merged{MergeEnd::Done, {}, {}};
    for (qsizetype i = 0; i < texts.size(); ++i)
        inputs.push_back({TextLines(TextSource(texts[i], lastFails && i == texts.size() - 1), 7),
                          i == 0 ? &merged.counts.logLines : &merged.counts.stationLines});
    TextSink sink;
    merged.end = MergeLogLines(inputs, sink, merged.counts, progress, cancellable);
    sink.flush();
    merged.text = sink.text;
    return merged;
}

TEST(LogMerge, ManyInputsMergeByDateAndTimeTheLastWinningTiesAndARepeatWrittenOnce)
{
    const QByteArray a8 = Line("A", "03-04-2024", "08:00:00");
    const QByteArray b8 = Line("B", "03-04-2024", "08:00:00");
    const QByteArray c8 = Line("C", "03-04-2024", "08:00:00");
    const QByteArray a9 = Line("A", "03-04-2024", "09:00:00");
    const QByteArray dec = Line("D", "12-31-2023", "23:00:00");
    struct Case {
        const char* what;
        QList<QByteArray> inputs;
        QByteArray merged;
        int duplicates;
    };
    const Case cases[] = {
        {"equal keys of three inputs: the last input's line first", {Lines({a8}), Lines({b8}), Lines({c8})},
         Lines({c8, b8, a8}), 0},
        {"a line in every input is written once", {Lines({a8, a9}), Lines({a8}), Lines({dec, a8})},
         Lines({dec, a8, a9}), 2},
        {"an empty input and one without line ends", {QByteArray(), a9 + "\r\n" + a8.left(5), a8}, Lines({a8, a9}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Progress progress;
        const Merged merged = Merge(c.inputs, progress);
        EXPECT_EQ(merged.end, MergeEnd::Done);
        EXPECT_EQ(merged.text, c.merged);
        EXPECT_EQ(progress.duplicates, c.duplicates);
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
