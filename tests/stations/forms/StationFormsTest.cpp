/*
 * Tests the station grids of the main window and the station setup window as they appear on
 * screen. StartedServer brings up a main window with two configured stations on fake serial ports;
 * a test feeds bytes to a port and then reads the grids, which follow from those bytes. In each
 * station's cycle the badge number arrives at the reader port first and the tester's reply at the
 * meter port after it. The setup window is either built directly or opened through its menu
 * command, and typing is simulated with key events sent to its grid.
 */
#include "stations/forms/StationForm.h"
#include "stations/forms/StationGrids.h"

#include "mainwindow/forms/StartedNameForm.h"
#include "reports/ReportWindows.h"
#include "stations/StationServerFixture.h"
#include "support/CaptionFit.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Keeps the content of each viewer that would have been shown, so the help text can be checked
// without a window. A request for the name picker fails the test, and a request for print copies
// gets no choice.
class RecordingReportWindows final : public ReportWindows {
public:
    void showViewer(const ViewerContent& content) override { viewers.push_back(content); }
    void GetIndividualName(const PickerPreparation&) override { ADD_FAILURE() << "no picker here"; }
    std::optional<PrintChoice> askPrintCopies(PrintOrientation) override { return std::nullopt; }

    std::vector<ViewerContent> viewers;
};

// Sends key presses straight to the widget, so it needs no focus, and each one has been handled
// when sendEvent returns. Ordinary characters travel in the event's text with an unknown key code;
// Backspace gets its real code as well.
void TypeInto(QWidget& widget, const QString& text)
{
    for (const QChar c : text) {
        const int key = c == QChar(8) ? Qt::Key_Backspace : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&widget, &press);
    }
}

// A station server started through its main window: two stations with general
// RS232 readers, station s's reader on port 10 + 2s and its tester on 11 + 2s.
struct StartedServer {
    // The settings are filled in before the window starts, as the ports are opened from them. The
    // sums give reader port 10 and tester port 11 for station 1, and 12 and 13 for station 2.
    StartedServer()
        : started([](Settings& s) {
              s.RemoteMeterCount = 2;
              s.BarCodeFlag = 4;
              s.SecondsToRetest = 5;
              for (size_t n = 1; n <= 2; ++n) {
                  s.StationName[n] = QStringLiteral("Line%1").arg(n);
                  s.StationReaderPort[n] = QString::number(8 + 2 * n);
                  s.StationMeterPort[n] = QString::number(9 + 2 * n);
                  s.StationStatus[n] = QStringLiteral("Active");
              }
          })
    {}
    // Use it only for a port that has been opened: openedPort returns null for others, as the
    // setup test below checks for port 14.
    FakeSerialPort& port(int number) { return *started.t.serialPorts.openedPort(number); }

    // The two references below point into this member, so it must stay declared before them:
    // members are initialized in the order of their declaration.
    StartedWindow started;
    TestProgram& t = started.t;
    NameForm& window = started.window;
};

} // namespace

TEST(StationGridsOnScreen, TwoStationsTestingShowInBothGrids)
{
    StartedServer server;
    NameForm& window = server.window;
    ASSERT_FALSE(window.StationStatusGrid->isHidden());
    // Both badges are read before either tester replies, so the two stations are in mid-test
    // together and a mix-up between them would show in the rows.
    server.port(10).receive("5001\r\n");
    server.port(12).receive("5002\r\n");
    EXPECT_EQ(window.StationStatusGrid->cellText(1, 5), QStringLiteral("Berg, Anna"));
    EXPECT_EQ(window.StationStatusGrid->cellText(2, 3), QStringLiteral("Found name"));
    server.port(11).receive(PassingReply);
    // The last of the three readings, 00.10, is the one the log names as the cause of the failure,
    // in the Rlo text checked below.
    server.port(13).receive(StationReply("05.67", "30.12", "00.10"));
    EXPECT_EQ(window.StationStatusGrid->cellText(1, 3), QStringLiteral("Pass"));
    EXPECT_EQ(window.StationStatusGrid->cellText(2, 3), QStringLiteral("Fail"));
    EXPECT_EQ(window.StationStatusGrid->cellText(2, 6), QString::fromLatin1(StationReply("05.67", "30.12", "00.10")));
    // The heading is included: one heading row and a line for each of the two tests.
    ASSERT_EQ(window.LogGrid->gridRowCount(), 3);
    EXPECT_EQ(window.LogGrid->cellText(1, 3), QStringLiteral("Berg, Anna"));
    EXPECT_EQ(window.LogGrid->cellText(1, 5), QStringLiteral("Pass"));
    EXPECT_EQ(window.LogGrid->cellText(2, 2), QStringLiteral(" 2"));
    EXPECT_EQ(window.LogGrid->cellText(2, 5), QStringLiteral("FAIL ***"));
    EXPECT_EQ(window.LogGrid->cellText(2, 8), QStringLiteral("Rlo 00.10 Megohms"));
    // The log grid's row limit follows its height on the screen.
    EXPECT_GE(server.started.devices.stationServer().logGrid().LogGridMaxRows, 5);
    // The column widths are the design's fractions of the grid's width, the narrow
    // columns widened to their texts: together as wide as the grid.
    int columns = 0;
    for (int column = 0; column < 7; ++column)
        columns += window.StationStatusGrid->columnWidth(column);
    EXPECT_NEAR(columns, window.StationStatusGrid->width(), 7);
}

