#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// The log sort done the slow way, to hold the program's one-pass merge against:
// each station's log merged into the server's log in turn, two files at a time,
// step by step on whole lists of lines, with the keys, years and ties spelled out.

// The text after the third comma, each step trimmed of blanks; empty without it.
inline QByteArray KeyBySteps(QByteArray line)
{
    for (int step = 0; step < 3; ++step) {
        const qsizetype comma = line.indexOf(',');
        if (comma < 0)
            return {};
        line = line.mid(comma + 1);
        while (line.startsWith(' '))
            line.remove(0, 1);
        while (line.endsWith(' '))
            line.chop(1);
    }
    return line;
}

// Whether the line of input 1 is written before the line of input 2.
inline bool Input1GoesFirst(const QByteArray& line1, const QByteArray& line2)
{
    const QByteArray key1 = KeyBySteps(line1);
    const QByteArray key2 = KeyBySteps(line2);
    const QByteArray year1 = key1.mid(6, 4);
    const QByteArray year2 = key2.mid(6, 4);
    const auto inRange = [](const QByteArray& year) { return year >= "1980" && year <= "3000"; };
    const bool yearsUsed = key1.size() > 11 && key2.size() > 11 && inRange(year1) && inRange(year2);
    if (yearsUsed && year1 != year2)
        return year1 < year2;
    return key1 < key2; // equal keys: input 2 first
}

inline QList<QByteArray> MergedTwoBySteps(const QList<QByteArray>& input1, const QList<QByteArray>& input2)
{
    QList<QByteArray> output;
    std::optional<QByteArray> a;
    std::optional<QByteArray> b;
    std::optional<QByteArray> last;
    qsizetype next1 = 0;
    qsizetype next2 = 0;
    while (next1 < input1.size() || next2 < input2.size() || a || b) {
        while (!a && next1 < input1.size())
            if (const QByteArray& line = input1[next1++]; !KeyBySteps(line).isEmpty())
                a = line;
        while (!b && next2 < input2.size())
            if (const QByteArray& line = input2[next2++]; !KeyBySteps(line).isEmpty())
                b = line;
        std::optional<QByteArray>* written = nullptr;
        if (a && b) {
            if (a == last)
                a.reset();
            else if (b == last)
                b.reset();
            else
                written = Input1GoesFirst(*a, *b) ? &a : &b;
        } else if (a || b) {
            std::optional<QByteArray>& only = a ? a : b;
            if (only == last)
                only.reset();
            else
                written = &only;
        }
        if (written) {
            output.append(**written);
            last = *written;
            written->reset();
        }
    }
    return output;
}

struct LogsBySteps {
    std::optional<QList<QByteArray>> log;  // none while no station started it
    std::optional<QList<QByteArray>> log1; // none while no station was merged into a log
};

// The server's log and log1.txt after the stations were collected one after another:
// the first station's log becomes a missing log unchanged; each later one renames the
// log to log1.txt and merges it with the station into a new log.
inline LogsBySteps CollectedBySteps(std::optional<QList<QByteArray>> log, const QList<QList<QByteArray>>& stations)
{
    LogsBySteps logs{std::move(log), std::nullopt};
    for (const QList<QByteArray>& station : stations) {
        if (!logs.log) {
            logs.log = station;
            continue;
        }
        logs.log1 = logs.log;
        logs.log = MergedTwoBySteps(*logs.log, station);
    }
    return logs;
}
