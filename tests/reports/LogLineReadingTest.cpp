#include "reports/LogLineReading.h"

#include "platform/BusyPointer.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using LogLinePieces::PieceBytes;
using LogLinePieces::SiftVerdict;

// What a test line asks of the sift, by the last digit of its ID: 0 to 3 kept, 4
// to 6 skipped, 7 to 9 overwriting. A kept line with an even digit goes on to the
// handler.
char LastDigitOf(const LeadingLogFields& leading)
{
    const QLatin1StringView id = leading.id();
    return id.isEmpty() ? '0' : id.back().toLatin1();
}

SiftVerdict VerdictOf(const LeadingLogFields& leading)
{
    const char digit = LastDigitOf(leading);
    if (digit < '0' || digit > '9' || digit <= '3')
        return SiftVerdict::Keep;
    return digit <= '6' ? SiftVerdict::Skip : SiftVerdict::Overwrite;
}

struct TestSift {
    SiftVerdict operator()(const LeadingLogFields& leading) const { return VerdictOf(leading); }
};

// The gate of a report that keeps the last overwriting line it passed over, and
// every line the gate or the handler takes, with that line beside it: what a
// report reading the log would make of it. The handler stops at a line "STOP".
template <LeadingFieldsReach Reach, typename Sift>
QStringList ReadWith(Program& program, const Sift& sift)
{
    BusyPointer busy(program.platform.ui);
    const ReportMessages messages{QStringLiteral("not opened"), QStringLiteral("not read"), {}, {}};
    QStringList taken;
    QString lastOverwrite;
    const bool read = ReadLogLines<Reach>(
        program, busy, messages,
        [&](QStringView line) {
            taken.append(QStringLiteral("handled ") + line.toString() + QStringLiteral(" after ") + lastOverwrite);
            return line == u"STOP" ? LogLineAction::Stop : LogLineAction::Next;
        },
        [&](const LeadingLogFields& leading) {
            const QString line = QLatin1StringView(leading.line.data(), leading.line.size());
            switch (VerdictOf(leading)) {
            case SiftVerdict::Skip: return false;
            case SiftVerdict::Overwrite: lastOverwrite = line; return false;
            case SiftVerdict::Keep: break;
            }
            QString fields;
            for (size_t i = 0; leading.has(i); ++i)
                fields += leading.field(i) + u'|';
            taken.append(QStringLiteral("gated ") + fields + QStringLiteral(" after ") + lastOverwrite);
            return LastDigitOf(leading) % 2 == 0;
        },
        sift);
    taken.append(read ? QStringLiteral("read") : QStringLiteral("failed"));
    return taken;
}

template <LeadingFieldsReach Reach>
void ExpectTheSameAsReadOnOneThread(Program& program, const char* what)
{
    const QStringList alone = ReadWith<Reach>(program, LogLinePieces::KeepEveryLine{});
    const QStringList sifted = ReadWith<Reach>(program, TestSift{});
    for (qsizetype i = 0; i < std::min(alone.size(), sifted.size()); ++i)
        ASSERT_EQ(sifted[i], alone[i]) << what << ", line " << i;
    EXPECT_EQ(sifted.size(), alone.size()) << what;
}

// A test line whose ID ends in the digit, with the number in its name.
QByteArray TestLine(int number, int digit)
{
    return "Name" + QByteArray::number(number) + ", First, ID-" + QByteArray::number(number) + QByteArray::number(digit)
           + ", 12-14-2026, 08:" + QByteArray::number(10 + number % 50) + ":00, Wok, Lok, Rok, 01.00, 02.00, 03.00";
}

// Lines of every kind, each ended by CR LF or LF, until the log holds size bytes.
QByteArray LinesUpTo(qsizetype size, int& number)
{
    QByteArray log;
    while (log.size() < size) {
        ++number;
        switch (number % 11) {
        case 0: log += "M\xc3\xbcller, J\xc3\xb6rg, ID-1, 12-14-2026, 08:00:00, Wok, Lok, Rok\r\n"; break;
        case 1: log += "Fran\x80, Odile, ID-2, 12-14-2026, 08:00:00, Wok\r\n"; break;
        case 2: log += "Short, line, ID-3\n"; break;
        case 3: log += "\r\n"; break;
        case 4: log += TestLine(number, 7) + ", \xc3\xa9\r\n"; break; // past ASCII after its fields
        default: log += TestLine(number, number % 10) + (number % 3 ? "\r\n" : "\n"); break;
        }
    }
    return log;
}

