/*
 * Runs a station server on fake serial ports and a manual clock: a badge at a station's reader
 * picks the employee, a 71-character reply at its tester is judged, and the tests check the byte
 * sent back, the DTR pulse, the status grid and the log. The ports must be opened before a test
 * feeds them, and pending timers fire as the fake clock moves on. Two numberings meet here:
 * settings and grid rows count stations from 1, employees and buffers count them from 0. Timers
 * and port states go by port, 2s for the reader of station s and 2s + 1 for its tester.
 */
#include "stations/StationServerFixture.h"

#include "platform/Clock.h"

#include <QDir>

namespace {

using State = StationPortState;
using Step = FakeSerialPort::Step;

// Two stations with the fixture's settings, which explain the times below: 5 seconds to retest
// shows up as 5000 milliseconds and the port check of 60 seconds as 60000.
class StationServerTest : public StationServerFixture {};

// ---- Opening, the port check and closing ----------------------------------------

TEST_F(StationServerTest, OpeningSetsUpEveryActiveStationsReaderAndTesterAndStartsThePortCheck)
{
    // The fixture has filled in stations 1 and 2, so the third goes into index 3 by hand. Its
    // ports 30 and 31 lie outside the fixture's 10 + 2s numbering, which would give 14 and 15, so
    // they cannot be mistaken for a configured pair.
    s.RemoteMeterCount = 3;
    s.StationName[3] = QStringLiteral("Spare");
    s.StationReaderPort[3] = QStringLiteral("30");
    s.StationMeterPort[3] = QStringLiteral("31");
    s.StationStatus[3] = QStringLiteral("inactive");
    // Lower case here and "Active" from the fixture for station 1 must both count as active, so
    // the status is compared without regard to case.
    s.StationStatus[2] = QStringLiteral("active");
    open();

    EXPECT_EQ(screen.gridsShown, 1);
    // The server does not close the local ports itself; it calls the function given to its
    // constructor, and must do so once per opening, not once per station.
    EXPECT_EQ(screen.localPortsClosed, 1);
    for (int station : {0, 1}) {
        EXPECT_TRUE(reader(station).isOpen());
        EXPECT_EQ(reader(station).lineSettings(), QStringLiteral("9600,N,8,1"));
        EXPECT_FALSE(reader(station).dtr());
        EXPECT_TRUE(tester(station).isOpen());
        EXPECT_EQ(tester(station).lineSettings(), QStringLiteral("9600,N,7,1"));
        // High is the tester line's resting level. A verdict is signalled by pulling it low for a
        // measured time, so it has to be high before the first test.
        EXPECT_TRUE(tester(station).dtr());
        EXPECT_TRUE(tester(station).discardsNull());
        EXPECT_EQ(cell(station, 2), QStringLiteral("OK"));
        EXPECT_EQ(state(station), State::Idle);
    }
    EXPECT_EQ(cell(0, 0), QStringLiteral(" 1"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("Line2"));
    // The inactive station's ports are left alone; its status is kept upper-cased.
    EXPECT_EQ(t.serialPorts.openedPort(30), nullptr);
    EXPECT_EQ(t.serialPorts.openedPort(31), nullptr);
    EXPECT_EQ(cell(2, 2), QStringLiteral("Inactive"));
    EXPECT_EQ(s.StationStatus[2], QStringLiteral("ACTIVE"));
    EXPECT_EQ(s.StationStatus[3], QStringLiteral("INACTIVE"));
    // Yes is stored as -1 in this flag, as in the LogExitTime setting further down; a comparison
    // with 1 would fail.
    EXPECT_EQ(state_.StationsReady, -1);
    EXPECT_TRUE(server.CheckClosedComportsTimer().isEnabled());
    EXPECT_EQ(server.CheckClosedComportsTimer().interval(), 60000);
}

// One reader type and the line it needs. The settings string is compared literally, so the
// lower-case n of types 3 and 5 matters. Type 5 keeps null bytes, while the other three types
// listed discard them.
struct ReaderLineCase {
    qint16 barCodeFlag;
    const char* settings;
    bool discardsNull;
};

class StationReaderLineTest : public StationServerFixture,
                              public testing::WithParamInterface<ReaderLineCase> {};

TEST_P(StationReaderLineTest, ReaderPortTakesTheLineOfItsReaderType)
{
    // The type has to be set before open(), where the line settings are applied. The checks use
    // station 1 to show that the settings reach stations after the first.
    s.BarCodeFlag = GetParam().barCodeFlag;
    open();
    EXPECT_EQ(reader(1).lineSettings(), QString::fromLatin1(GetParam().settings));
    EXPECT_EQ(reader(1).discardsNull(), GetParam().discardsNull);
}

INSTANTIATE_TEST_SUITE_P(StationServer, StationReaderLineTest,
                         testing::Values(ReaderLineCase{2, "9600,N,8,1", true}, ReaderLineCase{3, "19200,n,8,1", true},
                                         ReaderLineCase{4, "9600,N,8,1", true},
                                         ReaderLineCase{5, "57600,n,8,1", false}));

// One port check setting and the timer it should give. The interval is compared just when runs is
// true, so the 0 in the switched-off case is a filler.
struct PortCheckCase {
    const char* name;
    qint32 seconds;
    bool runs;
    int interval;
};

void PrintTo(const PortCheckCase& c, std::ostream* out)
{
    *out << c.name;
}

class StationPortCheckTest : public StationServerFixture,
                             public testing::WithParamInterface<PortCheckCase> {};

// The interval is the seconds times 1000, capped at 65000: 65 gives 65000 and 66 gives 65000 too.
// Zero seconds leaves the timer off instead of running it with no delay.
TEST_P(StationPortCheckTest, OpeningArmsThePortCheckFromOneToSixtyFiveSeconds)
{
    s.PortCheckSeconds = GetParam().seconds;
    open();
    EXPECT_EQ(server.CheckClosedComportsTimer().isEnabled(), GetParam().runs);
    if (GetParam().runs) {
        EXPECT_EQ(server.CheckClosedComportsTimer().interval(), GetParam().interval);
    }
}

INSTANTIATE_TEST_SUITE_P(StationServer, StationPortCheckTest,
                         testing::Values(PortCheckCase{"ZeroIsOff", 0, false, 0},
                                         PortCheckCase{"OneSecond", 1, true, 1000},
                                         PortCheckCase{"SixtyFiveSeconds", 65, true, 65000},
                                         PortCheckCase{"SixtySixIsSixtyFive", 66, true, 65000}),
                         [](const testing::TestParamInfo<PortCheckCase>& info) { return std::string(info.param.name); });

TEST_F(StationServerTest, APortThatWillNotOpenIsReportedAndTheOtherPortsStillServe)
{
    // The typed text is read as a number and rounded, so 3.6 becomes 4. The fixture's tester(0)
    // looks for port 11 and would report a failure here, which is why this test asks the factory
    // for port 4.
    s.StationMeterPort[1] = QStringLiteral("3.6"); // as typed; opened as port 4
    open();
    ASSERT_NE(t.serialPorts.openedPort(4), nullptr);

    // The fake reader exists once the first opening has made it, so the failure is set between two
    // openings. The second call opens the ports again even though they are already open.
    reader(1).failOn(FakeSerialPort::Call::Open);
    server.OpenRemoteStations();
    // Both ports of a station share this status cell. One failing port is enough for the error,
    // and the tester that opens well must not turn it back to OK.
    EXPECT_EQ(cell(1, 2), QStringLiteral("**ERROR**"));
    const auto shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Com port problem."));
    EXPECT_EQ(shown[0].text, QStringLiteral("Error trying to read Com port  12.  Please make sure the correct com "
                                            "port is selected in the setup menu."));
    EXPECT_EQ(shown[0].ticks, 8);
    EXPECT_FALSE(shown[0].beepWhileCounting);
    EXPECT_EQ(t.ui.beeps(), 1);
    EXPECT_EQ(cell(0, 2), QStringLiteral("OK"));
    EXPECT_TRUE(tester(1).isOpen()) << "the station's other port is opened all the same";
    EXPECT_TRUE(t.serialPorts.openedPort(4)->isOpen());
}

TEST_F(StationServerTest, SixteenStationsOpenAllThirtyTwoPortsAndTheLastStationTestsLikeTheFirst)
{
    // Sixteen stations take ports 10 to 41. The last one has its reader on 40 and its tester on
    // 41, at port indexes 30 and 31, so this reaches the upper end of the port tables.
    configureStations(16);
    open();
    for (int station = 0; station < 16; ++station) {
        ASSERT_TRUE(reader(station).isOpen()) << station;
        ASSERT_TRUE(tester(station).isOpen()) << station;
    }
    badge(15, "5678");
    EXPECT_EQ(state(15), State::AwaitingTest);
    tester(15).receive(PassingReply);
    EXPECT_EQ(tester(15).written(), QByteArray("\xFF"));
    // Silence on the first tester shows that the verdict went to the port the reply came from.
    EXPECT_EQ(tester(0).written(), QByteArray());
    EXPECT_EQ(server.logGrid().entries.back()[StationLogGrid::StationNumber], QStringLiteral(" 16"));
}

TEST_F(StationServerTest, PortCheckReopensOnlyClosedPortsAndKeepsAReplyBeingReceived)
{
    open();
    badge(0, "1234");
    // 30 of the 71 characters are in when the check runs. Reopening this open port, or clearing
    // its buffer, would lose them and the remaining 41 could not complete the reply.
    tester(0).receive(PassingReply.left(30));
    tester(1).close();
    // The handler is called directly because moving the clock by 60 seconds would also let the
    // one-second silence timer run out and turn the half-received reply into a ComFail.
    server.CheckClosedComportsTimer_Timer();
    EXPECT_TRUE(tester(1).isOpen());
    EXPECT_EQ(state(0), State::CollectingReading);
    tester(0).receive(PassingReply.mid(30));
    EXPECT_EQ(action(0), QStringLiteral("Pass"));
    EXPECT_EQ(tester(0).written(), QByteArray("\xFF"));
    EXPECT_EQ(logLines().size(), 1);
}

TEST_F(StationServerTest, PortCheckRetriesAFailingPortWithItsReopeningMessage)
{
    open();
    tester(1).close();
    tester(1).failOn(FakeSerialPort::Call::Open);
    // A failed reopening must leave the check running, since the next round is what brings the
    // port back. The texts are taken after the first round, so the last expectation shows that the
    // successful retry says nothing.
    t.clock.advance(60000);
    EXPECT_EQ(cell(1, 2), QStringLiteral("**ERROR**"));
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Error trying to reopen Com port  13.  Please make sure the correct "
                                                 "com port is selected in the setup menu."});
    tester(1).clearFailures();
    t.clock.advance(60000);
    EXPECT_EQ(cell(1, 2), QStringLiteral("OK"));
    EXPECT_TRUE(tester(1).isOpen());
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(StationServerTest, APortThatFailsWhileServingIsMarkedAndTheOtherStationKeepsTesting)
{
    open();
    badge(1, "5678");
    // An error event closes the port at once and leaves it to the port check to open it again.
    // Station 1 already has its employee waiting, and that wait must survive the failure next
    // door.
    tester(0).raiseEvent(SerialPort::Event::Error);
    EXPECT_EQ(cell(0, 2), QStringLiteral("**ERROR**"));
    EXPECT_FALSE(tester(0).isOpen());
    tester(1).receive(PassingReply);
    EXPECT_EQ(tester(1).written(), QByteArray("\xFF"));
    EXPECT_EQ(action(1), QStringLiteral("Pass"));
    t.clock.advance(60000);
    EXPECT_TRUE(tester(0).isOpen()) << "the port check reopens it";
    EXPECT_EQ(cell(0, 2), QStringLiteral("OK"));
}

TEST_F(StationServerTest, ClosingAtExitClosesActivePortsUnlessThePortCheckIsOff)
{
    open();
    badge(0, "1234");
    server.CloseRemoteComStations();
    EXPECT_FALSE(reader(0).isOpen());
    EXPECT_FALSE(tester(1).isOpen());
    // -1 means no employee at the station. Closing must reset it, or the employee who badged
    // before would still be there after the next opening.
    EXPECT_EQ(program.stations.StationEmployee[0], -1);

    StationServerFixture::open();
    // The setting is changed after the ports were opened with the check running, so what counts is
    // its value at the moment of closing. With 0 the ports stay open.
    s.PortCheckSeconds = 0;
    server.CloseRemoteComStations();
    EXPECT_TRUE(tester(1).isOpen());
}

// ---- The state table of a tester port ----------------------------------------------

enum class Event { WText, OtherText, CompleteLine, TimerFires };

// One row of the state table: the starting state, Action cell and event, then what must follow.
// The interval is compared when timerRuns is true, so a running timer with 0 really demands an
// interval of 0.
struct StateCase {
    const char* name;
    State from;
    const char* action; // the Action cell before the event
    Event event;
    State to;
    QByteArray written;
    const char* logTail; // the end of the one log line written, or nullptr for none
    bool timerRuns;
    int timerInterval;
    const char* shown = nullptr; // the one notice shown
};

void PrintTo(const StateCase& c, std::ostream* out)
{
    *out << c.name;
}

class StationStateTableTest : public StationServerFixture,
                              public testing::WithParamInterface<StateCase> {};

TEST_P(StationStateTableTest, EventInStateGivesItsStateBytesAndLogLine)
{
    const StateCase& c = GetParam();
    // Exit logging is on for all rows. That way the row with "Fail" in the Action cell shows that
    // the cell itself holds back the exit record, not the setting.
    s.LogExitTime = -1;
    open();
    // An opened station is idle and has no employee, so the state is forced after open(). Employee
    // 0 is needed because a reply without a valid employee gets neither a verdict nor a log line.
    program.stations.StationEmployee[0] = 0;
    program.stations.StationPortState[1] = qint16(c.from);
    program.stations.StationStatusGrid[1][StationTable::ActionColumn] = QString::fromLatin1(c.action);
    // The first 40 characters count as already received, so the event's remaining 31 bring the
    // reply to exactly 71 and trigger the judgement.
    if (c.from == State::CollectingReading)
        program.stations.StationMeterBuffer[0] = QString::fromLatin1(PassingReply.left(40));
    switch (c.event) {
    case Event::WText: tester(0).receive("W=05.67M=OK"); break;
    case Event::OtherText: tester(0).receive("=05.67M=OK"); break;
    case Event::CompleteLine: tester(0).receive(PassingReply.mid(40)); break;
    // Index 1 is the tester port of station 0. Calling the handler directly leaves the clock
    // still, so the row sees one step of the state machine and not the steps that would follow it.
    case Event::TimerFires: server.ComTimer_Timer(1); break;
    }
    EXPECT_EQ(state(0), c.to);
    EXPECT_EQ(tester(0).written(), c.written);
    const QList<QByteArray> lines = logLines();
    if (c.logTail) {
        ASSERT_EQ(lines.size(), 1);
        // Log lines end in a carriage return and a line feed; splitting at the line feed leaves
        // the carriage return on the line.
        EXPECT_TRUE(lines[0].endsWith(QByteArray(c.logTail) + '\r')) << lines[0].toStdString();
    } else {
        EXPECT_TRUE(lines.empty());
    }
    Timer& timer = *program.stations.ComTimer[1];
    EXPECT_EQ(timer.isEnabled(), c.timerRuns);
    if (c.timerRuns) {
        EXPECT_EQ(timer.interval(), c.timerInterval);
    }
    const QStringList shown = t.ui.takeShownTexts();
    EXPECT_EQ(shown, c.shown ? QStringList{QString::fromLatin1(c.shown)} : QStringList());
}

// Each tail has six fields: the results for wrist, left and right foot, then their readings. Where
// nothing was measured, the first field names the event and asterisks fill the rest; the padding
// differs between the two, so keep the spaces.
const char passTail[] = "Wok, Lok, Rok, 05.67, 30.12, 20.45";
const char comFailTail[] = "ComFail,  *,  *,  *,  *,  *";
const char exitTail[] = "Out,  *,  *,    *,    *,    *";

// Text counts in two states: a waiting tester starts collecting if it begins with W, and a
// collecting one adds to its buffer. Idle and pulsing testers drop it. Timers drive the rest: 1000
// for silence, 40 before the pulse, 5000 for the retest. The rows that drop DTR expect a running
// timer of 0 because the state is forced without a verdict, and it is the verdict that sets the
// pulse length; real replies below give 41, 218 or 328.
INSTANTIATE_TEST_SUITE_P(
    StationServer, StationStateTableTest,
    testing::Values(
        StateCase{"IdleDropsText", State::Idle, "", Event::WText, State::Idle, {}, nullptr, false, 0},
        StateCase{"IdleTimerShowsAProblem",
                  State::Idle,
                  "",
                  Event::TimerFires,
                  State::Idle,
                  {},
                  nullptr,
                  false,
                  0,
                  "Problem getting meter RS232 reading"},
        StateCase{"AwaitingStartsCollecting",
                  State::AwaitingTest,
                  "",
                  Event::WText,
                  State::CollectingReading,
                  {},
                  nullptr,
                  true,
                  1000},
        StateCase{"AwaitingDropsTextWithoutW",
                  State::AwaitingTest,
                  "",
                  Event::OtherText,
                  State::AwaitingTest,
                  {},
                  nullptr,
                  false,
                  0},
        StateCase{"AwaitingTimeUpLogsTheExit",
                  State::AwaitingTest,
                  "Found name",
                  Event::TimerFires,
                  State::Idle,
                  {},
                  exitTail,
                  false,
                  0},
        StateCase{"AwaitingTimeUpAfterAFailLogsNothing",
                  State::AwaitingTest,
                  "Fail",
                  Event::TimerFires,
                  State::Idle,
                  {},
                  nullptr,
                  false,
                  0},
        StateCase{"CollectingCompleteLineSendsTheVerdict", State::CollectingReading, "", Event::CompleteLine,
                  State::PassPulseStart, "\xFF", passTail, true, 40},
        StateCase{"CollectingSilenceIsACommunicationFailure",
                  State::CollectingReading,
                  "",
                  Event::TimerFires,
                  State::AwaitingTest,
                  {},
                  comFailTail,
                  true,
                  5000},
        StateCase{
            "PassPulseStartDropsText", State::PassPulseStart, "", Event::WText, State::PassPulseStart, {}, nullptr, false, 0},
        StateCase{"PassPulseStartDropsDtr",
                  State::PassPulseStart,
                  "",
                  Event::TimerFires,
                  State::PassPulseEnd,
                  {},
                  nullptr,
                  true,
                  0},
        StateCase{
            "PassPulseEndRaisesDtrAndIdles", State::PassPulseEnd, "", Event::TimerFires, State::Idle, {}, nullptr, false, 0},
        StateCase{"FailPulseStartDropsDtr",
                  State::FailPulseStart,
                  "",
                  Event::TimerFires,
                  State::FailPulseEnd,
                  {},
                  nullptr,
                  true,
                  0},
        StateCase{"FailPulseEndAwaitsTheRetest",
                  State::FailPulseEnd,
                  "",
                  Event::TimerFires,
                  State::AwaitingTest,
                  {},
                  nullptr,
                  true,
                  5000},
        StateCase{
            "FailPulseEndDropsText", State::FailPulseEnd, "", Event::WText, State::FailPulseEnd, {}, nullptr, false, 0}),
    [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// ---- One test at a station, on the manual clock ------------------------------------

TEST_F(StationServerTest, PassSendsTheByteThenFortyMillisecondsLaterALowPulseOfFortyOne)
{
    open();
    badge(0, "1234");
    EXPECT_EQ(action(0), QStringLiteral("Found name"));
    EXPECT_EQ(state(0), State::AwaitingTest);
    // Opening the port has already recorded DTR steps, which would otherwise appear among those of
    // the verdict.
    tester(0).clearTimeline();
    const qint64 start = t.clock.elapsed();
    tester(0).receive(PassingReply);
    EXPECT_EQ(action(0), QStringLiteral("Pass"));
    t.clock.advance(1000);
    std::vector<std::pair<qint64, Step>> steps;
    for (const FakeSerialPort::Record& r : tester(0).timeline())
        if (r.step == Step::Write || r.step == Step::Dtr)
            steps.emplace_back(r.at - start, r.step);
    // The byte goes out at 0, DTR falls at 40 and rises at 81, which is 40 + 41. A record gives
    // the step but not the level, so the line's final state and its low time are checked
    // separately.
    EXPECT_EQ(steps, (std::vector<std::pair<qint64, Step>>{{0, Step::Write}, {40, Step::Dtr}, {81, Step::Dtr}}));
    EXPECT_EQ(tester(0).written(), QByteArray("\xFF"));
    EXPECT_TRUE(tester(0).dtr());
    EXPECT_EQ(tester(0).lastDtrLowTime(), 41);
    EXPECT_EQ(state(0), State::Idle);
    // After a pass the next test needs a new badge.
    tester(0).receive(PassingReply);
    EXPECT_EQ(logLines().size(), 1);
}

TEST_F(StationServerTest, RightFootLowBeforeWristHighGivesByte224AndA328MillisecondPulse)
{
    open();
    badge(0, "1234");
    // Two faults at once: the wrist at 12.00 is above its limit of 10.00 and the right foot at
    // 00.10 is below 00.75. The byte is the one a low right foot gives alone, so that fault wins.
    // The reply still says OK for the right foot, so it is the number that is judged.
    tester(0).receive(StationReply("12.00", "30.12", "00.10", "HI", "OK"));
    EXPECT_EQ(action(0), QStringLiteral("Fail"));
    EXPECT_EQ(tester(0).written(), QByteArray("\xE0"));
    t.clock.advance(40 + 328);
    EXPECT_EQ(tester(0).lastDtrLowTime(), 328);
    EXPECT_EQ(state(0), State::AwaitingTest);
}

TEST_F(StationServerTest, AfterAFailTheSameEmployeeRetestsWithoutABadgeUntilTheTimeIsUp)
{
    open();
    badge(0, "1234");
    tester(0).receive(StationReply("05.67", "30.12", "00.10"));
    // The fail pulse ends at 40 + 328 = 368, so by 1000 the station is waiting again and 4368 of
    // the 5000 milliseconds for the retest are left.
    t.clock.advance(1000);
    tester(0).receive(PassingReply);
    EXPECT_EQ(action(0), QStringLiteral("Pass"));
    ASSERT_EQ(logLines().size(), 2);
    EXPECT_TRUE(logLines()[1].startsWith("Berg, Anna"));

    badge(0, "1234");
    tester(0).receive(StationReply("05.67", "30.12", "00.10"));
    // The retest time starts when the pulse ends, not when the reply comes, so the time is up at
    // exactly 5368.
    t.clock.advance(40 + 328 + 5000);
    EXPECT_EQ(action(0), QStringLiteral("Time up - employee failed test"));
    EXPECT_EQ(program.stations.StationEmployee[0], -1);
    EXPECT_EQ(logLines().size(), 3) << "no exit record after a failed test";
}

TEST_F(StationServerTest, SeventyCharactersAndASecondOfSilenceAreAComFailAndTheStationAwaitsARetest)
{
    open();
    badge(0, "1234");
    tester(0).receive(PassingReply.left(35));
    // Each piece of text restarts the silence timer. The second piece comes at 900, so the failure
    // is due at 1900 and not at 1000; the steps of 999 and 1 below find that edge.
    t.clock.advance(900);
    tester(0).receive(PassingReply.mid(35, 35));
    EXPECT_EQ(cell(0, StationTable::ReadingsColumn), QString::fromLatin1(PassingReply.left(70)));
    t.clock.advance(999);
    EXPECT_EQ(state(0), State::CollectingReading);
    EXPECT_TRUE(logLines().empty());
    t.clock.advance(1);
    EXPECT_EQ(action(0), QStringLiteral("ComFail - button released too soon"));
    EXPECT_EQ(state(0), State::AwaitingTest);
    EXPECT_EQ(tester(0).written(), QByteArray());
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines()[0].endsWith(QByteArray(comFailTail) + '\r'));
    EXPECT_EQ(server.logGrid().entries.back()[StationLogGrid::TestStatus], QStringLiteral("ComFail"));
    // The rest of the line arrives too late: it no longer begins with "W".
    tester(0).receive(PassingReply.mid(70));
    EXPECT_EQ(logLines().size(), 1);
    tester(0).receive(PassingReply);
    EXPECT_EQ(action(0), QStringLiteral("Pass"));
}

TEST_F(StationServerTest, AGarbledLineGetsNoVerdictAndTheStationAwaitsARetest)
{
    open();
    badge(0, "1234");
    QByteArray garbled = PassingReply;
    // Index 4 is the decimal point of the wrist reading, so 05.67 becomes 05x67. The length stays
    // 71 and the reply is complete, but it holds no usable reading: the cell says Fail, the log
    // says ComFail, and no byte or pulse is sent.
    garbled[4] = 'x';
    tester(0).receive(garbled);
    EXPECT_EQ(action(0), QStringLiteral("Fail"));
    EXPECT_EQ(tester(0).written(), QByteArray());
    EXPECT_EQ(state(0), State::AwaitingTest);
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines()[0].endsWith(QByteArray(comFailTail) + '\r'));
}

TEST_F(StationServerTest, AReplyWithoutAnEmployeeGetsNoVerdictAndNoLogRow)
{
    open();
    badge(0, "1234");
    program.stations.StationEmployee[0] = 7; // beyond the table, left from before a reload
    tester(0).receive(PassingReply);
    EXPECT_EQ(tester(0).written(), QByteArray());
    EXPECT_TRUE(logLines().empty());
    // The log grid starts with one blank entry that the first row fills, so an empty date in front
    // means that no row was written.
    EXPECT_EQ(server.logGrid().entries.front()[StationLogGrid::Date], QString());
}

TEST_F(StationServerTest, TimeUpWithoutATestLogsOneExitWhenExitsAreLogged)
{
    s.LogExitTime = -1;
    open();
    badge(1, "5678");
    t.clock.advance(5000);
    EXPECT_EQ(action(1), QStringLiteral("Time up - employee did not test"));
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines()[0].startsWith("Lind, Oskar"));
    EXPECT_TRUE(logLines()[0].endsWith(QByteArray(exitTail) + '\r'));
    // A further minute, with a port check in it, must not log a second exit: the first one stopped
    // the timer and left the station idle.
    t.clock.advance(60000);
    EXPECT_EQ(logLines().size(), 1);
}

