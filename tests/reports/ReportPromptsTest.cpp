/*
 * Checks how text typed into the report prompts becomes a date, a month or a work group. The first
 * tests call the parsing functions directly and pass the current day in, so their results do not
 * depend on a clock. The tests with the ReportPromptBoxes fixture queue an answer, call the prompt
 * function, and then read the result from the report selection that the program shares. Taking the
 * shown boxes also empties their list, so a later check sees just the boxes shown since the last
 * take.
 */
#include "reports/ReportPrompts.h"

#include "support/QtPrinters.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

// Yearless dates and the century of two-digit years are worked out from this day. The date box
// also has to offer it as its default, so it must agree with the day on the clock of TestProgram.
const QDate Today(2026, 12, 15);
const QLocale UnitedStates(QLocale::English, QLocale::UnitedStates);

} // namespace

TEST(ReportPrompts, DatesAreReadInTheOrderOfTheLocalesShortForm)
{
    struct Case {
        QLocale locale;
        const char* typed;
        QDate expected;
    };
    // The same digits give different dates by locale: "5/3/2026" is 5 March in the United Kingdom,
    // while in the United States "3-5-2026" is 5 March. Text that is no date must give an invalid
    // QDate, which compares equal to QDate().
    const Case cases[] = {
        {UnitedStates, "12/14/26", QDate(2026, 12, 14)},
        {UnitedStates, "12/14/2026", QDate(2026, 12, 14)},
        {UnitedStates, " 3-5-2026 ", QDate(2026, 3, 5)},
        {UnitedStates, "2026-03-05", QDate(2026, 3, 5)}, // a year first reads year, month, day
        {UnitedStates, "12/14", QDate(2026, 12, 14)},    // no year: this year
        {UnitedStates, "Monday, December 14, 2026", QDate(2026, 12, 14)},
        {QLocale(QLocale::German, QLocale::Germany), "14.12.26", QDate(2026, 12, 14)},
        {QLocale(QLocale::German, QLocale::Germany), "5.3.2026", QDate(2026, 3, 5)},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "5/3/2026", QDate(2026, 3, 5)},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "2026/3/5", QDate(2026, 3, 5)},
        {QLocale(QLocale::Hungarian, QLocale::Hungary), "2026. 03. 05.", QDate(2026, 3, 5)},
        // No date: a month or day past its end, too many or too few numbers, words, a three-digit year.
        {UnitedStates, "13/14/2026", QDate()},
        {UnitedStates, "2/30/2026", QDate()},
        {UnitedStates, "12/14/2026/1", QDate()},
        {UnitedStates, "14", QDate()},
        {UnitedStates, "next Monday", QDate()},
        {UnitedStates, "12/14/026", QDate()},
        {UnitedStates, "", QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadPromptDate(c.locale, QString::fromUtf8(c.typed), Today), c.expected)
            << c.typed << " in " << c.locale.name().toStdString();
}

TEST(ReportPrompts, ATwoDigitYearMoreThanThirtyYearsBackMovesACenturyOn)
{
    // Counted from 2026, 1995 lies 31 years back and moves on to 2095, while 1996 lies exactly 30
    // years back and stays.
    EXPECT_EQ(ReadPromptDate(UnitedStates, QStringLiteral("3/5/95"), Today), QDate(2095, 3, 5));
    EXPECT_EQ(ReadPromptDate(UnitedStates, QStringLiteral("3/5/96"), Today), QDate(1996, 3, 5));
    EXPECT_EQ(ReadPromptDate(UnitedStates, QStringLiteral("3/5/1995"), Today), QDate(1995, 3, 5))
        << "a year typed in full stays";
}