// The main window on a 1024 x 768 screen (and a larger one), as a server of two
// stations, one of whose ports would not open, after a test at each.
TEST(StationGridsOnScreen, OnASmallScreenTheStatusGridFitsItsRowsAndNoStationTextIsCut)
{
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 1024)}) {
        // Names the screen size in any failure inside the loop, since both passes run the same
        // checks.
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()).toStdString());
        StartedServer server;
        NameForm& window = server.window;
        // The name is changed after the server has started, so it depends on the
        // OpenRemoteStations call below to reach the grid.
        server.t.program.settings.StationName[1] = QStringLiteral("NorthLight");
        // Takes the window out of a maximized state first, so that the size set next is the one it
        // keeps.
        window.showNormal();
        window.setGeometry(QRect(QPoint(0, 0), screen));
        server.started.devices.stationServer().OpenRemoteStations();
        // Writes the error text directly into the status data. The fake port is in fact open, so
        // station 1 can still complete its test while the long text is there to be measured.
        server.t.program.stations.StationStatusGrid[1][2] = QStringLiteral("**ERROR**");
        server.port(10).receive("5001\r\n");
        server.port(11).receive(PassingReply);
        server.port(12).receive("5002\r\n");
        server.port(13).receive(StationReply("05.67", "30.12", "00.10"));
        EXPECT_EQ(window.StationStatusGrid->cellText(1, 1), QStringLiteral("NorthLight"));
        EXPECT_EQ(window.LogGrid->cellText(2, 5), QStringLiteral("FAIL ***"));

        // Its heading and two station rows and 80 twips, far less than 1.9 / 3 of the
        // window's height (about 486 pixels of 768): the log grid takes the rest.
        const int rows = 3 * window.StationStatusGrid->rowHeight(0) * 15;
        // The exact height checked next holds only while the rows need less than the limit, so the
        // test stops here if that isn't the case.
        ASSERT_LT(rows, qRound(window.frameGeometry().height() * 15 * 1.9 / 3));
        EXPECT_EQ(window.StationStatusGrid->height(), qRound((80 + rows) / 15.0));
        // Comparing with an empty list makes a failure print each text that doesn't fit, with its
        // sizes.
        EXPECT_EQ(CutGridTexts(window), QStringList{});
        EXPECT_EQ(CutCaptions(window), QStringList{});
        // The log grid ends at the window's edge, the newest test in sight.
        EXPECT_LE(window.LogGrid->geometry().bottom(), window.LogGrid->parentWidget()->rect().bottom());
        // gridRowCount includes the heading but the model's rows don't, and the model counts from
        // 0. With 3 grid rows the newest test is model row 1, hence the 2 taken off.
        const QModelIndex newest = window.LogGrid->model()->index(window.LogGrid->gridRowCount() - 2, 0);
        EXPECT_TRUE(window.LogGrid->viewport()->rect().contains(window.LogGrid->visualRect(newest)));
    }
}