TEST_F(StationServerTest, ABadgeDuringAPulseRestartsTheStationsCycle)
{
    open();
    badge(0, "1234");
    tester(0).receive(PassingReply);
    // 50 lies between the fall at 40 and the rise at 81. The badge cancels the timer that would
    // have raised the line, so DTR stays low during the new wait, and the reply that follows must
    // be credited to the second employee.
    t.clock.advance(50); // DTR is low now
    badge(0, "5678");
    EXPECT_EQ(state(0), State::AwaitingTest);
    EXPECT_FALSE(tester(0).dtr()) << "the pulse's timer was stopped";
    tester(0).receive(PassingReply);
    EXPECT_TRUE(logLines().last().startsWith("Lind, Oskar"));
}

// ---- Badge readers ---------------------------------------------------------------

TEST_F(StationServerTest, CasiFramesAreGatheredForTwoHundredMillisecondsFromTheFirstCharacter)
{
    s.BarCodeFlag = 3;
    open();
    reader(0).receive("12");
    EXPECT_EQ(program.stations.ComTimer[0]->interval(), 200);
    EXPECT_TRUE(program.stations.ComTimer[0]->isEnabled());
    // Unlike the tester's silence timer, this one is not restarted by later characters. The second
    // piece comes at 150, yet the gathering still ends at 200: 150 + 49 is just before it and 1
    // more reaches it.
    t.clock.advance(150);
    reader(0).receive("34");
    t.clock.advance(49);
    EXPECT_EQ(program.stations.StationReaderBuffer[0], QByteArray("1234"));
    t.clock.advance(1);
    EXPECT_FALSE(program.stations.ComTimer[0]->isEnabled());
}

