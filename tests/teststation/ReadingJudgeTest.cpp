/*
 * Follows a tester's reply line from its text to the strap statuses, failure flags, labels, answer
 * to the tester and log line. The reply table takes the full path: the line goes into the
 * program's test buffer, JudgeMeterReading judges it, and a valid outcome is then sent to the port
 * and logged. The strap and label tests call JudgeReply directly with an employee and an earlier
 * test, so they need no station. The last tests judge a reply held in the station table, where the
 * result is a verdict handed back to the caller. Throughout, a reply that cannot be read must give
 * no verdict, and earlier results must not be taken for new ones.
 */
#include "stations/StationJudge.h"
#include "teststation/ReadingJudge.h"

#include "teststation/LogFile.h"
#include "teststation/TestStation.h"
#include "teststation/TesterProtocol.h"

#include <gtest/gtest.h>

namespace {

// The beginning shared by the log lines expected here. No test in this file sets the clock, so
// date and time are the test station's own starting values.
constexpr char kLogHead[] = "Brandt, Odile       , SMT-1042           , 12-15-2026, 09:00:00, ";

// A limit of 0 means that the employee has none and the tester's limit applies; a negative one
// counts the same. The table rows fill these by position, so the order of the fields matters.
struct OwnLimits {
    float wristMin = 0, wristMax = 0, footMin = 0, footMax = 0;
};

struct ReplyCase {
    const char* name;
    QString reply;
    // Required is -1 and not required is 0. When just one of the two is required, the other strap
    // is not used. When neither is, what the tester measured decides: a wrist status of "--" gives
    // "W- ", but with "OK" the wrist is judged like the feet.
    qint16 wristRequired;
    qint16 footRequired;
    OwnLimits own;
    // In order wrist, left foot, right foot. They are empty for a communication failure because
    // the new station has no earlier test whose statuses could remain.
    const char* statuses[3];
    // Each failed strap adds its own bit: 0x01, 0x02 and 0x04 for wrist, left and right foot low,
    // 0x08 for wrist high and 0x20 for right foot high. Wrist high with left foot low is therefore
    // 0x08 + 0x02 = 0x0A. 0x80 marks a communication failure.
    qint32 failFlags;
    // Holds one failure only, and a later strap replaces an earlier one in the order wrist, left
    // foot, right foot. With all three low the flags are 0x07, but the state is 3, that of the
    // right foot.
    qint16 resultState;
    // A negative value also makes the test expect CommFailed to be -1 and the port to stay
    // untouched.
    int verdictByte; // -1: nothing is sent
    // How long the DTR line is held low; it changes together with the verdict byte, for example 41
    // with 0xFF and 328 with 0xE0.
    int dtrLowMilliseconds;
    const char* logTail;
};

// GoogleTest finds this overload through the namespace of ReplyCase and prints the case name on a
// failure instead of the raw bytes of the struct.
void PrintTo(const ReplyCase& c, std::ostream* out)
{
    *out << c.name;
}

const QString kThousandLimits = QStringLiteral("000.7M<W<010.0M, 000.7M<F<999.8M");

// Traced for "wrist at the top of the range and left foot low": 99.99 counts as 100, which is
// above the wrist limit of 10, so "Whi"; 0.10 is below 0.75, so "Llo"; 50.45 lies within the foot
// limits, so "Rok". The left foot comes last among the failures, which gives state 2, byte 0xF8
// and 218 ms.
std::vector<ReplyCase> ReplyCases()
{
    // Leaves the limits to ReplyLine's default: 0.75 to 10 for the wrist and 0.75 to 99.98 for the
    // feet. The reply has one status for both feet, so the right foot gets a reading only.
    const auto line = [](const char* w, const char* ws, const char* l, const char* fs, const char* r) {
        return ReplyLine(w, ws, l, fs, r);
    };
    // The statuses are "OK" even for readings above the limits. A right foot of 999.9 must still
    // come out as "Rhi", which shows that the judge goes by the value.
    const auto thousand = [](const char* w, const char* l, const char* r) {
        return ReplyLine(w, "OK", l, "OK", r, "000.7M<W<010.0M, 000.7M<F<999.8M");
    };
    // clang-format off
    return {
        {"pass", line("05.67", "OK", "30.12", "OK", "50.45"), -1, -1, {}, {"Wok", "Lok", "Rok"}, 0, 0, 0xFF, 41,
         "Wok, Lok, Rok, 05.67, 30.12, 50.45"},
        // The wrist at the top of the range counts as 100 and is written so; the left foot failure decides the verdict.
        {"wrist at the top of the range and left foot low", line("99.99", "HI", "00.10", "LO", "50.45"), -1, -1, {},
         {"Whi", "Llo", "Rok"}, 0x0A, 2, 0xF8, 218, "Whi, Llo, Rok, 100.00, 00.10, 50.45"},
        {"wrist high with right foot low", line("12.00", "HI", "30.12", "OK", "00.50"), -1, -1, {},
         {"Whi", "Lok", "Rlo"}, 0x0C, 3, 0xE0, 328, "Whi, Lok, Rlo, 12.00, 30.12, 00.50"},
        {"zero readings are low", line("00.00", "LO", "00.00", "LO", "00.00"), -1, -1, {}, {"Wlo", "Llo", "Rlo"},
         0x07, 3, 0xE0, 328, "Wlo, Llo, Rlo, 0.00, 0.00, 0.00"},
        {"zero readings under zero low limits pass",
         ReplyLine("00.00", "OK", "00.00", "OK", "00.00", "00.00M<W<10.00M, 00.00M<F<99.98M"), -1, -1, {},
         {"Wok", "Lok", "Rok"}, 0, 0, 0xFF, 41, "Wok, Lok, Rok, 0.00, 0.00, 0.00"},
        // A wrist-only employee: both feet are not used; the one above the range's limit has no number.
        {"1000 megohm range, wrist-only employee", thousand("005.6", "999.9", "150.5"), -1, 0, {},
         {"Wok", "L- ", "R- "}, 0, 0, 0xFF, 41, "Wok, L- , R- , 005.60, -, 150.50"},
        {"1000 megohm range, right foot above the range, both required", thousand("005.6", "150.5", "999.9"), -1, -1,
         {}, {"Wok", "Lok", "Rhi"}, 0x20, 7, 0xC0, 383, "Wok, Lok, Rhi, 005.60, 150.50, 1000.00"},
        {"own limits replace the tester's where above 0", line("05.67", "OK", "30.12", "OK", "50.45"), -1, -1,
         {1.0f, 5.0f, 0, 40.0f}, {"Whi", "Lok", "Rhi"}, 0x28, 7, 0xC0, 383, "Whi, Lok, Rhi, 05.67, 30.12, 50.45"},
        {"own low limit of the foot", line("05.67", "OK", "30.12", "OK", "50.45"), -1, -1, {0, 0, 35.0f, 0},
         {"Wok", "Llo", "Rok"}, 0x02, 2, 0xF8, 218, "Wok, Llo, Rok, 05.67, 30.12, 50.45"},
        // Nothing required: the tester measured only the feet, so the wrist is not used.
        {"nothing required, feet measured only", line("99.99", "--", "30.12", "OK", "50.45"), 0, 0, {},
         {"W- ", "Lok", "Rok"}, 0, 0, 0xFF, 41, "W- , Lok, Rok, -, 30.12, 50.45"},
        {"nothing required, both measured", line("05.67", "OK", "30.12", "OK", "99.99"), 0, 0, {},
         {"Wok", "Lok", "Rhi"}, 0x20, 7, 0xC0, 383, "Wok, Lok, Rhi, 05.67, 30.12, 100.00"},
        {"a required wrist reported unmeasured is judged on its value", line("00.10", "--", "30.12", "OK", "50.45"),
         -1, -1, {}, {"Wlo", "Lok", "Rok"}, 0x01, 1, 0xFE, 108, "Wlo, Lok, Rok, 00.10, 30.12, 50.45"},
        // Communication failures: no byte, no pulse, the failure line.
        {"reply of 70 characters", line("05.67", "OK", "30.12", "OK", "50.45").left(70), -1, -1, {},
         {"", "", ""}, 0x80, 16, -1, 0, "ComFail,  *,  *,  *,  *,  *"},
        {"wrong literal", line("05.67", "OK", "30.12", "OK", "50.45").replace(QStringLiteral(", R="),
                                                                              QStringLiteral(", r=")),
         -1, -1, {}, {"", "", ""}, 0x80, 16, -1, 0, "ComFail,  *,  *,  *,  *,  *"},
        {"unknown wrist status", line("05.67", "XX", "30.12", "OK", "50.45"), -1, -1, {}, {"", "", ""}, 0x80, 16,
         -1, 0, "ComFail,  *,  *,  *,  *,  *"},
        {"foot high limit in the other form",
         ReplyLine("05.67", "OK", "30.12", "OK", "50.45", "00.75M<W<10.00M, 00.75M<F<999.8M"), -1, -1, {},
         {"", "", ""}, 0x80, 16, -1, 0, "ComFail,  *,  *,  *,  *,  *"},
        {"garbage", QStringLiteral("\x01\x7f garbled %%% W=?"), -1, -1, {}, {"", "", ""}, 0x80, 16, -1, 0,
         "ComFail,  *,  *,  *,  *,  *"},
    };
    // clang-format on
}

class ReplyTable : public testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyTable, GivesTheVerdictTheSignalAndTheLogLine)
{
    const ReplyCase& c = GetParam();
    TestStation t;
    const qint32 row = t.addEmployee(QStringLiteral("Brandt"), QStringLiteral("Odile"), c.wristRequired, c.footRequired);
    EmployeeRecord& employee = t.employee(row);
    employee.WristMin = c.own.wristMin;
    employee.WristMax = c.own.wristMax;
    employee.FootMin = c.own.footMin;
    employee.FootMax = c.own.footMax;
    std::unique_ptr<SerialPort> port = t.serialPorts.createPort();
    // The factory also lists the ports it made; the newest entry is the fake behind the port just
    // created, and it shows what was written.
    auto& fake = *t.serialPorts.ports().back();
    OpenTesterPort(t.program, *port);
    // Whatever opening the port did is dropped here, so that the checks below see the answer to
    // the reply alone.
    fake.clearTimeline();