class LogLineReading : public ::testing::Test {
protected:
    LogLineReading() { program.settings.LogFilePath = test.path(QStringLiteral("LOG.TXT")); }

    void write(const QByteArray& log) const { test.writeFile(QStringLiteral("LOG.TXT"), log); }

    // Checks every reach, reading the log alone and sifted.
    void expectTheSameAsReadAlone(const char* what)
    {
        ExpectTheSameAsReadOnOneThread<LeadingFieldsReach::Date>(program, what);
        ExpectTheSameAsReadOnOneThread<LeadingFieldsReach::Time>(program, what);
        ExpectTheSameAsReadOnOneThread<LeadingFieldsReach::WholeLine>(program, what);
    }

    TestProgram test;
    Program& program = test.program;
};

} // namespace

// The pieces' edges cut lines anywhere: within a line, within its CR LF, just
// before and after its end. Every log is long enough to be read in pieces.
TEST_F(LogLineReading, ALogReadInPiecesGivesTheGateAndHandlerWhatItGivesThemOnOneThread)
{
    if (LogLinePieces::PieceWorkers(LogLinePieces::LeastPiecesLog) == 0)
        GTEST_SKIP() << "a machine of one core reads every log on one thread";
    struct Case {
        const char* what;
        QByteArray log;
    };
    std::vector<Case> cases;
    for (const qsizetype edge : {-2, -1, 0, 1, 2}) {
        // Lines up to the first piece's edge, then one ending "\r\n" placed about it.
        int number = 0;
        QByteArray log = LinesUpTo(PieceBytes - 200, number);
        const QByteArray filler(PieceBytes + edge - log.size() - 2 - qsizetype(TestLine(1, 2).size()), 'x');
        log += TestLine(1, 2).replace("First", "First" + filler) + "\r\n";
        log += LinesUpTo(3 * PieceBytes, number);
        cases.push_back({"a CR LF about the edge", log});
    }
    {
        int number = 0;
        cases.push_back({"no end after the last line", LinesUpTo(3 * PieceBytes, number) + TestLine(5, 0)});
    }
    {
        int number = 0;
        QByteArray log = LinesUpTo(3 * PieceBytes, number);
        log.truncate(log.lastIndexOf('\n', 3 * PieceBytes - 1) + 1);
        log += QByteArray(3 * PieceBytes - log.size() - 2, 'y') + "\r\n";
        cases.push_back({"a log of whole pieces", log});
    }
    {
        // A line longer than a piece: the log is read from its start on one thread.
        int number = 0;
        QByteArray log = LinesUpTo(PieceBytes + 1000, number);
        log += TestLine(9, 1).replace("First", QByteArray(PieceBytes + 5000, 'z')) + "\r\n";
        log += LinesUpTo(4 * PieceBytes, number);
        cases.push_back({"a line longer than a piece", log});
    }
    {
        // Overwriting lines only, to the end: the last one is taken at the end of a piece.
        int number = 0;
        QByteArray log = LinesUpTo(PieceBytes, number);
        for (int i = 0; log.size() < 3 * PieceBytes; ++i)
            log += TestLine(i, 7 + i % 3) + "\r\n";
        log += TestLine(1, 0) + "\r\n";
        cases.push_back({"a long stretch of overwriting lines", log});
    }
    {
        int number = 0;
        QByteArray log = LinesUpTo(2 * PieceBytes, number);
        log += "STOP\r\n" + LinesUpTo(2 * PieceBytes, number);
        cases.push_back({"the handler stops", log});
    }
    for (const Case& c : cases) {
        write(c.log);
        expectTheSameAsReadAlone(c.what);
    }
}

TEST_F(LogLineReading, AShortLogIsReadOnOneThread)
{
    EXPECT_EQ(LogLinePieces::PieceWorkers(LogLinePieces::LeastPiecesLog - 1), 0);
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(LogLinePieces::PieceWorkers(LogLinePieces::LeastPiecesLog), 0);
        EXPECT_LE(LogLinePieces::PieceWorkers(LogLinePieces::LeastPiecesLog), int(LogLinePieces::MostWorkers));
    }
    int number = 0;
    write(LinesUpTo(LogLinePieces::LeastPiecesLog - 200, number));
    expectTheSameAsReadAlone("a short log");
}
