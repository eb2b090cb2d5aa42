#pragma once

#include <QString>

#include <benchmark/benchmark.h>

#include <functional>
#include <initializer_list>
#include <vector>

// The floors a piece of work is held to, over the same bytes it reads:
// - the streaming pass: the file read in 1 MiB read(2) calls, its line ends found
//   with memchr and a string_view made of every line;
// - the plain pass: one read(2) of the whole file into memory and a vector of a
//   string_view per line.
void StreamingPass(const QString& path);
void PlainPass(const QString& path);
// A write of this many bytes in 1 MiB write(2) calls to a new file, synced and removed.
void SyncedWrite(qint64 bytes, const QString& outputPath);
// The streaming pass of the input followed by the synced write of this many
// bytes: the floor of work that writes about as much as it reads.
void StreamingReadAndWrite(const QString& inputPath, qint64 bytesWritten, const QString& outputPath);

// Wall-clock seconds of the work.
double SecondsOf(const std::function<void()>& work);

// Runs the steps in turn in every iteration (A B C A B C ...), so a busy machine
// disturbs them alike, and gives the median seconds of each. The iteration time
// is the first step's (the benchmark must be registered with UseManualTime).
std::vector<double> InterleavedMedians(benchmark::State& state, std::initializer_list<std::function<void()>> steps);

double MedianOf(std::vector<double> values);

// Counters "<name>_ms" for each step's median and "x_<floor>" for the work's median
// over each floor's (the work first, then the floors), and the goal as the label.
struct Median {
    const char* name;
    double seconds;
};
void ShowAgainstFloors(benchmark::State& state, std::initializer_list<Median> workThenFloors, const char* goal);