TEST(ReportPrompts, TheLocaleProbeExchangesDayAndMonthOnlyForALocaleThatReadsItsOwnDatesTheOtherWay)
{
    // The probe is 12 October 1999. Both of its numbers are below 13, so a reading with day and
    // month exchanged is still a valid date, 10 December, and the month alone tells which order
    // was used.
    const QDate probeReadAsDecember(1999, 12, 10);
    const QDate probeReadAsOctober(1999, 10, 12);
    struct Case {
        QDate read;
        QDate probe;
        QDate expected;
    };
    const Case cases[] = {
        {QDate(2026, 5, 3), probeReadAsDecember, QDate(2026, 3, 5)},
        // Only a day below 13 can be a month.
        {QDate(2026, 5, 12), probeReadAsDecember, QDate(2026, 12, 5)},
        {QDate(2026, 5, 13), probeReadAsDecember, QDate(2026, 5, 13)},
        {QDate(2026, 3, 25), probeReadAsDecember, QDate(2026, 3, 25)},
        {QDate(2026, 5, 3), probeReadAsOctober, QDate(2026, 5, 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyLocaleProbe(c.read, c.probe), c.expected) << c.read.toString(Qt::ISODate).toStdString();
    // Every locale's own reading gives its probe back as October.
    for (const QLocale& locale : {UnitedStates, QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::Chinese, QLocale::Taiwan), QLocale(QLocale::French, QLocale::France)})
        EXPECT_EQ(ReadLocaleDate(locale, locale.toString(QDate(1999, 10, 12), QLocale::ShortFormat), Today).month(), 10)
            << locale.name().toStdString();
}

class ReportPromptBoxes : public ::testing::Test {
protected:
    TestProgram t;
    // Refers into t, so it must stay declared after it.
    ReportSelection& selection = t.program.reportSelection;
};

TEST_F(ReportPromptBoxes, ADatePromptOffersTodayAndLeavesNoDateWhenCancelledOrNoDate)
{
    // An earlier date is stored first to show that the box offers the current day and not the last
    // choice.
    selection.ReportDate = QDate(2026, 1, 2);
    // The default text itself is the answer, so "12/15/26" has to read back as the day it was made
    // from.
    t.ui.answerInputWithDefault();
    GetReportDate(t.program);
    EXPECT_EQ(selection.ReportDate, Today);
    const auto shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Please enter the date of the day to generate a report for "));
    EXPECT_EQ(shown[0].caption, QStringLiteral("Date"));
    EXPECT_EQ(shown[0].defaultText, QStringLiteral("12/15/26"));

    // A cancelled box and an empty answer both leave an invalid date without an "Illegal date"
    // message; the two texts taken below are the prompts alone.
    t.ui.answerInput(std::nullopt);
    GetReportStartDate(t.program);
    EXPECT_FALSE(selection.ReportStartDate.isValid());
    t.ui.answerInput(QString());
    GetReportStopDate(t.program);
    EXPECT_FALSE(selection.ReportStopDate.isValid());
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{"Please enter the starting date to generate a report for ",
                                                  "Please enter the stopping date to generate a report for "}));

    // Unlike an empty answer, text that cannot be read brings a second message, and it still
    // clears the date stored by the first prompt.
    t.ui.answerInput(QStringLiteral("yesterday"));
    GetReportDate(t.program);
    EXPECT_FALSE(selection.ReportDate.isValid()) << "a date given before is gone";
    EXPECT_EQ(t.ui.takeShownTexts(),
              (QStringList{"Please enter the date of the day to generate a report for ", "Illegal date"}));
}

TEST_F(ReportPromptBoxes, TheMonthIsRoundedAndStoredUnchecked)
{
    struct Case {
        std::optional<QString> answer;
        // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A number too large for
        // 16 bits stops at 32767 instead of wrapping round, and text without a leading number
        // gives 0.
        qint16 expected;
    };
    // clang-format off
    const Case cases[] = {
        {QStringLiteral("3"), 3},   {QStringLiteral(" 12"), 12}, {QStringLiteral("13"), 13},
        {QStringLiteral("2.5"), 2}, {QStringLiteral("3.5"), 4},  {QStringLiteral("4th"), 4},
        {QString(), 0},             {std::nullopt, 0},           {QStringLiteral("March"), 0},
        {QStringLiteral("99999"), 32767},
    };
    // clang-format on
    for (const Case& c : cases) {
        t.ui.answerInput(c.answer);
        GetReportMonth(t.program);
        EXPECT_EQ(selection.ReportMonth, c.expected) << c.answer.value_or(QStringLiteral("(cancel)")).toStdString();
        const auto shown = t.ui.takeShown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, QStringLiteral("Month of report"));
        // The default is the same on each pass although the pass before stored another month, so
        // it does not come from ReportMonth.
        EXPECT_EQ(shown[0].defaultText, QStringLiteral(" 12"));
    }
}

TEST_F(ReportPromptBoxes, TheWorkGroupIsStoredAsTyped)
{
    t.ui.answerInputWithDefault();
    GetReportWorkGroup(t.program);
    EXPECT_EQ(selection.ReportWorkGroup, QStringLiteral(" ")) << "the untouched default: every group";
    t.ui.answerInput(QStringLiteral("PCB;SMT"));
    GetReportWorkGroup(t.program);
    EXPECT_EQ(selection.ReportWorkGroup, QStringLiteral("PCB;SMT"));
    // Cancelling does not keep the "PCB;SMT" stored before; it leaves an empty group, without the
    // blank that the default has.
    t.ui.answerInput(std::nullopt);
    GetReportWorkGroup(t.program);
    EXPECT_EQ(selection.ReportWorkGroup, QString());
    const auto shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Please enter a work group designator of the employees to include in the "
                                            "report, or leave blank to include all employees."));
    EXPECT_EQ(shown[0].caption, QStringLiteral("Work group designator"));
}
