/*
 * Sends bytes through a fake serial port and follows them to an identified employee or a notice.
 * The fixture joins the port, a timer and a BadgeReaderPort to a recording host, and useReader
 * picks the reader type before any bytes arrive. Types 2 and 4 decode at the line end, while types
 * 3 and 5 gather bytes until a timer tick, so their tests must advance the clock. Success shows as
 * a row number in host.testedRows, failure as a window in the scripted user interface. ProxBuffer
 * holds what has not been consumed yet, which can carry over into the next reading.
 */
#include "mainwindow/BadgeReadings.h"

#include "BadgeFrames.h"
#include "IdentificationFixture.h"
#include "mainwindow/BadgeReaderPort.h"
#include "platform/Clock.h"
#include "teststation/TestOutcomeScope.h"

#include <random>

namespace {

using Shown = ScriptedUserInterface::Shown;

// The test point's reader port on a fake port, over three employees.
class BadgeReadingsTest : public IdentificationFixture {
protected:
    // The employees land in rows 0, 1 and 2, the numbers that testedRows is compared with. 1715004
    // is hex 1A2B3C, and 0001000002 is the number of the frame CasiFrame(1, 2).
    BadgeReadingsTest()
    {
        addEmployee("Berg", "Anna", "100-1001", "5001");
        addEmployee("Lind", "Oskar", "100-1002", "1715004");
        addEmployee("Moreau", "Claire", "200-2001", "0001000002");
        s.ProximityComport = 3;
        reader.attachHost(&host);
    }

    // The default of 24 bits covers all six hex digits of 1A2B3C. For type 3, 31 bits or more
    // switch from hex text to decoding the whole frame. A failed ASSERT here leaves only this
    // helper, so the calling test would still run on.
    void useReader(qint16 readerType, qint16 useBits = 24)
    {
        s.BarCodeFlag = readerType;
        s.UseProxMiddleBits = useBits;
        reader.OpenProxComPort();
        ASSERT_TRUE(port->isOpen());
    }

    // The order of these members matters: fake takes the newest port, and reader keeps working
    // with the port and timer, so it is built last and destroyed first.
    std::unique_ptr<SerialPort> port = t.serialPorts.createPort();
    FakeSerialPort& fake = *t.serialPorts.ports().back();
    std::unique_ptr<Timer> timer1 = t.clock.createTimer();
    BadgeReaderPort reader{program, *port, *timer1};
};

} // namespace

TEST_F(BadgeReadingsTest, AGeneralReadingIdentifiesByItsCutBadgeAndStartsTheTest)
{
    useReader(4);
    // The last four characters of 005001 are 5001, the badge in row 0.
    s.BarcodeUseLastChars = 4;
    fake.receive("00");
    fake.receive("5001");
    EXPECT_EQ(host.entry, QStringLiteral("005001")) << "the reading so far is shown";
    fake.receive("\r\n");
    EXPECT_EQ(host.testedRows, std::vector<qint32>{0});
    EXPECT_TRUE(host.entry.isEmpty());
    EXPECT_TRUE(reader.ProxBuffer.isEmpty());
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(BadgeReadingsTest, GeneralReadingsThatIdentifyNobodyAreReported)
{
    useReader(4);
    fake.receive("9999\r\n");
    std::vector<Shown> shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("ID not found"));
    EXPECT_EQ(shown[0].text, s.DefaultIdNotFoundMessage);
    EXPECT_EQ(shown[0].ticks, 16);
    EXPECT_TRUE(shown[0].beepWhileCounting);

    // The dash stands between legal characters, so stripping the ends does not remove it and the
    // reading is refused.
    fake.receive("AB-12\n");
    shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Illegal char -(ascii 45) found in the badge reading.  Please scan again."));
    EXPECT_EQ(shown[0].ticks, 8);
    EXPECT_EQ(host.entry, QStringLiteral("AB-12"));
    EXPECT_TRUE(reader.ProxBuffer.isEmpty());

    // Punctuation and one character: no badge, nothing shown, nobody identified.
    fake.receive("\r\n*5\r\n");
    EXPECT_TRUE(t.ui.nothingShown());
    EXPECT_TRUE(host.entry.isEmpty());

    // The badge is found this time, but the leave status blocks the employee, so no test starts.
    // The carriage return alone already ends the reading.
    setLeaveToday(0, u'X');
    fake.receive("5001\r");
    shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              QStringLiteral("Sorry, your ID has expired, please see system administrator (leave status = X)."));
    EXPECT_EQ(shown[0].ticks, 8);
    EXPECT_TRUE(host.testedRows.empty());
}