TEST_F(StationServerTest, Rw400ReadsAfterAHundredMillisecondsAndReopensItsPort)
{
    s.BarCodeFlag = 5;
    open();
    // The event merely starts a wait of 100 milliseconds. The timeline is cleared before that wait
    // ends, so the close and open found afterwards belong to the reading and not to the first
    // opening.
    reader(0).receive("AB");
    EXPECT_TRUE(program.stations.StationReaderBuffer[0].isEmpty()) << "nothing is read at the event";
    reader(0).clearTimeline();
    t.clock.advance(100);
    std::vector<Step> steps;
    for (const FakeSerialPort::Record& r : reader(0).timeline())
        steps.push_back(r.step);
    EXPECT_EQ(steps, (std::vector<Step>{Step::Close, Step::Open}));
}

TEST_F(StationServerTest, AKeyboardReaderTypeInServerModeAsksForAnRs232Reader)
{
    s.BarCodeFlag = 0;
    open();
    reader(0).receive("1234\r\n");
    const auto shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Setup problem."));
    // Badge 1234 belongs to an employee in the table, so a station still without one shows that
    // the characters were not looked up.
    EXPECT_EQ(program.stations.StationEmployee[0], -1);
}

// ---- Two stations at once --------------------------------------------------------

TEST_F(StationServerTest, TwoStationsInterleavedByteByByteEachGetTheirOwnVerdictLogLineAndRows)
{
    open();
    const QByteArray badges[] = {"1234\r\n", "5678\r\n"};
    for (int i = 0; i < 6; ++i)
        for (int station : {0, 1})
            reader(station).receive(badges[station].mid(i, 1));
    const QByteArray replies[] = {PassingReply, StationReply("05.67", "00.20", "20.45")};
    // The clock moves 5 milliseconds per character, so each tester gets one every 10, far below
    // the second that counts as silence. Station 0 completes its reply 5 milliseconds before
    // station 1, which fixes the order of the log lines and rows checked below.
    for (int i = 0; i < StationServer::ReplyLength; ++i) {
        for (int station : {0, 1}) {
            tester(station).receive(replies[station].mid(i, 1));
            t.clock.advance(5);
        }
    }
    t.clock.advance(1000);
    EXPECT_EQ(tester(0).written(), QByteArray("\xFF"));
    // A low left foot, 00.20 against a limit of 00.75, has its own byte and a pulse of 218. A
    // value shared between the stations would show up here as the other one's byte or length.
    EXPECT_EQ(tester(1).written(), QByteArray("\xF8"));
    EXPECT_EQ(tester(0).lastDtrLowTime(), 41);
    EXPECT_EQ(tester(1).lastDtrLowTime(), 218);
    const QList<QByteArray> lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("Berg, Anna"));
    EXPECT_TRUE(lines[0].contains("Wok, Lok, Rok"));
    EXPECT_TRUE(lines[1].startsWith("Lind, Oskar"));
    EXPECT_TRUE(lines[1].contains("Wok, Llo, Rok"));
    EXPECT_EQ(action(0), QStringLiteral("Pass"));
    EXPECT_EQ(action(1), QStringLiteral("Fail"));
    const auto& entries = server.logGrid().entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0][StationLogGrid::StationNumber], QStringLiteral(" 1"));
    EXPECT_EQ(entries[0][StationLogGrid::TestStatus], QStringLiteral("Pass"));
    EXPECT_EQ(entries[1][StationLogGrid::StationNumber], QStringLiteral(" 2"));
    EXPECT_EQ(entries[1][StationLogGrid::EmployeeName], QStringLiteral("Lind, Oskar"));
    EXPECT_EQ(entries[1][StationLogGrid::TestStatus], QStringLiteral("FAIL ***"));
}

