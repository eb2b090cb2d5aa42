#include "mainwindow/BadgeReaderPort.h"

#include "support/TestProgram.h"

#include <gtest/gtest.h>

TEST(OpenProxComPort, OpensTheReaderPortWithTheLineSettingsOfItsType)
{
    struct Case {
        qint16 barCodeFlag;
        const char* settings;
        bool discardsNull;
    };
    for (const Case& c : {Case{2, "9600,n,8,1", true}, Case{3, "19200,n,8,1", true}, Case{4, "9600,n,8,1", true},
                          Case{5, "57600,n,8,1", false}}) {
        TestProgram t;
        t.program.settings.BarCodeFlag = c.barCodeFlag;
        t.program.settings.ProximityComport = 3;
        auto port = t.serialPorts.createPort();
        auto* fake = t.serialPorts.ports().back();
        fake->receive("stale");
        OpenProxComPort(t.program.settings, *port);
        ASSERT_TRUE(port->isOpen()) << c.barCodeFlag;
        EXPECT_EQ(port->portNumber(), 3);
        EXPECT_EQ(fake->lineSettings(), QString::fromLatin1(c.settings));
        EXPECT_EQ(fake->discardsNull(), c.discardsNull);
        EXPECT_EQ(port->inputCount(), 0) << "what the port held is dropped";
    }
}

TEST(OpenProxComPort, ReopensAnOpenPortAndStopsSilentlyWhenItCannotOpen)
{
    TestProgram t;
    t.program.settings.BarCodeFlag = 2;
    t.program.settings.ProximityComport = 2;
    auto port = t.serialPorts.createPort();
    auto* fake = t.serialPorts.ports().back();
    OpenProxComPort(t.program.settings, *port);
    t.program.settings.ProximityComport = 4;
    OpenProxComPort(t.program.settings, *port);
    EXPECT_TRUE(port->isOpen());
    EXPECT_EQ(port->portNumber(), 4);

    fake->failOn(FakeSerialPort::Call::Open);
    OpenProxComPort(t.program.settings, *port);
    EXPECT_FALSE(port->isOpen());
    EXPECT_TRUE(t.ui.nothingShown());
}
