/*
 * Checks the values the test window displays: its close timeout, limit labels, fixed texts by
 * language and the view of one employee. The tests call the text functions directly and compare
 * returned values, so no window is opened. Settings are changed between calls within a test, which
 * shows that the texts follow the settings at the time of the call.
 */
#include "teststation/TestWindowText.h"

#include "teststation/TestStation.h"

#include <gtest/gtest.h>

namespace {

// The Chinese texts checked below carry this line end as part of the string, so comparisons have
// to include it.
const QString chineseEnd = QStringLiteral("\r\n");

TEST(TestWindowText, TheCloseTimerStartsWithTheTestTimeoutOrThirtySeconds)
{
    Settings settings;
    // Values from 1 to 29 seconds are used as they are. Zero and negative values fall back to 30
    // seconds, and 45 is held at 30, so the result stays between 1000 and 30000.
    const std::pair<qint16, int> cases[] = {{0, 30000}, {-5, 30000}, {1, 1000}, {29, 29000}, {30, 30000}, {45, 30000}};
    for (const auto& [seconds, milliseconds] : cases) {
        settings.TestTimeoutSecs = seconds;
        EXPECT_EQ(TestTimeoutMilliseconds(settings), milliseconds) << seconds;
    }
}

// The low limit is rounded to two decimals and loses its leading zero: 0.754 gives ".75". Whether
// to show "DipSw" is decided on the unrounded value, so 0.001 reads "0 Meg" although it rounds to
// zero.
TEST(TestWindowText, OwnLimitLabelsRoundTheLowLimitAndShowDipSwForTheTestersLimit)
{
    // clang-format off
    const std::pair<float, const char*> low[] = {
        {0.754f, " .75 Meg"}, {0.755f, " .76 Meg"}, {0.75f, " .75 Meg"}, {12.5f, " 12.5 Meg"},
        {1.0f, " 1 Meg"},     {0.001f, " 0 Meg"},   {0, "DipSw"},          {-1, "DipSw"},
    };
    // clang-format on
    for (const auto& [limit, label] : low)
        EXPECT_EQ(OwnLowLimitLabel(limit), QString::fromUtf8(label)) << limit;
    // High limits are not rounded: 0.754 keeps its third decimal here, unlike in the low labels.
    const std::pair<float, const char*> high[] = {
        {10, " 10 Meg"}, {0.754f, " .754 Meg"}, {99.98f, " 99.98 Meg"}, {0, "DipSw"}, {-1, "DipSw"},
    };
    for (const auto& [limit, label] : high)
        EXPECT_EQ(OwnHighLimitLabel(limit), QString::fromUtf8(label)) << limit;
}

TEST(TestWindowText, FixedTextsInEnglishAndInChinese)
{
    TestStation t;
    t.program.settings.CompanyName = QStringLiteral("Norrvik Works");
    const TestWindowFixedTexts english = FixedTestWindowTexts(t.program);
    EXPECT_EQ(english.caption, QStringLiteral("Norrvik Works ESD Protection Test Results"));
    EXPECT_EQ(english.operatorFrame, QStringLiteral("Operator Information"));
    EXPECT_EQ(english.actionFrame, QStringLiteral("Action:"));
    EXPECT_EQ(english.resultsFrame, QStringLiteral("Results"));
    EXPECT_EQ(english.cancelCaption, QStringLiteral("Cancel"));
    EXPECT_EQ(english.labels.value(104), QStringLiteral("Operator's Name:"));
    EXPECT_EQ(english.labels.value(143), QStringLiteral("Right foot:"));
    EXPECT_EQ(english.labels.size(), 13);

    // The offset is added to a text's number to reach its translation: label 104 is taken from
    // string 504. The label is still found under 104, whatever the language.
    t.program.settings.LanguageOffset = 400;
    t.program.settings.ChineseMode = -1;
    const TestWindowFixedTexts chinese = FixedTestWindowTexts(t.program);
    EXPECT_EQ(chinese.caption, QStringLiteral("Norrvik Works ESD Protection Test Results"));
    EXPECT_EQ(chinese.operatorFrame, QStringLiteral("Operator Information"));
    EXPECT_EQ(chinese.actionFrame, QStringLiteral("Action"));
    EXPECT_EQ(chinese.resultsFrame, QStringLiteral("Results"));
    EXPECT_EQ(chinese.labels.value(104), t.program.strings.text(504));
    EXPECT_TRUE(chinese.labels.value(104).endsWith(chineseEnd));
    // No leading "&" to remove: the shortcut letter stays marked.
    EXPECT_EQ(chinese.cancelCaption, QStringLiteral("取消(&C)") + chineseEnd);

    // Both settings change together: the offset picks the Spanish block, and the Chinese mode has
    // to be off again.
    t.program.settings.LanguageOffset = 100;
    t.program.settings.ChineseMode = 0;
    EXPECT_EQ(FixedTestWindowTexts(t.program).caption,
              QStringLiteral("Norrvik Works Resultados de la prueba de protección ESD"));
}

// A strap that is not required is disabled and left out of the instruction. With neither required,
// the display does not show two unused straps: both stay enabled as "if switch" and the full
// instruction appears.
TEST(TestWindowText, TheRequiredStrapsDecideTheUsedLabelsAndTheInstruction)
{
    TestStation t;
    const QString all = QStringLiteral("Please plug in wrist strap, Step on foot plate, Press and hold the button.");
    struct Case {
        qint16 wrist;
        qint16 foot;
        const char* wristUsed;
        const char* footUsed;
        bool wristEnabled;
        bool footEnabled;
        QString instruction;
    };
    const Case cases[] = {
        {-1, -1, "Required", "Required", true, true, all},
        {-1, 0, "Required", "not used", true, false,
         QStringLiteral("Please plug in wrist strap, Press and hold the button.")},
        {0, -1, "not used", "Required", false, true, QStringLiteral("Step on foot plate, Press and hold the button.")},
        {0, 0, "if switch", "if switch", true, true, all},
    };
    for (const Case& c : cases) {
        // A record outside the employee table is enough, since the view is built from the one
        // passed in.
        EmployeeRecord employee;
        employee.EmployeeFullName = QStringLiteral("Brandt, Odile");
        employee.WristRequired = c.wrist;
        employee.FootRequired = c.foot;
        employee.WristMin = 0.5f;
        // A negative limit and the untouched WristMax both have to come out as "DipSw".
        employee.FootMax = -1;
        const TestWindowEmployeeView view = TestWindowEmployeeViewOf(t.program, employee);
        // Adds the case to a failure message: wrist -1 and foot 0 end it with "-10".
        const auto label = [&](const char* what) { return testing::Message() << what << " " << c.wrist << c.foot; };
        EXPECT_EQ(view.name, QStringLiteral("Brandt, Odile"));
        EXPECT_EQ(view.wristUsed, QString::fromLatin1(c.wristUsed)) << label("wrist used");
        EXPECT_EQ(view.footUsed, QString::fromLatin1(c.footUsed)) << label("foot used");
        EXPECT_EQ(view.wristEnabled, c.wristEnabled) << label("wrist enabled");
        EXPECT_EQ(view.footEnabled, c.footEnabled) << label("foot enabled");
        EXPECT_EQ(view.instruction, c.instruction) << label("instruction");
        EXPECT_EQ(view.wristLo, QStringLiteral(" .5 Meg"));
        EXPECT_EQ(view.wristHi, QStringLiteral("DipSw"));
        EXPECT_EQ(view.footHi, QStringLiteral("DipSw"));
    }
}

} // namespace
