/*
 * Feeds reader bytes for one station to the general and proximity handlers and checks what they
 * leave behind: the station's grid cells, its employee index, the wait for its tester and any
 * unused bytes. Bytes collect in the station's buffer between calls, so a reading may arrive in
 * parts. BarCodeFlag has to be set before read(), which picks the handler by it.
 */
#include "stations/StationReadings.h"

#include "mainwindow/BadgeFrames.h"
#include "mainwindow/IdentificationFixture.h"
#include "platform/Clock.h"

namespace {

// Counted from zero: its grid row is 3 and its tester's timer is number 5.
constexpr int Station = 2;

// Station 2's reader and grid row, with its tester's wait timer.
class StationReadingsTest : public IdentificationFixture {
protected:
    StationReadingsTest()
    {
        addEmployee("Berg", "Anna", "100-1001", "1234");
        addEmployee("Lind", "Oskar", "100-1002", "1715004");
        s.SecondsToRetest = 5;
        // The station server is not running here, so the test creates the timer whose enabled
        // state marks the wait for the tester.
        program.stations.ComTimer[2 * Station + 1] = t.clock.createTimer();
    }

    // Appends as a port would, then calls the handler once. Every flag value other than 4 goes to
    // the proximity handler, the Casi and RW400 forms included.
    void read(const QByteArray& bytes)
    {
        program.stations.StationReaderBuffer[Station] += bytes;
        if (s.BarCodeFlag == 4)
            HandleGeneralRS232ReadingMultiple(program, Station);
        else
            HandleProxReadingMultiple(program, Station);
    }

    // Action, Employee ID, Employee Name and Readings of the station's row.
    QStringList row() const
    {
        const auto& grid = program.stations.StationStatusGrid[Station + 1];
        return {grid[3], grid[4], grid[5], grid[6]};
    }
    qint32 stationEmployee() const { return program.stations.StationEmployee[Station]; }
    bool testerAwaited() const { return program.stations.ComTimer[2 * Station + 1]->isEnabled(); }
    const QByteArray& buffer() const { return program.stations.StationReaderBuffer[Station]; }
};

} // namespace

TEST_F(StationReadingsTest, AGeneralReadingFindsTheNameAndAwaitsTheStationsTester)
{
    s.BarCodeFlag = 4;
    // An old text in the Readings cell shows when the handler clears it: not at two characters,
    // but at four.
    program.stations.StationStatusGrid[Station + 1][6] = QStringLiteral("W...");
    read("12");
    EXPECT_EQ(row(), (QStringList{"", "", "", "W..."})) << "fewer than 4 characters: nothing";
    read("34");
    EXPECT_EQ(row(), (QStringList{"Scanning", "1234", "", ""}));
    // The code 3 before the line end is no part of the badge.
    program.stations.StationReaderBuffer[Station].clear();
    // The leading code 2 is dropped. The code 3 stays in the displayed cell, yet the lookup leaves
    // it out and finds 1234.
    read("\x02"
         "1234\x03\r\n");
    EXPECT_EQ(row(), (QStringList{"Found name", "1234\x03", "Berg, Anna", ""}));
    EXPECT_EQ(stationEmployee(), 0);
    EXPECT_EQ(table.CurrentEmployee, 0);
    EXPECT_TRUE(testerAwaited());
    // SecondsToRetest is 5, and the timer counts in milliseconds.
    EXPECT_EQ(program.stations.ComTimer[2 * Station + 1]->interval(), 5000);
    EXPECT_TRUE(buffer().isEmpty());
    EXPECT_TRUE(host.testedRows.empty());
}

