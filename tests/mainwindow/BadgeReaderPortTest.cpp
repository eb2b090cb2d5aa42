/*
 * Drives a BadgeReaderPort over a fake serial port and a test clock, from opening the port to a
 * reading that overflows the buffer. Each test first sets the reader type in BarCodeFlag and the
 * port number, because OpenProxComPort takes the line settings and the port from them. Results are
 * read back from the fake port, from ProxBuffer and from the windows the scripted user interface
 * recorded.
 */
#include "mainwindow/BadgeReaderPort.h"

#include "mainwindow/RecordingIdentificationHost.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

TEST(OpenProxComPort, OpensTheReaderPortWithTheLineSettingsOfItsType)
{
    struct Case {
        qint16 barCodeFlag;
        const char* settings;
        bool discardsNull;
    };
    // Type 5 alone keeps NUL bytes: its frames are binary, and a dropped zero byte would change
    // the decoded number.
    for (const Case& c : {Case{2, "9600,n,8,1", true}, Case{3, "19200,n,8,1", true}, Case{4, "9600,n,8,1", true},
                          Case{5, "57600,n,8,1", false}}) {
        TestProgram t;
        t.program.settings.BarCodeFlag = c.barCodeFlag;
        t.program.settings.ProximityComport = 3;
        auto port = t.serialPorts.createPort();
        // The fake behind the port just created is the last in the list, so it must be fetched
        // before another port is created.
        auto* fake = t.serialPorts.ports().back();
        auto timer = t.clock.createTimer();
        RecordingIdentificationHost host(t.program);
        BadgeReaderPort reader(t.program, *port, *timer);
        reader.attachHost(&host);
        reader.ProxBuffer = "12";
        fake->receive("stale");
        reader.OpenProxComPort();
        ASSERT_TRUE(port->isOpen()) << c.barCodeFlag;
        EXPECT_EQ(port->portNumber(), 3);
        EXPECT_EQ(fake->lineSettings(), QString::fromLatin1(c.settings));
        EXPECT_EQ(fake->discardsNull(), c.discardsNull);
        EXPECT_EQ(port->inputCount(), 0) << "what the port held is dropped";
        EXPECT_TRUE(reader.ProxBuffer.isEmpty());
    }
}

TEST(OpenProxComPort, ReopensAnOpenPortAndStopsSilentlyWhenItCannotOpen)
{
    TestProgram t;
    t.program.settings.BarCodeFlag = 2;
    t.program.settings.ProximityComport = 2;
    auto port = t.serialPorts.createPort();
    auto* fake = t.serialPorts.ports().back();
    auto timer = t.clock.createTimer();
    RecordingIdentificationHost host(t.program);
    BadgeReaderPort reader(t.program, *port, *timer);
    reader.attachHost(&host);
    reader.OpenProxComPort();
    // The new number takes effect only through the second opening, which has to close port 2
    // first.
    t.program.settings.ProximityComport = 4;
    reader.OpenProxComPort();
    EXPECT_TRUE(port->isOpen());
    EXPECT_EQ(port->portNumber(), 4);

    fake->failOn(FakeSerialPort::Call::Open);
    reader.ProxBuffer = "12";
    reader.OpenProxComPort();
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(reader.ProxBuffer, "12") << "a failed opening ends before the buffer is emptied";
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST(BadgeReaderPort, AReadingThatNeverEndsIsAClearedCommunicationsError)
{
    for (const qint16 barCodeFlag : {2, 3, 4, 5}) {
        TestProgram t;
        t.program.settings.BarCodeFlag = barCodeFlag;
        t.program.settings.ProximityComport = 1;
        auto port = t.serialPorts.createPort();
        auto* fake = t.serialPorts.ports().back();
        auto timer = t.clock.createTimer();
        RecordingIdentificationHost host(t.program);
        BadgeReaderPort reader(t.program, *port, *timer);
        reader.attachHost(&host);
        reader.OpenProxComPort();
        // Hex digits that no reader type takes as a whole frame, and no line end.
        for (int burst = 0; burst < 12; ++burst)
            fake->receive(QByteArray(50, '7'));
        // The 12 bursts make 600 characters, past the limit of 512. The second that passes here
        // lets the reader types that gather bytes on a timer reach their tick.
        t.clock.advance(1000);
        const QString overlong = QStringLiteral(
            "The badge reader sent more than 512 characters without ending its reading.  Please scan again");
        // Other notices may appear as well, so only the overflow notice is counted, and it must
        // come exactly once.
        int alarms = 0;
        for (const auto& shown : t.ui.takeShown())
            alarms += shown.caption == QStringLiteral("Communications error") && shown.text == overlong;
        EXPECT_EQ(alarms, 1) << barCodeFlag;
        EXPECT_LE(reader.ProxBuffer.size(), 512) << barCodeFlag;
    }
}
