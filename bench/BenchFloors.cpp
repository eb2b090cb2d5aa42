/*
 * Measures the least time that reading, splitting or writing a file can take, and reports other
 * work as multiples of it. The read passes share one line splitter and hand their results to
 * DoNotOptimize, so the compiler cannot drop the work. The timing half runs a list of steps round
 * by round, reduces each step's times to a median, and puts medians and ratios on the benchmark's
 * state. A file that cannot be opened ends the process through qFatal.
 */
#include "BenchFloors.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t Piece = 1 << 20;

class Descriptor {
public:
    Descriptor(const QString& path, int flags)
        : fd_(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0644))
    {
        if (fd_ < 0)
            qFatal("the benchmark cannot open %s", qPrintable(path));
    }
    ~Descriptor() { ::close(fd_); }
    int get() const { return fd_; }

private:
    int fd_;
};

// Every line of the bytes, whole ones only, as views; what follows the last line end is left.
template <typename Take>
size_t ForEachLine(const char* bytes, size_t size, Take&& take)
{
    const char* at = bytes;
    const char* const end = bytes + size;
    while (const char* newline = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)))) {
        take(std::string_view(at, size_t(newline - at)));
        at = newline + 1;
    }
    // Tells the caller where the unfinished rest begins: "ab\ncd" gives the one view "ab" and
    // returns 3, which leaves "cd".
    return size_t(at - bytes);
}

qint64 StreamingLines(const QString& path)
{
    Descriptor file(path, O_RDONLY);
    std::string buffer(Piece, '\0');
    size_t kept = 0;
    qint64 lengths = 0;
    const auto take = [&](std::string_view line) { lengths += qint64(line.size()); };
    // Each read lands behind the start of a line kept from the round before: with 2 bytes kept, it
    // starts at offset 2 and asks for 2 bytes less.
    for (ssize_t got; (got = ::read(file.get(), buffer.data() + kept, buffer.size() - kept)) > 0;) {
        const size_t filled = kept + size_t(got);
        const size_t used = ForEachLine(buffer.data(), filled, take);
        kept = filled - used;
        // The rest can be longer than the gap before it, so the ranges may overlap, which memcpy
        // does not allow.
        std::memmove(buffer.data(), buffer.data() + used, kept);
        // A line that fills the buffer leaves no room, and a read of 0 bytes returns 0, which the
        // loop would take for the end of the file.
        if (kept == buffer.size())
            buffer.resize(buffer.size() * 2);
    }
    take(std::string_view(buffer.data(), kept));
    return lengths;
}

} // namespace

void StreamingPass(const QString& path)
{
    benchmark::DoNotOptimize(StreamingLines(path));
}

void PlainPass(const QString& path)
{
    Descriptor file(path, O_RDONLY);
    struct stat status {};
    ::fstat(file.get(), &status);
    const size_t size = size_t(status.st_size);
    // Left uninitialised, so the pass does not pay for zeroing bytes that read overwrites. It is
    // declared before the views into it and so outlives them.
    const std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(size);
    size_t filled = 0;
    for (ssize_t got; filled < size && (got = ::read(file.get(), bytes.get() + filled, size - filled)) > 0;)
        filled += size_t(got);
    std::vector<std::string_view> lines;
    const size_t used = ForEachLine(bytes.get(), filled, [&](std::string_view line) { lines.push_back(line); });
    if (used < filled)
        lines.emplace_back(bytes.get() + used, filled - used);
    benchmark::DoNotOptimize(lines.data());
    benchmark::DoNotOptimize(lines.size());
}

void SyncedWrite(qint64 bytes, const QString& outputPath)
{
    {
        Descriptor file(outputPath, O_WRONLY | O_CREAT | O_TRUNC);
        const std::string piece(Piece, 'x');
        for (qint64 left = bytes; left > 0;) {
            // A write may take less than it is offered, so only what it took is subtracted. When
            // each write is whole, 2.5 MiB goes out as 1, 1 and 0.5 MiB.
            const ssize_t wrote = ::write(file.get(), piece.data(), size_t(std::min<qint64>(left, qint64(Piece))));
            if (wrote <= 0)
                qFatal("the benchmark cannot write %s", qPrintable(outputPath));
            left -= wrote;
        }
        ::fsync(file.get());
    }
    QFile::remove(outputPath);
}

void StreamingReadAndWrite(const QString& inputPath, qint64 bytesWritten, const QString& outputPath)
{
    StreamingPass(inputPath);
    SyncedWrite(bytesWritten, outputPath);
}

double SecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<double> InterleavedMedians(benchmark::State& state, std::initializer_list<std::function<void()>> steps)
{
    std::vector<std::vector<double>> times(steps.size());
    for (auto _ : state) {
        size_t step = 0;
        for (const std::function<void()>& run : steps)
            times[step++].push_back(SecondsOf(run));
        // Takes the time just added for the first step, so the list must hold at least one.
        state.SetIterationTime(times.front().back());
    }
    std::vector<double> medians;
    for (std::vector<double>& seconds : times)
        medians.push_back(MedianOf(std::move(seconds)));
    return medians;
}

double MedianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An even count takes the mean of the middle two: 1, 2, 3, 4 gives 2.5. No values give 0.
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void ShowAgainstFloors(benchmark::State& state, std::initializer_list<Median> workThenFloors, const char* goal)
{
    const Median& work = *workThenFloors.begin();
    for (const Median& median : workThenFloors) {
        state.counters[std::string(median.name) + "_ms"] = 1000 * median.seconds;
        // The work is told from its floors by address, not by name or time. Work of 0.03 s over a
        // floor of 0.01 s gives 3.
        if (&median != &work)
            state.counters["x_" + std::string(median.name)] = work.seconds / median.seconds;
    }
    state.SetLabel(goal);
}