TEST_F(BadgeReadingsTest, AnUnknownGeneralReadingIsEnrolledWithItsCutKey)
{
    useReader(4);
    s.UnknownIdFlags = 1;
    s.BarcodeUseLastChars = 4;
    saveAndLoad();
    // The answer has to be queued first, because the question is asked while receive() is still
    // running.
    t.ui.answerMessageBox(MessageResult::Yes);
    fake.receive("0077123\r\n");
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"The badge number 7123 was not found.\r\nAdd it to the list?"});
    // Rows 0 to 2 are taken, so the new employee gets row 3, and the test starts at once with the
    // cut key 7123 as the badge.
    ASSERT_EQ(host.testedRows, std::vector<qint32>{3});
    EXPECT_EQ(table[3].EmployeeBadge, QStringLiteral("7123"));
}

TEST_F(BadgeReadingsTest, ABadgeReadDuringATestEndsThatTestFirst)
{
    useReader(4);
    // This makes a test count as running, so the reading must unload its window before the next
    // test starts.
    program.test.AcceptTesterInput = 1;
    fake.receive("5001\r\n");
    EXPECT_EQ(host.testWindowsUnloaded, 1);
    EXPECT_EQ(host.testedRows, std::vector<qint32>{0});

    // While the outcome steps of the test run, the reading waits for their end.
    program.test.AcceptTesterInput = 1;
    {
        // The reading arrives complete inside the scope but is held back. It is handled when the
        // scope ends, with no further bytes and no clock step.
        const TestOutcomeScope outcome(program.test);
        fake.receive("1715004\r\n");
        EXPECT_EQ(host.testWindowsUnloaded, 1);
    }
    EXPECT_EQ(host.testWindowsUnloaded, 2);
    EXPECT_EQ(host.testedRows, (std::vector<qint32>{0, 1}));
}

TEST_F(BadgeReadingsTest, AnHidReadingIsDecodedAtItsLineEndAndItsNumberLookedUp)
{
    useReader(2);
    fake.receive("1A2");
    EXPECT_EQ(host.entry, QString()) << "fewer than 4 characters wait unseen";
    fake.receive("B3C");
    EXPECT_EQ(host.entry, QStringLiteral("1A2B3C"));
    // The line end completes 1A2B3C, whose 24 bits give 1715004, the badge in row 1.
    fake.receive("\r\n");
    EXPECT_EQ(host.testedRows, std::vector<qint32>{1});
    EXPECT_TRUE(host.shownInEntry.contains(QStringLiteral("1A2B3C")));
    EXPECT_TRUE(reader.ProxBuffer.isEmpty());

    // Skipping the 4 bits of the digit 1 and using the next 8 leaves hex A2, which is 162.
    s.SkipProxBits = 4;
    s.UseProxMiddleBits = 8;
    fake.receive("1A2B3C\r\n");
    const std::vector<Shown> shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u) << "162 is nobody's badge";
    EXPECT_EQ(shown[0].text, QStringLiteral("Sorry, your badge was not found"));
    EXPECT_EQ(shown[0].caption, QString()) << "the window's own caption";
    EXPECT_EQ(shown[0].ticks, 16);
}