    t.program.test.TesterBuffer = c.reply;
    const TestOutcome outcome = JudgeMeterReading(t.program);
    // An unreadable reply is neither answered nor logged here. Its "ComFail" line must already
    // come from JudgeMeterReading, since the log is compared in both cases.
    if (!outcome.commFailed) {
        SendResultToTester(t.program, *port,
                           ResultPulseCode(outcome.wristStatus, outcome.leftFootStatus, outcome.rightFootStatus));
        LogTestResult(t.program, outcome);
    }

    const CurrentTest& test = t.program.test;
    // The reading counts as done even when the reply could not be read.
    EXPECT_EQ(test.ReadingDone, 1);
    EXPECT_EQ(test.FailFlags, c.failFlags);
    EXPECT_EQ(test.ResultState, c.resultState);
    EXPECT_EQ(test.CommFailed, c.verdictByte < 0 ? -1 : 0);
    // After a communication failure the statuses stay as the earlier test left them.
    EXPECT_EQ(QStringList({test.WristStatus, test.LeftFootStatus, test.RightFootStatus}),
              QStringList({c.statuses[0], c.statuses[1], c.statuses[2]}));
    if (c.verdictByte < 0) {
        // An empty timeline rules out a DTR pulse as well as a byte.
        EXPECT_TRUE(fake.timeline().empty());
    } else {
        EXPECT_EQ(fake.written(), QByteArray(1, char(c.verdictByte)));
        EXPECT_EQ(fake.lastDtrLowTime(), c.dtrLowMilliseconds);
    }
    EXPECT_EQ(t.log(), QByteArray(kLogHead) + c.logTail + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Replies, ReplyTable, testing::ValuesIn(ReplyCases()),
                         [](const testing::TestParamInfo<ReplyCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique. "wrist-only" becomes "wrist_only",
                             // so two cases must not differ in punctuation alone. The cast is
                             // needed because std::isalnum is undefined for negative char values.
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// ---- Edge cases of one strap, by the pure judge ---------------------------

struct StrapCase {
    const char* name;
    QString reply;
    OwnLimits own;
    const char* wristStatus;
    // Compared exactly. A used strap at the top of its range reads as the range itself: 99.99
    // becomes 100, and 999.9 becomes 1000 when the limits have the 1000 megohm form.
    float wristReading;
    // The number drops its leading zero, so 0.5 is shown as ".5", while zero stays "0". At the top
    // of the range ">" replaces "=".
    const char* wristLabel;
};

void PrintTo(const StrapCase& c, std::ostream* out)
{
    *out << c.name;
}

class StrapEdges : public testing::TestWithParam<StrapCase> {};

// The foot readings pass in each case, so only the wrist varies. A reading equal to the high limit
// passes. In the 100 megohm range a low limit under 0.005 has no effect: a reading of 0 passes
// with 0.004 and is low with 0.005. In the 1000 megohm range 0.001 is already enough to make 0
// low.
TEST_P(StrapEdges, JudgeTheWristByItsRange)
{
    const StrapCase& c = GetParam();
    EmployeeRecord employee;
    employee.WristRequired = employee.FootRequired = -1;
    employee.WristMin = c.own.wristMin;
    employee.WristMax = c.own.wristMax;
    const TestOutcome outcome = JudgeReply(c.reply, employee, CurrentTest());
    // Without a readable reply the statuses would be those of the empty earlier test, so the case
    // stops here.
    ASSERT_FALSE(outcome.commFailed);
    EXPECT_EQ(outcome.wristStatus, QString::fromLatin1(c.wristStatus));
    EXPECT_EQ(outcome.straps.WristResistance, c.wristReading);
    EXPECT_EQ(outcome.wristResultLabel, QString::fromLatin1(c.wristLabel));
}

// clang-format off
const StrapCase strapCases[] = {
    {"low limit 0.004 never gives low", ReplyLine("00.00", "OK", "30.12", "OK", "50.45"), {0.004f, 0, 0, 0}, "Wok",
     0, "  OK     = 0 Meg"},
    {"low limit 0.005 does", ReplyLine("00.00", "OK", "30.12", "OK", "50.45"), {0.005f, 0, 0, 0}, "Wlo", 0,
     "**LOW** = 0 Meg"},
    {"an own limit of 0.001 replaces the tester's", ReplyLine("00.50", "OK", "30.12", "OK", "50.45"),
     {0.001f, 0, 0, 0}, "Wok", 0.5f, "  OK     = .5 Meg"},
    {"a negative own limit leaves the tester's", ReplyLine("00.50", "OK", "30.12", "OK", "50.45"),
     {-1.0f, 0, 0, 0}, "Wlo", 0.5f, "**LOW** = .5 Meg"},
    {"equal to the high limit is OK", ReplyLine("10.00", "OK", "30.12", "OK", "50.45"), {}, "Wok", 10.0f,
     "  OK     = 10 Meg"},
    {"above the high limit", ReplyLine("10.01", "HI", "30.12", "OK", "50.45"), {}, "Whi", 10.01f,
     "**HIGH** = 10.01 Meg"},
    {"99.99 is the top of the range even under a high limit of 99.99", ReplyLine("99.99", "HI", "30.12", "OK", "50.45"),
     {0, 99.99f, 0, 0}, "Whi", 100.0f, "**HIGH** > 100 Meg"},
    {"999.9 is the top of the 1000 megohm range",
     ReplyLine("999.9", "HI", "030.1", "OK", "050.4", "000.7M<W<999.8M, 000.7M<F<999.8M"), {}, "Whi", 1000.0f,
     "**HIGH** > 1000 Meg"},
    {"no 0.005 floor in the 1000 megohm range",
     ReplyLine("000.0", "OK", "030.1", "OK", "050.4", "000.0M<W<010.0M, 000.7M<F<999.8M"), {0.001f, 0, 0, 0}, "Wlo",
     0, "**LOW** = 0 Meg"},
    {"a low limit of 0 is never low in the 1000 megohm range",
     ReplyLine("000.0", "OK", "030.1", "OK", "050.4", "000.0M<W<010.0M, 000.7M<F<999.8M"), {}, "Wok", 0,
     "  OK     = 0 Meg"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Straps, StrapEdges, testing::ValuesIn(strapCases));

// Each employee here needs one strap only, and the other must not fail whatever it reads. The left
// foot's 99.99 is above the limit of 99.98 and the wrist's 999.9 is above 10, yet neither becomes
// a failure; only the label tells that the range was exceeded.
TEST(ReadingJudge, NotUsedStrapsShowTheirReadingOrTheRange)
{
    EmployeeRecord wristOnly;
    wristOnly.WristRequired = -1;
    const TestOutcome hundred = JudgeReply(ReplyLine("05.67", "OK", "99.99", "OK", "50.45"), wristOnly, CurrentTest());
    EXPECT_EQ(hundred.leftResultLabel, QStringLiteral("not used > 100 Meg"));
    EXPECT_EQ(hundred.rightResultLabel, QStringLiteral("not used = 50.45 Meg"));
    EXPECT_EQ(hundred.straps.LeftFootResistance, 99.99f); // a strap not used keeps its reading
    EXPECT_EQ(hundred.failFlags, 0);

    EmployeeRecord footOnly;
    footOnly.FootRequired = -1;
    const TestOutcome thousand = JudgeReply(
        ReplyLine("999.9", "OK", "030.1", "OK", "050.4", "000.7M<W<010.0M, 000.7M<F<999.8M"), footOnly, CurrentTest());
    EXPECT_EQ(thousand.wristStatus, QStringLiteral("W- "));
    EXPECT_EQ(thousand.wristResultLabel, QStringLiteral("not used > 1000 Meg"));
}

// A limit label has a value only where the tester's limit is in force. With an own foot maximum of
// 50 there is no label text, while the limit used in judging is 50.
TEST(ReadingJudge, LimitLabelsShowTheTestersLimitsAndLeaveOwnOnes)
{
    EmployeeRecord employee;
    employee.WristRequired = employee.FootRequired = -1;
    employee.FootMax = 50.0f;
    const TestOutcome outcome = JudgeReply(ReplyLine("05.67", "OK", "30.12", "OK", "40.45"), employee, CurrentTest());
    EXPECT_EQ(outcome.wristLoLabel, QStringLiteral(" .75 Meg"));
    EXPECT_EQ(outcome.wristHiLabel, QStringLiteral(" 10 Meg"));
    EXPECT_EQ(outcome.footLoLabel, QStringLiteral(" .75 Meg"));
    EXPECT_EQ(outcome.footHiLabel, std::nullopt);
    EXPECT_EQ(outcome.straps.FootMaxLimit, 50.0f);

    // Back at 0, the employee has no own maximum and the tester's limit is shown as its range:
    // 99.98 as "100 Meg" and 999.8 as "1000 Meg".
    employee.FootMax = 0;
    EXPECT_EQ(JudgeReply(ReplyLine("05.67", "OK", "30.12", "OK", "40.45"), employee, CurrentTest()).footHiLabel,
              QStringLiteral("100 Meg"));
    EXPECT_EQ(JudgeReply(ReplyLine("005.6", "OK", "030.1", "OK", "040.4", "000.7M<W<010.0M, 000.7M<F<999.8M"), employee,
                         CurrentTest())
                  .footHiLabel,
              QStringLiteral("1000 Meg"));
}

// The foot limit of 50 comes from the reply, so 60.00 is high without an own limit. Wrist low 0x01
// and right foot high 0x20 make 0x21, and the state is the right foot's 7.
TEST(ReadingJudge, WristLowAndRightFootHighSetBothBitsAndTheLastState)
{
    EmployeeRecord employee;
    employee.WristRequired = employee.FootRequired = -1;
    const TestOutcome outcome = JudgeReply(
        ReplyLine("00.10", "LO", "30.12", "OK", "60.00", "00.75M<W<10.00M, 00.75M<F<50.00M"), employee, CurrentTest());
    EXPECT_EQ(outcome.failFlags, 0x21);
    EXPECT_EQ(outcome.resultState, 7);
    EXPECT_EQ(outcome.wristResultLabel, QStringLiteral("**LOW** = .1 Meg"));
    EXPECT_EQ(outcome.rightResultLabel, QStringLiteral("**HIGH** = 60 Meg"));
}

// The earlier flags are set to differ, wrist measured and feet not, so the test can tell a value
// that was kept from one that was read. "XX" leaves the wrist flag alone, while the readable foot
// status turns its flag on.
TEST(ReadingJudge, CommunicationFailureKeepsTheEarlierStatusesAndMeasuredFlags)
{
    CurrentTest before;
    before.WristStatus = QStringLiteral("Wok");
    before.LeftFootStatus = QStringLiteral("Lok");
    before.RightFootStatus = QStringLiteral("Rok");
    before.WristMeasured = -1;
    before.FootMeasured = 0;
    const TestOutcome outcome = JudgeReply(ReplyLine("05.67", "XX", "30.12", "OK", "50.45"), EmployeeRecord(), before);
    EXPECT_TRUE(outcome.commFailed);
    EXPECT_EQ(outcome.wristStatus, QStringLiteral("Wok"));
    EXPECT_TRUE(outcome.wristMeasured); // the garbled status leaves it as it was
    EXPECT_TRUE(outcome.footMeasured);  // "M=OK" was read
    EXPECT_EQ(outcome.wristResultLabel, QStringLiteral("    -    "));
    EXPECT_EQ(outcome.wristLoLabel, std::nullopt);
    // The readings and the limits in force are still read from the line.
    EXPECT_EQ(outcome.straps.WristResistance, 5.67f);
    EXPECT_EQ(outcome.straps.FootMaxLimit, 99.98f);
}

// ---- The station form ------------------------------------------------------

TEST(StationJudge, StationWithoutEmployeeJudgesAndLogsNothing)
{
    TestStation t;
    t.addEmployee();
    t.program.stations.StationMeterBuffer[3] = ReplyLine("05.67", "OK", "30.12", "OK", "50.45");
    const StationJudgement judgement = JudgeStationReading(t.program, 3);
    EXPECT_FALSE(judgement.passed);
    EXPECT_EQ(judgement.verdict, std::nullopt);
    EXPECT_TRUE(t.program.stations.StationStatusGrid[4][StationTable::ActionColumn].isEmpty());
    EXPECT_FALSE(t.fileExists(QStringLiteral("LOG.TXT")));
}

// The station's employee is not the last one added, so CurrentEmployee has to come from the
// station table. The verdict holds the pulse code, the byte and the DTR time in milliseconds. A
// pass has code 1, although its ResultState is 0.
TEST(StationJudge, ValidReplyPassesLogsAndGivesItsVerdict)
{
    TestStation t;
    const qint32 row = t.addEmployee();
    t.addEmployee(QStringLiteral("Other"), QStringLiteral("Person"));
    StationTable& stations = t.program.stations;
    stations.StationEmployee[2] = row;
    stations.StationMeterBuffer[2] = ReplyLine("05.67", "OK", "30.12", "OK", "50.45");

    const StationJudgement judgement = JudgeStationReading(t.program, 2);
    EXPECT_TRUE(judgement.passed);
    EXPECT_EQ(judgement.verdict, (ResultPulse{1, 0xFF, 41}));
    EXPECT_EQ(t.program.employees.CurrentEmployee, row);
    EXPECT_EQ(stations.StationStatusGrid[3][StationTable::ActionColumn], QStringLiteral("Checking Readings"));
    // The readings column shows the reply as received, not the judged values.
    EXPECT_EQ(stations.StationStatusGrid[3][StationTable::ReadingsColumn], stations.StationMeterBuffer[2]);
    EXPECT_EQ(t.log(), QByteArray(kLogHead) + "Wok, Lok, Rok, 05.67, 30.12, 50.45\r\n");
}

// Both replies go through station 0 one after the other, so the second is judged while the first
// one's failure is still stored. Right foot low has pulse code 6, not the 3 used in ResultState.
TEST(StationJudge, FailingReplyGivesItsVerdictAndBrokenReplyNone)
{
    TestStation t;
    const qint32 row = t.addEmployee();
    StationTable& stations = t.program.stations;
    stations.StationEmployee[0] = row;
    stations.StationMeterBuffer[0] = ReplyLine("05.67", "OK", "30.12", "OK", "00.10");
    const StationJudgement failed = JudgeStationReading(t.program, 0);
    EXPECT_FALSE(failed.passed);
    EXPECT_EQ(failed.verdict, (ResultPulse{6, 0xE0, 328}));

    // The earlier verdict must not go out again for a reply that broke off.
    stations.StationMeterBuffer[0] = stations.StationMeterBuffer[0].left(40);
    const StationJudgement broken = JudgeStationReading(t.program, 0);
    EXPECT_FALSE(broken.passed);
    EXPECT_EQ(broken.verdict, std::nullopt);
    // The broken reply is logged too, under the same employee and after the failed test.
    EXPECT_EQ(t.log(), QByteArray(kLogHead) + "Wok, Lok, Rlo, 05.67, 30.12, 00.10\r\n" + kLogHead
                           + "ComFail,  *,  *,  *,  *,  *\r\n");
}

} // namespace