TEST_F(StationReadingsTest, AnUnknownGeneralReadingIsEnrolledUnderTheKeyItWasSoughtBy)
{
    s.BarCodeFlag = 4;
    read("4321\r\n");
    EXPECT_EQ(row(), (QStringList{"Badge not found", "4321", "", ""}));
    EXPECT_EQ(t.ui.beeps(), 1);
    EXPECT_EQ(stationEmployee(), -1);
    EXPECT_FALSE(testerAwaited());

    s.UnknownIdFlags = 1;
    saveAndLoad();
    // Queued before the reading because the question comes up while the handler runs.
    t.ui.answerMessageBox(MessageResult::Yes);
    read("\x02"
         "4321\x03\r\n");
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"The badge number 4321 was not found.\r\nAdd it to the list?"});
    // Two employees exist already, so the new one gets index 2.
    EXPECT_EQ(stationEmployee(), 2);
    EXPECT_EQ(row()[2], QStringLiteral("Employee, 4321"));
    // The next scan of the same badge finds the new employee.
    read("\x02"
         "4321\x03\r\n");
    EXPECT_EQ(row()[0], QStringLiteral("Found name"));
    EXPECT_EQ(stationEmployee(), 2);
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(StationReadingsTest, AnHidReadingShowsScanningAndItsNumberIsLookedUp)
{
    s.BarCodeFlag = 2;
    s.UseProxMiddleBits = 24;
    // Hexadecimal 1A2B3C is 1715004, the badge of employee 1. All 24 bits are used.
    read("1A2B3C");
    EXPECT_EQ(row(), (QStringList{"", "", "", ""})) << "an incomplete reading is not shown";
    read("\r\n");
    EXPECT_EQ(row(), (QStringList{"Scanning", "1A2B3C", "", ""})) << "the proximity forms leave Scanning";
    EXPECT_EQ(stationEmployee(), 1);
    EXPECT_TRUE(testerAwaited());
    EXPECT_TRUE(buffer().isEmpty());

    read("1a2b\r\n");
    EXPECT_EQ(row()[0], QStringLiteral("Scanning error - please rescan"));
    EXPECT_EQ(t.ui.beeps(), 1);
    EXPECT_EQ(stationEmployee(), 1) << "the station's employee stays";
    EXPECT_TRUE(testerAwaited()) << "and so does the wait for its tester";
    EXPECT_TRUE(buffer().isEmpty());
}

TEST_F(StationReadingsTest, AnUnknownProximityBadgeIsAddedWithoutQuestions)
{
    s.BarCodeFlag = 2;
    s.UseProxMiddleBits = 8;
    s.UnknownIdFlags = 1;
    saveAndLoad();
    // With 8 bits in use, FF00 yields its high byte, 255, and the low byte plays no part. No
    // answer is queued, since this form only reports the addition.
    read("FF00\r\n");
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{"Badge 255 was not found so a new user Employee, 255 has been added to the user list."});
    EXPECT_EQ(stationEmployee(), 2);
    EXPECT_EQ(table[2].EmployeeBadge, QStringLiteral("255"));
    EXPECT_TRUE(testerAwaited());
}

TEST_F(StationReadingsTest, CasiFramesAndRw400ReadingsAtAStation)
{
    s.BarCodeFlag = 3;
    s.UseProxMiddleBits = 31;
    table.changeRow(0).EmployeeBadge = QStringLiteral("1000002");
    read(CasiFrame(1, 2, 39));
    EXPECT_EQ(row()[0], QStringLiteral("Error Scan Again"));
    EXPECT_EQ(buffer().size(), 39) << "the short frame waits for the next scan";
    // Without this the 39 bytes kept from the short frame would stand in front of the next one.
    program.stations.StationReaderBuffer[Station].clear();
    read(CasiFrame(1, 2));
    // The cell shows another form of the number than the one sought: employee 0 is found under
    // 1000002.
    EXPECT_EQ(row(), (QStringList{"Scanning", "00001000040", "", ""}));
    EXPECT_EQ(stationEmployee(), 0);

    s.BarCodeFlag = 5;
    s.UseProxMiddleBits = 24;
    table.changeRow(0).EmployeeBadge = QString::number(0x102);
    read("????");
    EXPECT_TRUE(buffer().isEmpty());
    EXPECT_EQ(stationEmployee(), 0) << "no card changes nothing";
    // The explicit length is needed because the first byte is zero and would otherwise end the
    // string. The last two bytes give hexadecimal 102, which is badge 258, while the cell keeps
    // the hexadecimal form.
    read(QByteArray("\x00\x02\x01\x02", 4));
    EXPECT_EQ(row()[1], QStringLiteral("102"));
    EXPECT_EQ(stationEmployee(), 0);

    // The badge still matches employee 0, but this leave code turns the reading away, and no wait
    // for the tester remains.
    setLeaveToday(0, u'X');
    read(QByteArray("\x00\x02\x01\x02", 4));
    EXPECT_EQ(row()[0], QStringLiteral("Badge has eXpired"));
    EXPECT_FALSE(testerAwaited());
}

TEST_F(StationReadingsTest, AStationOutsideTheTableIsIgnored)
{
    s.BarCodeFlag = 4;
    // Numbers above and below the table's range must return without a message, whichever handler
    // gets them.
    HandleGeneralRS232ReadingMultiple(program, 17);
    HandleProxReadingMultiple(program, -1);
    HandleCasiReadingMultiple(program, 99);
    EXPECT_TRUE(t.ui.nothingShown());
}