TEST_F(BadgeReadingsTest, AnUnreadableHidTextIsACommunicationsError)
{
    useReader(2);
    // The lower-case a is no valid digit. With card numbers hidden the notice must not reveal the
    // received text, so it is short and stays 8 ticks instead of 16.
    for (const qint16 hide : {qint16(0), qint16(-1)}) {
        s.HideCardNumbers = hide;
        fake.receive("1a2b\r\n");
        const std::vector<Shown> shown = t.ui.takeShown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, QStringLiteral("Communications error"));
        EXPECT_EQ(shown[0].ticks, hide ? 8 : 16);
        EXPECT_EQ(shown[0].text.startsWith(QStringLiteral("Please scan your badge again.\n\rThe received")), !hide);
        EXPECT_TRUE(host.entry.isEmpty());
        EXPECT_TRUE(reader.ProxBuffer.isEmpty());
    }
    EXPECT_TRUE(host.testedRows.empty());
}

TEST_F(BadgeReadingsTest, ACasiFrameIsDecodedOnce200msAfterItsFirstBytes)
{
    useReader(3, 31);
    // The 44 bytes are one ignored byte, 38 bit bytes and 5 bytes of filler, sent here in pieces
    // of 10, 20 and 14.
    const QByteArray frame = CasiFrame(1, 2);
    fake.receive(frame.left(10));
    t.clock.advance(80);
    fake.receive(frame.mid(10, 20));
    t.clock.advance(80);
    fake.receive(frame.mid(30));
    // The clock now stands at 80 + 80 + 39 = 199 ms after the first bytes, one short of the tick.
    t.clock.advance(39);
    EXPECT_TRUE(host.testedRows.empty()) << "the later events do not extend the gather";
    t.clock.advance(1);
    EXPECT_EQ(host.testedRows, std::vector<qint32>{2}) << "1000002 is the badge 0001000002";
    EXPECT_FALSE(timer1->isEnabled());
    // Each four bit bytes make one hex digit, so 44 bytes give 11 digits.
    EXPECT_TRUE(host.shownInEntry.contains(QStringLiteral("00001000040"))) << "the frame as hex digits";
}

TEST_F(BadgeReadingsTest, AShortCasiFrameWaitsForTheNextScan)
{
    useReader(3, 31);
    // A frame needs 40 bytes to be decoded, so 39 is the longest one that is still short.
    fake.receive(CasiFrame(1, 2, 39));
    t.clock.advance(200);
    std::vector<Shown> shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Please scan again"));
    EXPECT_EQ(shown[0].text, QStringLiteral("Did not receive all 44 characters, please scan again"));
    EXPECT_EQ(reader.ProxBuffer.size(), 39);
    // The next scan is read together with the short frame, whose bytes 2 to 39 count.
    fake.receive(CasiFrame(7, 7));
    // The buffer holds 39 + 44 = 83 bytes. Its leading bits still spell 1 and 2, so row 2 is found
    // and not 7000007.
    t.clock.advance(200);
    EXPECT_EQ(host.testedRows, std::vector<qint32>{2});
    EXPECT_TRUE(reader.ProxBuffer.isEmpty());

    // With the buffer empty again the same frame is read by itself, and its number 7000007 belongs
    // to nobody.
    fake.receive(CasiFrame(7, 7));
    t.clock.advance(200);
    shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Sorry, your badge was not found"));
    EXPECT_EQ(shown[0].ticks, 20);
}