// The log's retries run events: another station's reply judged meanwhile must not
// take this reply's verdict or row, and this tester's later bytes are no second reply.
TEST_F(StationServerTest, RepliesArrivingWhileALogAppendRetriesKeepTheirOwnVerdictsAndRows)
{
    open();
    badge(0, "1234");
    badge(1, "5678");
    // The log cannot be opened at first: it is a directory for a second.
    QDir(t.directoryPath()).mkdir(QStringLiteral("LOG.TXT"));
    // These events must be scheduled before the reply is delivered, because that call waits for
    // the log and they run inside the wait. The passing reply at 100 finds its tester already
    // being judged and must be dropped; otherwise a second byte would follow the first.
    t.clock.schedule(100, [&] {
        tester(0).receive(PassingReply); // the same tester again, during its own judgement
    });
    t.clock.schedule(400, [&] { QDir(t.directoryPath()).rmdir(QStringLiteral("LOG.TXT")); });
    // At 300 the log is still blocked, so this reply is judged inside the first one's wait. The
    // log is freed at 400, and the inner call has to finish before the outer one can go on.
    t.clock.schedule(300, [&] { tester(1).receive(StationReply("05.67", "30.12", "00.10")); });
    tester(0).receive(StationReply("12.00", "30.12", "20.45", "HI"));
    t.clock.advance(2000);
    EXPECT_EQ(tester(0).written(), QByteArray("\xFC")) << "wrist high, judged once";
    EXPECT_EQ(tester(1).written(), QByteArray("\xE0"));
    const auto& entries = server.logGrid().entries;
    ASSERT_EQ(entries.size(), 2u);
    // The second station's reply was judged inside the first one's log wait, so its row came first.
    EXPECT_EQ(entries[0][StationLogGrid::StationNumber], QStringLiteral(" 2"));
    EXPECT_EQ(entries[0][StationLogGrid::RightFoot], QStringLiteral("Rlo 00.10 Megohms"));
    EXPECT_EQ(entries[1][StationLogGrid::StationNumber], QStringLiteral(" 1"));
    EXPECT_EQ(entries[1][StationLogGrid::EmployeeName], QStringLiteral("Berg, Anna"));
    EXPECT_EQ(entries[1][StationLogGrid::Wrist], QStringLiteral("Whi 12.00 Megohms"));
    // The reply judged in between had a low right foot. Had the two shared their results, this row
    // would show Rlo 00.10 in place of its own 20.45.
    EXPECT_EQ(entries[1][StationLogGrid::RightFoot], QStringLiteral("Rok 20.45 Megohms"));
    EXPECT_EQ(logLines().size(), 2);
    // The log came back within the retries, so nobody was told of it.
    EXPECT_TRUE(t.ui.nothingShown());
}

} // namespace
