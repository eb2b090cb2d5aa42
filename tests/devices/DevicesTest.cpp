#include "devices/Devices.h"

#include "platform/SerialPort.h"
#include "settings/SettingsFile.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

// The local badge reader and tester ports when the program becomes a station
// server: each is closed when numbered 1 to 255 and left as it is above that.
TEST(Devices, BecomingAStationServerClosesTheLocalPortsNumberedOneTo255)
{
    struct Case {
        qint16 port;
        bool leftOpen;
    };
    for (const Case c : {Case{1, false}, Case{255, false}, Case{256, true}}) {
        SCOPED_TRACE(c.port);
        TestProgram t;
        t.writeSettings([&c](Settings& s) {
            s.BarCodeFlag = 4;
            s.ProximityComport = c.port;
            s.ComboComport = c.port;
            s.RemoteMeterCount = 2;
        });
        ReadSettingsFile(t.program);
        Devices devices(t.program);
        devices.badgeReader().OpenProxComPort();
        devices.localTester().OpenForTest();
        ASSERT_TRUE(devices.badgeReaderPort().isOpen());
        ASSERT_TRUE(devices.testerPort().isOpen());
        ASSERT_EQ(devices.badgeReaderPort().portNumber(), c.port);

        devices.stationServer().OpenRemoteStations();
        EXPECT_EQ(devices.badgeReaderPort().isOpen(), c.leftOpen);
        EXPECT_EQ(devices.testerPort().isOpen(), c.leftOpen);
        t.ui.takeShownTexts();
    }
}

} // namespace