TEST_F(BadgeReadingsTest, AnRw400BurstIsReadAtTheTickFromAReopenedPort)
{
    useReader(5);
    table.changeRow(0).EmployeeBadge = QString::number(0x10203);
    // Opening the port in useReader is on the timeline too, and must be cleared for the count of
    // two steps below to hold.
    fake.clearTimeline();
    fake.receive(QByteArray("\x81\x02", 2));
    EXPECT_TRUE(reader.ProxBuffer.isEmpty()) << "the events read nothing";
    t.clock.advance(50);
    // These bytes come halfway to the tick. They must be part of the reading, yet must not delay
    // it: the decoding is due 100 ms after the first bytes.
    fake.receive(QByteArray("\x03\x04\x05", 3));
    t.clock.advance(50);
    EXPECT_EQ(host.testedRows, std::vector<qint32>{0});
    ASSERT_EQ(fake.timeline().size(), 2u);
    EXPECT_EQ(fake.timeline()[0].step, FakeSerialPort::Step::Close);
    EXPECT_EQ(fake.timeline()[1].step, FakeSerialPort::Step::Open);
    EXPECT_TRUE(fake.discardsNull() == false);

    // Four question marks are the reader's answer when no card is present, so they are dropped
    // without a notice.
    fake.receive("????");
    t.clock.advance(100);
    EXPECT_TRUE(reader.ProxBuffer.isEmpty());
    EXPECT_EQ(host.testedRows.size(), 1u);
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(BadgeReadingsTest, AFrameSplitAtAnyPointIsDecodedOnceAndAlike)
{
    struct Reader {
        qint16 type;
        qint16 useBits;
        QByteArray frame;
        qint32 row;
    };
    const Reader readers[] = {
        {4, 24, "5001\r\n", 0},
        {2, 24, "1A2B3C\r\n", 1},
        {3, 31, CasiFrame(1, 2), 2},
    };
    for (const Reader& r : readers) {
        useReader(r.type, r.useBits);
        // Both parts are never empty, as the split runs from 1 to one less than the length.
        for (qsizetype split = 1; split < r.frame.size(); ++split) {
            host.testedRows.clear();
            fake.receive(r.frame.left(split));
            t.clock.advance(10);
            fake.receive(r.frame.mid(split));
            // This is longer than the 200 ms gather of type 3, so each frame is finished before
            // the next split begins.
            t.clock.advance(300);
            // A line feed that comes after the reading's carriage return waits in
            // the buffer and does not spoil the next reading.
            EXPECT_EQ(host.testedRows, std::vector<qint32>{r.row}) << "type " << r.type << " split " << split;
        }
        EXPECT_TRUE(t.ui.nothingShown());
    }
}

TEST_F(BadgeReadingsTest, GarbageOnTheReaderPortNeverCrashesAndNeverIdentifies)
{
    // Badges that no random reading gives.
    table.changeRow(0).EmployeeBadge = QStringLiteral("X1");
    table.changeRow(1).EmployeeBadge = QStringLiteral("X2");
    table.changeRow(2).EmployeeBadge = QStringLiteral("X3");
    // The fixed seed repeats the same bytes in each run, so a failure can be reproduced.
    std::mt19937 random(11);
    for (const qint16 type : {2, 3, 4, 5}) {
        for (const qint16 useBits : {24, 31}) {
            useReader(type, useBits);
            for (int burst = 0; burst < 200; ++burst) {
                // Every tenth burst may have up to 1999 bytes, enough to pass the 512 character
                // limit; the others stay below 60.
                QByteArray bytes(qsizetype(random() % (burst % 10 == 0 ? 2000 : 60)), '\0');
                for (char& byte : bytes)
                    byte = char(random());
                fake.receive(bytes);
                t.clock.advance(random() % 300);
            }
            // Gathers still pending must end here, before the next reader type is opened and the
            // notices are collected.
            t.clock.advance(1000);
            // Only the readers' own notices of a bad reading, never an identification.
            for (const QString& text : t.ui.takeShownTexts())
                EXPECT_TRUE(text.startsWith(QStringLiteral("Sorry, your badge was not found"))
                            || text.startsWith(QStringLiteral("Illegal char "))
                            || text.startsWith(QStringLiteral("Please scan your badge again."))
                            || text.startsWith(QStringLiteral("Did not receive all "))
                            || text.startsWith(QStringLiteral("The badge reader sent more than 512 characters")))
                    << text.toStdString();
        }
    }
    EXPECT_TRUE(host.testedRows.empty());
    // Garbage must not enrol anybody either.
    EXPECT_EQ(table.EmployeeCount, 3);
}
