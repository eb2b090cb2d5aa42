// The tester's protocol through the real serial backend, on a pseudo-terminal
// that stands in for the tester (bytes only: a pseudo-terminal has no DTR).
#include "platform/qt/QtSerialPort.h"
#include "teststation/ReadingJudge.h"
#include "teststation/TestStation.h"
#include "teststation/TesterProtocol.h"
#include "teststation/TesterReception.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Everything the port has sent to the tester's side by now.
QByteArray ReadTesterSide(int master)
{
    QByteArray bytes;
    pollfd ready{master, POLLIN, 0};
    // The port flushes each write, so what it sent is there already; the timeout only bounds a failure.
    while (::poll(&ready, 1, bytes.isEmpty() ? 5000 : 0) == 1) {
        char buffer[256];
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0)
            break;
        bytes.append(buffer, qsizetype(got));
    }
    return bytes;
}

TEST(TesterPortOnAPseudoTerminal, ReplyIsJudgedAndTheVerdictGoesBack)
{
    int master = -1;
    int slave = -1;
    char name[128] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    termios raw{};
    ::tcgetattr(master, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(master, TCSANOW, &raw);

    TestStation t;
    t.addEmployee();
    t.writeFile(QStringLiteral("SerialPorts.txt"), QByteArray("1 ") + name + "\n");
    QtSerialPortFactory ports(t.directoryPath());
    std::unique_ptr<SerialPort> port = ports.createPort();
    OpenTesterPort(t.program, *port);
    ::close(slave);
    ASSERT_TRUE(port->isOpen()) << port->errorText().toStdString() << " " << name;
    EXPECT_TRUE(t.ui.nothingShown());

    std::unique_ptr<Timer> collect = t.clock.createTimer();
    std::unique_ptr<Timer> leave = t.clock.createTimer();
    std::unique_ptr<Timer> keepAlive = t.clock.createTimer();
    std::optional<TestOutcome> outcome;
    TesterReception reception(t.program, *port);
    reception.attachTestWindow({*collect, *leave, *keepAlive, nullptr, [&] { outcome = JudgeMeterReading(t.program); }});
    t.program.test.AcceptTesterInput = 1;
    reception.clearReply();

    SendTesterKeepAlive(*port);
    EXPECT_EQ(ReadTesterSide(master), TesterKeepAliveText.toLatin1());

    const QByteArray reply = ReplyLine("05.67", "OK", "30.12", "OK", "00.10").toLatin1();
    ASSERT_EQ(::write(master, reply.constData(), size_t(reply.size())), reply.size());
    // The port's receive event comes from the event loop; the program's clock stands still.
    QElapsedTimer bound;
    bound.start();
    while (!outcome && bound.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->commFailed);
    EXPECT_EQ(outcome->rightFootStatus, QStringLiteral("Rlo"));

    SendResultToTester(t.program, *port,
                       ResultPulseCode(outcome->wristStatus, outcome->leftFootStatus, outcome->rightFootStatus));
    EXPECT_EQ(ReadTesterSide(master), QByteArray("\xE0"));
    reception.detachTestWindow();
    port->close();
    ::close(master);
}

} // namespace
