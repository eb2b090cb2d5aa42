// Sixteen stations at once through the real serial backend, each reader and
// tester a pseudo-terminal (bytes only: a pseudo-terminal has no DTR lines).
// The program's clock is the manual one; only the bytes travel through the
// event loop.
#include "mainwindow/MainWindowState.h"
#include "platform/qt/QtSerialPort.h"
#include "stations/StationServer.h"
#include "stations/StationServerFixture.h"
#include "support/TestProgram.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int Stations = 16;
constexpr int Rounds = 20;

// Owns both descriptors and closes them in its destructor, so an object must not be copied. The
// test builds its vectors at full size and never resizes them.
struct PseudoTerminal {
    int master = -1;
    QByteArray device;

    bool open()
    {
        int slave = -1;
        char name[128] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return false;
        // Raw mode keeps the terminal layer from echoing bytes, holding them back until a line end
        // or translating \r and \n, any of which would alter the traffic.
        termios raw{};
        ::tcgetattr(master, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(master, TCSANOW, &raw);
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        // The slave stays open in the port once the program opens it; this end can go.
        device = name;
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        // Held so that the pair has an open slave end until the program has opened the device by
        // its name.
        keepSlave = slave;
        return true;
    }
    void closeSlave()
    {
        if (keepSlave >= 0)
            ::close(keepSlave);
        // Resetting to -1 makes a second call harmless, and the destructor makes one after the
        // test has already closed this end.
        keepSlave = -1;
    }
    ~PseudoTerminal()
    {
        closeSlave();
        if (master >= 0)
            ::close(master);
    }
    // A partial write counts as a failure. The master does not block, so a full buffer gives false
    // here instead of hanging the test.
    bool write(const QByteArray& bytes) const
    {
        return ::write(master, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    // What the program sent to the device by now.
    QByteArray take() const
    {
        QByteArray bytes;
        char buffer[256];
        ssize_t got = 0;
        // With nothing left to read, the non-blocking master returns -1 at once, which ends the
        // loop. An empty result therefore means no bytes yet.
        while ((got = ::read(master, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, qsizetype(got));
        return bytes;
    }

    int keepSlave = -1;
};

// Runs the event loop until the condition holds; the bound only ends a failure.
bool PumpUntil(const std::function<bool()>& condition)
{
    // Measured in real time, 20 seconds at most, because the program's manual clock stands still
    // while events are pumped. The condition is checked once more at the end, so success in the
    // last pass still counts.
    QElapsedTimer bound;
    bound.start();
    while (!condition() && bound.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Station s fails with a low right foot in some rounds, so a verdict given to the wrong station shows.
bool Fails(int station, int round)
{
    // Station 0 fails in rounds 0, 3, up to 18, which is 7 of 20. Station 1 fails first in round 2
    // and 6 times in all, so neighbouring stations have different patterns.
    return (station + round) % 3 == 0;
}

} // namespace

TEST(StationPortsOnPseudoTerminals, SixteenStationsTwentyTestsEachNoReplyLostJudgedTwiceOrMisplaced)
{
    std::vector<PseudoTerminal> readers(Stations);
    std::vector<PseudoTerminal> testers(Stations);
    QByteArray portMap;
    for (int station = 0; station < Stations; ++station) {
        ASSERT_TRUE(readers[size_t(station)].open());
        ASSERT_TRUE(testers[size_t(station)].open());
        // Station 0 gets ports 10 and 11, station 15 gets 40 and 41: even for the reader, odd for
        // the tester. The settings below must use the same numbers.
        portMap += QByteArray::number(10 + 2 * station) + ' ' + readers[size_t(station)].device + '\n';
        portMap += QByteArray::number(11 + 2 * station) + ' ' + testers[size_t(station)].device + '\n';
    }

    TestProgram t;
    t.writeFile(QStringLiteral("SerialPorts.txt"), portMap);
    QtSerialPortFactory ports(t.directoryPath());
    Program program(
        PlatformServices{t.clock, t.ui, ports, t.system, t.database, t.printer, t.instances, t.processes, t.mail},
        t.directoryPath());
    Settings& s = program.settings;
    s.DefaultWorkGroup = QStringLiteral("7");
    // The limits decide the verdicts: wrist 5.67 and feet 30.12 and 20.45 lie inside them, while a
    // right foot of 0.10 is below 0.5 and comes out as Rlo.
    s.DefaultWristMin = 0.75f;
    s.DefaultWristMax = 10.0f;
    s.DefaultFootMin = 0.5f;
    s.DefaultFootMax = 99.98f;
    s.DefaultWristRequired = -1;
    s.DefaultFootRequired = -1;
    s.LogFilePath = t.path(QStringLiteral("LOG.TXT"));
    s.BarCodeFlag = 4;
    s.NamesDbUsage = 4;
    s.SecondsToRetest = 5;
    s.PortCheckSeconds = 60;
    s.RemoteMeterCount = Stations;
    for (int station = 0; station < Stations; ++station) {
        // The settings arrays and the status grid hold station 0 at index 1, hence the shift by
        // one.
        const size_t n = size_t(station) + 1;
        s.StationReaderPort[n] = QString::number(10 + 2 * station);
        s.StationMeterPort[n] = QString::number(11 + 2 * station);
        s.StationStatus[n] = QStringLiteral("Active");
        EmployeeRecord employee;
        employee.EmployeeLastName = QStringLiteral("Station%1").arg(n, 2, 10, QChar(u'0'));
        employee.EmployeeFirstName = QStringLiteral("Tester");
        employee.EmployeeId = QStringLiteral("1-%1").arg(n);
        // Badges run from 7001 to 7016, matching the 7001 + station that the readers send in each
        // round.
        employee.EmployeeBadge = QString::number(7000 + n);
        InitNewEmployee(employee, s, t.clock.today());
        program.employees.appendRow(employee);
    }

    MainWindowState state;
    RecordingStationScreen screen;
    StationServer server(program, state, [] {});
    server.attachScreen(&screen);
    server.OpenRemoteStations();
    ASSERT_TRUE(t.ui.nothingShown()) << t.ui.takeShownTexts().join(u'|').toStdString();
    for (int station = 0; station < Stations; ++station) {
        // Only after OpenRemoteStations does the program hold the slave ends itself, so the test
        // can let go of its own.
        readers[size_t(station)].closeSlave();
        testers[size_t(station)].closeSlave();
    }

    // A station has two port indexes, and the odd one is its tester: 1 for station 0, 31 for
    // station 15.
    const auto stationState = [&](int station) { return server.portState(2 * station + 1); };
    std::vector<QByteArray> verdicts(Stations);
    // Returns a reference into the grid, so clearing it empties the real cell.
    const auto action = [&](int station) -> QString& {
        return program.stations.StationStatusGrid[size_t(station) + 1][StationTable::ActionColumn];
    };
    for (int round = 0; round < Rounds; ++round) {
        // After a fail a station awaits its retest already: the badge is known read when its row says so.
        for (int station = 0; station < Stations; ++station) {
            // Cleared before the badge is sent, since a text left from an earlier round could
            // satisfy the wait below too early.
            action(station).clear();
            ASSERT_TRUE(readers[size_t(station)].write(QByteArray::number(7001 + station) + "\r\n"));
        }
        ASSERT_TRUE(PumpUntil([&] {
            for (int station = 0; station < Stations; ++station)
                if (action(station) != QStringLiteral("Found name")
                    || stationState(station) != StationPortState::AwaitingTest)
                    return false;
            return true;
        })) << "round "
            << round;
        // The replies in three pieces each, the stations' pieces interleaved.
        for (int piece = 0; piece < 3; ++piece)
            for (int station = 0; station < Stations; ++station) {
                // Pieces of 24 bytes cover bytes 0 to 71 of the reply, and mid shortens the last
                // one if the reply ends sooner.
                const QByteArray reply = StationReply("05.67", "30.12", Fails(station, round) ? "00.10" : "20.45");
                ASSERT_TRUE(testers[size_t(station)].write(reply.mid(piece * 24, 24)));
            }
        ASSERT_TRUE(PumpUntil([&] {
            for (int station = 0; station < Stations; ++station) {
                const StationPortState st = stationState(station);
                // Either pulse state means the reply was judged. The clock does not move until
                // every station is there, so no pulse can end while the others are still being
                // waited for.
                if (st != StationPortState::PassPulseStart && st != StationPortState::FailPulseStart)
                    return false;
            }
            return true;
        })) << "round "
            << round;
        // Collected over all rounds without clearing, so an extra or missing byte in any round
        // shows in the final comparison.
        for (int station = 0; station < Stations; ++station)
            verdicts[size_t(station)] += testers[size_t(station)].take();
        // The pulses end on the program's clock.
        t.clock.advance(1000);
    }

    for (int station = 0; station < Stations; ++station) {
        // One byte per test, E0 for a fail and FF for a pass. Station 0 must have received E0 FF
        // FF E0 and so on, exactly 20 bytes: a lost or doubled verdict changes the length, a
        // misplaced one the pattern.
        QByteArray expected;
        for (int round = 0; round < Rounds; ++round)
            expected += Fails(station, round) ? '\xE0' : '\xFF';
        EXPECT_EQ(verdicts[size_t(station)].toHex(), expected.toHex()) << "station " << station + 1;
    }
    QList<QByteArray> lines = t.readFile(QStringLiteral("LOG.TXT")).split('\n');
    // Splitting leaves an empty piece after the last line end, which would spoil the count of 320.
    lines.removeAll(QByteArray());
    ASSERT_EQ(lines.size(), Stations * Rounds);
    for (int station = 0; station < Stations; ++station) {
        const QByteArray name = QStringLiteral("Station%1, Tester").arg(station + 1, 2, 10, QChar(u'0')).toLatin1();
        int passes = 0;
        int fails = 0;
        for (const QByteArray& line : lines)
            if (line.startsWith(name)) {
                // Name, codes and readings must agree within one line, so a result logged under
                // another station's employee lowers one count and raises another.
                passes += line.contains("Wok, Lok, Rok, 05.67, 30.12, 20.45") ? 1 : 0;
                fails += line.contains("Wok, Lok, Rlo, 05.67, 30.12, 00.10") ? 1 : 0;
            }
        int expectedFails = 0;
        for (int round = 0; round < Rounds; ++round)
            expectedFails += Fails(station, round) ? 1 : 0;
        EXPECT_EQ(fails, expectedFails) << "station " << station + 1;
        EXPECT_EQ(passes, Rounds - expectedFails) << "station " << station + 1;
    }
    EXPECT_TRUE(t.ui.nothingShown()) << t.ui.takeShownTexts().join(u'|').toStdString();
}