TEST(StationFormOnScreen, HasItsDesignAndTypingEditsTheEnteredCell)
{
    TestProgram t;
    Settings& s = t.program.settings;
    s.RemoteMeterCount = 2;
    s.PortCheckSeconds = 60;
    // Three stations are filled in while the count is 2, so raising the count later brings up a
    // known third line. The status A counts as active, which lets OK pass without a question.
    for (size_t n = 1; n <= 3; ++n) {
        s.StationName[n] = QStringLiteral("S%1").arg(n);
        s.StationReaderPort[n] = QStringLiteral("1");
        s.StationMeterPort[n] = QStringLiteral("2");
        s.StationStatus[n] = QStringLiteral("A");
    }
    RecordingReportWindows windows;
    StationForm form(t.program, windows);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Configure multiple reader window"));
    EXPECT_EQ(form.size(), QSize(572, 448));
    EXPECT_EQ(form.NumberOfStationsText->text(), QStringLiteral(" 2"));
    EXPECT_EQ(form.IntervalText->text(), QStringLiteral(" 60"));
    // The table widget keeps its heading apart from its rows, so there are 2 here where the editor
    // would count 3, and row 1 belongs to station 2.
    EXPECT_EQ(form.ConfigGrid->rowCount(), 2);
    EXPECT_EQ(form.ConfigGrid->horizontalHeaderItem(4)->text(), QStringLiteral("Status (Active or Inactive)"));
    EXPECT_EQ(form.ConfigGrid->item(1, 0)->text(), QStringLiteral(" 2"));

    // Setting the text has the same effect as typing it: the grid is refilled at once.
    form.NumberOfStationsText->setText(QStringLiteral("3"));
    ASSERT_EQ(form.ConfigGrid->rowCount(), 3);
    EXPECT_EQ(form.ConfigGrid->item(2, 1)->text(), QStringLiteral("S3"));
    form.ConfigGrid->setCurrentCell(2, 1);
    // The comma and the quote are refused with a beep each, and the other five characters make up
    // the cell's text. The first of them replaces S3.
    TypeInto(*form.ConfigGrid, QStringLiteral("Pa,i\"nt"));
    EXPECT_EQ(form.ConfigGrid->item(2, 1)->text(), QStringLiteral("Paint"));
    EXPECT_EQ(t.ui.beeps(), 2);
    TypeInto(*form.ConfigGrid, QString(QChar(8)));
    EXPECT_EQ(form.ConfigGrid->item(2, 1)->text(), QStringLiteral("Pain"));

    form.OKbut->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(s.RemoteMeterCount, 3);
    EXPECT_EQ(s.StationName[3], QStringLiteral("Pain"));
}

TEST(StationFormOnScreen, HelpShowsTheStationsHelpTextOrSaysItCannotOpenIt)
{
    TestProgram t;
    Settings& s = t.program.settings;
    s.StationsHelpPath = t.path(QStringLiteral("HelpMultipleStations.TXT"));
    s.PrinterFontName = QStringLiteral("Courier");
    s.PrinterFontSize = 7.5f;
    RecordingReportWindows windows;
    StationForm form(t.program, windows);
    // The help file doesn't exist yet, so the first click ends in an error message and opens no
    // viewer. The same form then finds the file on the second click, so it is looked for anew each
    // time.
    t.ui.answerMessageBox(MessageResult::Ok);
    form.HelpBut->click();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{" Error opening " + s.StationsHelpPath});
    EXPECT_TRUE(windows.viewers.empty());

    t.writeFile(QStringLiteral("HelpMultipleStations.TXT"), "Wire each station to two ports.\r\n");
    form.HelpBut->click();
    ASSERT_EQ(windows.viewers.size(), 1u);
    EXPECT_EQ(windows.viewers[0].caption, QStringLiteral("Help"));
    EXPECT_EQ(windows.viewers[0].text, QStringLiteral("Wire each station to two ports.\r\n"));
    // The viewer gets 8.5 points, not the printer's 7.5. The exact comparison works because such
    // halves have no rounding error in floating point.
    EXPECT_EQ(windows.viewers[0].fontSize, 8.5);
    EXPECT_TRUE(s.PrintMacroName.isEmpty());
}

TEST(StationFormOnScreen, TheSetupCommandWritesTheSettingsAndReopensTheStationsPorts)
{
    StartedServer server;
    TestProgram& t = server.t;
    EXPECT_EQ(t.serialPorts.openedPort(14), nullptr);
    // Triggering the menu command doesn't return until the dialog closes. The work is therefore
    // posted beforehand and runs inside the dialog's own event loop, where the form is the active
    // modal window.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<StationForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->NumberOfStationsText->setText(QStringLiteral("3"));
        // Row 2 is station 3. The fixture configured only two stations, so both ports and the
        // status have to be typed in before OK can accept the line.
        form->ConfigGrid->setCurrentCell(2, 2);
        TypeInto(*form->ConfigGrid, QStringLiteral("14"));
        form->ConfigGrid->setCurrentCell(2, 3);
        TypeInto(*form->ConfigGrid, QStringLiteral("15"));
        form->ConfigGrid->setCurrentCell(2, 4);
        TypeInto(*form->ConfigGrid, QStringLiteral("Active"));
        form->OKbut->click();
    });
    server.window.menuCommand(QStringLiteral("mnuMultipleReaders"))->trigger();
    EXPECT_TRUE(t.ui.nothingShown());
    // Port 14 was null before the command. The ports have been reopened from the new settings by
    // the time it returns, with no restart of the server.
    ASSERT_NE(t.serialPorts.openedPort(14), nullptr);
    EXPECT_TRUE(t.serialPorts.openedPort(15)->isOpen());
    EXPECT_EQ(server.window.StationStatusGrid->stationRowCount(), 3);
    // Reads the file from disk to show that the new port was saved as well as used.
    const QByteArray ini = t.readFile(QStringLiteral("TOLVANE.INI"));
    EXPECT_TRUE(ini.contains("15, ComPort number of remote meter 3")) << ini.toStdString();
}
