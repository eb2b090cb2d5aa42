/*
 * Pins down how numbers, dates, lists and error texts are written and read, down to single blanks,
 * roundings and odd input. Most tests run a table of inputs and expected results through one
 * function and name the failing row in the message. Functions that need the current date take it
 * as an argument, so the results do not change with the day of the run. One test repeats a few of
 * the calls under a default locale with a decimal comma, which a guard object sets and puts back.
 */
#include "platform/TextRoutines.h"

#include <QLocale>
#include <QTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Two-digit years turn over at thirty years before this date: 96 stays 1996, exactly thirty back,
// while 95 is thirty-one back and becomes 2095.
const QDate Today2026(2026, 12, 15);

// Sets a default locale with a decimal comma for one test, so that any locale use shows.
class GermanDefaultLocale {
public:
    GermanDefaultLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanDefaultLocale() { QLocale::setDefault(previous_); }

private:
    // A default-constructed QLocale copies the current default. Members are initialized before the
    // constructor body runs, so this holds the old locale by the time setDefault replaces it.
    QLocale previous_;
};

} // namespace

TEST(FixedDecimals, RoundTheExactSingleHalfToEvenAndWriteNegativesAsAutomatic)
{
    struct Case {
        QString (*format)(float);
        const char* name;
        float value;
        const char* expected;
    };
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    // Zero is decided on the value before rounding: 0.0 gives "0.00", but 0.004 is not zero and
    // gives the padded "000.00". NaN takes the text of zero, and a negative value of whatever size
    // becomes minus one. Padding comes after rounding, so 9.996 carries to 10.00 and is then
    // filled to "010.00". The short format fills to two whole digits instead of three; longer
    // numbers keep all their digits.
    const Case cases[] = {
        {FormatHundredths, "hundredths", 12.345f, "012.35"}, // held as 12.3450003
        {FormatHundredths, "hundredths", 2.675f, "002.67"},  // held as 2.67499995
        {FormatHundredths, "hundredths", 9.996f, "010.00"},
        {FormatHundredths, "hundredths", 0.3f, "000.30"},
        {FormatHundredths, "hundredths", 0.004f, "000.00"},
        {FormatHundredths, "hundredths", 0.0f, "0.00"},
        {FormatHundredths, "hundredths", notANumber, "0.00"},
        {FormatHundredths, "hundredths", -0.5f, "-1.00"},
        {FormatHundredths, "hundredths", -123.0f, "-1.00"},
        {FormatHundredths, "hundredths", 1234.5f, "1234.50"},
        {FormatHundredths, "hundredths", 1e20f, "100000002004087734272.00"},
        {FormatThousandths, "thousandths", 9.9996f, "010.000"},
        {FormatThousandths, "thousandths", 0.75f, "000.750"},
        {FormatThousandths, "thousandths", 0.0f, "0.000"},
        {FormatThousandths, "thousandths", -1.0f, "-1.000"},
        {FormatTenths, "tenths", 0.25f, "000.2"}, // an exact half goes to the even neighbour
        {FormatTenths, "tenths", 0.75f, "000.8"},
        {FormatTenths, "tenths", 0.35f, "000.3"}, // held as 0.349999994
        {FormatTenths, "tenths", 0.0f, "0.0"},
        {FormatTenths, "tenths", -7.0f, "-1.0"},
        {FormatHundredthsShort, "short", 5.5f, "05.50"},
        {FormatHundredthsShort, "short", 123.456f, "123.46"},
        {FormatHundredthsShort, "short", 0.125f, "00.12"},
        {FormatHundredthsShort, "short", 0.0f, "0.00"},
        {FormatHundredthsShort, "short", -2.0f, "-1.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.format(c.value), QString::fromLatin1(c.expected)) << c.name << " of " << c.value;
}

TEST(FormatUsDate, MonthDayFourDigitYearAndNothingForNoDate)
{
    EXPECT_EQ(FormatUsDate(QDate(2004, 3, 5)), QStringLiteral("03/05/2004"));
    // Years below 1000 are filled to four digits.
    EXPECT_EQ(FormatUsDate(QDate(999, 12, 31)), QStringLiteral("12/31/0999"));
    EXPECT_EQ(FormatUsDate(QDate()), QString());
}

TEST(FormatLogTime, TwoDigitsEachOnTheTwentyFourHourClockFromATimeOrItsSeconds)
{
    EXPECT_EQ(FormatLogTime(QTime(0, 0, 0)), QStringLiteral("00:00:00"));
    EXPECT_EQ(FormatLogTime(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
    // Milliseconds are cut off, not rounded, so the last second of a day does not turn into
    // 24:00:00.
    EXPECT_EQ(FormatLogTime(QTime(23, 59, 59, 999)), QStringLiteral("23:59:59"));
    // The overload for seconds counts from midnight: 46800 + 240 + 50 = 47090 gives 13:04:50. The
    // largest value within a day is 86399.
    EXPECT_EQ(FormatLogTime(13 * 3600 + 4 * 60 + 50), QStringLiteral("13:04:50"));
    EXPECT_EQ(FormatLogTime(86399), QStringLiteral("23:59:59"));
}

TEST(FormatNumberText, SignPlaceSevenSignificantDigitsNoLeadingZero)
{
    struct Case {
        double value;
        const char* expected;
    };
    // A number that is not negative gets a blank where the minus would stand, also negative zero.
    // Rounding to seven digits can carry, as 9.99999999 does to 10, and digits past the seventh
    // become zeros without an exponent: 12345678 gives 12345680. Infinity is written as 0.
    const Case cases[] = {
        {0.75, " .75"},
        {1, " 1"},
        {-1, "-1"},
        {7.5, " 7.5"},
        {12.345f, " 12.345"}, // the single's 12.3450002670288 shows 7 digits
        {0, " 0"},
        {-0.0, " 0"},
        {-0.5, "-.5"},
        {99.98f, " 99.98"},
        {999.8f, " 999.8"},
        {100, " 100"},
        {65535, " 65535"},
        {1.0 / 3, " .3333333"},
        {2.0 / 3, " .6666667"},
        {9.99999999, " 10"},
        {1234567.5, " 1234568"},
        {12345678, " 12345680"},
        {0.0001234, " .0001234"},
        {std::numeric_limits<double>::infinity(), " 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumberText(c.value), QString::fromLatin1(c.expected)) << c.value;
}

TEST(ReadLeadingNumber, SkipsLeadingBlanksAndStopsWhereTheNumberEnds)
{
    struct Case {
        const char* text;
        double expected;
    };
    // clang-format off
    const Case cases[] = {
        {"  12.5abc", 12.5}, {"\t7", 7},   {"-3", -3},     {"+4", 4},    {".5", 0.5},
        {"-.5", -0.5},       {"12.", 12},  {"1.2.3", 1.2}, {"1,5", 1},   {"1e3", 1},
        {"12 5", 12},        {"abc", 0},   {"", 0},        {".", 0},     {"- 5", 0},
        {"DipSw", 0},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ReadLeadingNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
    // 400 nines exceed the largest double, about 1.8e308, and give infinity. The line below is
    // 1e-401, less than the smallest double above zero, and gives 0.
    EXPECT_EQ(ReadLeadingNumber(QString(400, u'9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ReadLeadingNumber(QStringLiteral(".") + QString(400, u'0') + u'1'), 0.0);
}

TEST(ReadWholeNumber, TheWholeTextMustBeOneNumber)
{
    EXPECT_EQ(ReadWholeNumber(u" 12 "), 12.0);
    EXPECT_EQ(ReadWholeNumber(u"-1.000"), -1.0);
    EXPECT_EQ(ReadWholeNumber(u"1."), 1.0);
    // ReadLeadingNumber gives a number for texts like these, 0 or the part before the stop. Here
    // trailing characters, inner blanks, an exponent or a lack of digits mean no result at all.
    for (const char16_t* text : {u"", u" ", u"-", u".", u"12a", u"1 2", u"1e3"})
        EXPECT_FALSE(ReadWholeNumber(text)) << QString::fromUtf16(text).toStdString();
}

TEST(ParseDecimalReading, OnlyTwoOrThreeFractionDigitsCount)
{
    // What follows the point has to be two or three digits, or it is dropped: "12.5" and "12.3456"
    // both give 12. The part before the point is read separately and counts as 0 if it is no
    // number, so "ab.50" gives 0.5. The sign must survive a whole part of zero, as in "-0.50".
    struct Case {
        const char* text;
        float expected;
    };
    // clang-format off
    const Case cases[] = {
        {"012.35", 12.35f}, {"012.350", 12.35f}, {" 012.35 ", 12.35f}, {"12.5", 12},
        {"12.3456", 12},    {".75", 0.75f},      {"-1.00", -1},         {"-1.25", -1.25f},
        {"-0.50", -0.5f},   {"-.50", -0.5f},     {"ab.50", 0.5f},       {"1 2.50", 0.5f},
        {"12.5x", 12},      {"12.+5", 12},       {"12", 12},            {" 7 ", 7},
        {"", 0},            {"1. 25", 1.25f},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ParseDecimalReading(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(ParseMdyDate, MonthFirstWithTwoDigitYearPivotAndCarry)
{
    struct Case {
        const char* text;
        QDate today;
        QDate expected;
    };
    // The century is settled before surplus months are carried. In "2004-05-12" the year 12
    // becomes 1912, more than thirty years back, hence 2012; month 2004 then adds 166 years and
    // leaves month 12, which gives 2178. Carrying first would give 2078. Day 0 is the last day of
    // the month before, and month 0 is December of the year before.
    const Case cases[] = {
        {"3/5/2004", Today2026, QDate(2004, 3, 5)},
        // Only a four-digit year stands as typed; a shorter one gets 1900 and maybe 100 more.
        {"3/5/1990", Today2026, QDate(1990, 3, 5)},
        {"3/5/1850", Today2026, QDate(1850, 3, 5)},
        {"3/5/200", Today2026, QDate(2100, 3, 5)},
        {"3/5/95", Today2026, QDate(2095, 3, 5)},
        {"3/5/96", Today2026, QDate(1996, 3, 5)},
        {"3/5/0", Today2026, QDate(2000, 3, 5)},
        {"03-05-04", Today2026, QDate(2004, 3, 5)},
        {"3.5.04", Today2026, QDate(2004, 3, 5)},
        {"3\\5\\2004", Today2026, QDate(2004, 3, 5)},
        {" 3 / 5 / 2004 ", Today2026, QDate(2004, 3, 5)},
        {"3/5-04", Today2026, QDate(2004, 3, 5)}, // each part finds its own separator
        {"5/12", Today2026, QDate()},
        {"5/12/", Today2026, QDate()},
        {"5//2004", Today2026, QDate()},
        {"", Today2026, QDate()},
        {"12/31/99", QDate(2029, 12, 31), QDate(1999, 12, 31)},
        {"12/31/99", QDate(2030, 1, 1), QDate(2099, 12, 31)},
        {"1/1/95", Today2026, QDate(2095, 1, 1)},
        {"1/1/96", Today2026, QDate(1996, 1, 1)},
        {"1/1/1990", Today2026, QDate(1990, 1, 1)}, // a year in full is kept
        {"1/1/1850", Today2026, QDate(1850, 1, 1)},
        {"2004-05-12", Today2026, QDate(2178, 12, 5)}, // month 2004 of 2012
        {"13/1/2004", Today2026, QDate(2005, 1, 1)},
        {"1/32/2004", Today2026, QDate(2004, 2, 1)},
        {"2/30/2004", Today2026, QDate(2004, 3, 1)},
        {"0/1/2004", Today2026, QDate(2003, 12, 1)},
        {"3/0/2004", Today2026, QDate(2004, 2, 29)},
        {"2.5/3.5/2004", Today2026, QDate(2004, 2, 4)}, // halves to the even neighbour
        {"12/31/9999", Today2026, QDate(9999, 12, 31)},
        // A text that begins with "/" is tried again with "-" alone; "/3" reads as month 0.
        {"/5/2004", Today2026, QDate()},
        {"/3-5-2004", Today2026, QDate(2003, 12, 5)},
    };
    // The message names the reading date too, because "12/31/99" stands in the table twice and
    // differs only in that.
    for (const Case& c : cases)
        EXPECT_EQ(ParseMdyDate(QString::fromLatin1(c.text), c.today), c.expected)
            << c.text << " read on " << c.today.toString(Qt::ISODate).toStdString();
}

TEST(ParseMdyDate, ADateThatCannotExistIsNoDate)
{
    // 9999 is the last year accepted, and the limit applies after the carry: "12/32/9999" would be
    // January 1 of 10000. The twenty nines do not fit a 64-bit integer and must still end as no
    // date.
    for (const char* text : {"1/1/10000", "1/1/99999", "12/32/9999", "1/99999999/2004", "99999999999999999999/1/2004"})
        EXPECT_FALSE(ParseMdyDate(QString::fromLatin1(text), Today2026).isValid()) << text;
    EXPECT_FALSE(ParseMdyDate(QStringLiteral("1/1/") + QString(400, u'9'), Today2026).isValid());
    EXPECT_FALSE(IsDateText(QStringLiteral("1/1/10000"), Today2026));
    EXPECT_TRUE(IsDateText(QStringLiteral("10/14/1997"), Today2026));
}

TEST(FixCentury, MovesOnlyTwoDigitYearsMoreThanThirtyYearsBack)
{
    struct Case {
        QDate date;
        const char* typed;
        QDate today;
        QDate expected;
    };
    // The typed text tells whether the year was written in full; if so, the date stays. Otherwise
    // the rows fit 1900 plus the two digits, and 100 more when that is over thirty years back.
    // With today in 1925, "00" therefore means 1900 although the date passed in says 2000, and as
    // 1900 has no February 29 the day drops to 28.
    const Case cases[] = {
        {QDate(1995, 3, 5), "3/5/95", Today2026, QDate(2095, 3, 5)},
        {QDate(1996, 3, 5), "3/5/96", Today2026, QDate(1996, 3, 5)},
        {QDate(1926, 3, 5), "05.03.26", Today2026, QDate(2026, 3, 5)},
        {QDate(2025, 3, 5), "3/5/25", Today2026, QDate(2025, 3, 5)}, // a parser's own century
        {QDate(1990, 3, 5), "3/5/1990", Today2026, QDate(1990, 3, 5)},
        {QDate(1950, 3, 5), "1950-03-05", Today2026, QDate(1950, 3, 5)},
        {QDate(2000, 2, 29), "2/29/00", QDate(1925, 1, 1), QDate(1900, 2, 28)},
        {QDate(), "", Today2026, QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixCentury(c.date, QString::fromLatin1(c.typed), c.today), c.expected) << c.typed;
}

TEST(FindListItem, SemicolonsFirstThenCommasTrimmedAndCaseExact)
{
    // The result is the position counted from 1, or 0 if the item is not found. The separator is
    // chosen anew for each rest: "A;B,C" is cut at the semicolon, the rest "B,C" has none left and
    // is cut at the comma, so C is third. Both the item and the list entries are trimmed before
    // comparing.
    struct Case {
        const char* list;
        const char* item;
        int expected;
    };
    // clang-format off
    const Case cases[] = {
        {"A;B;C", " B", 2},
        {"A;B;C", "C ", 3},
        {"A,B;C", "B", 0},  // ";" is searched first: "A,B" is one item
        {"A,B;C", "A,B", 1},
        {"A;;B", "B", 0},   // the rest ";B" is taken whole
        {"A;B,C", "C", 3},
        {" A , B ,C", "B", 2},
        {"a;B", "A", 0},
        {"", "A", 0},
        {"A; ", "", 0},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(FindListItem(QString::fromLatin1(c.list), QString::fromLatin1(c.item)), c.expected)
            << '"' << c.item << "\" in \"" << c.list << '"';
}

TEST(FormatErrorText, NumberWithSignPlaceSourceAndDescription)
{
    EXPECT_EQ(FormatErrorText(0, QStringLiteral("ODBC"), QStringLiteral("ignored")), QString());
    // The number keeps a place for its sign, hence two blanks before 40002 and one before the
    // negative number. All ten digits of the latter are written, unlike the seven of
    // FormatNumberText. A lone CR separates the description.
    EXPECT_EQ(FormatErrorText(40002, QStringLiteral("ODBC"), QStringLiteral("Login failed")),
              QStringLiteral("Error #  40002 was generated by ODBC\rLogin failed"));
    EXPECT_EQ(FormatErrorText(-2147217900, QStringLiteral("QODBC"), QStringLiteral("Syntax")),
              QStringLiteral("Error # -2147217900 was generated by QODBC\rSyntax"));
}

TEST(TextRoutines, NoneDependsOnTheDefaultLocale)
{
    // The guard needs a name: an unnamed temporary would be destroyed at the end of this statement
    // and put the old locale back before the checks run. In German format 1234.5 would be
    // "1.234,50", and "1,5" would read as 1.5.
    const GermanDefaultLocale german;
    EXPECT_EQ(FormatNumberText(0.75), QStringLiteral(" .75"));
    EXPECT_EQ(FormatHundredths(1234.5f), QStringLiteral("1234.50"));
    EXPECT_DOUBLE_EQ(ReadLeadingNumber(u"1,5"), 1.0);
    EXPECT_FLOAT_EQ(ParseDecimalReading(QStringLiteral("012.35")), 12.35f);
    EXPECT_EQ(ParseMdyDate(QStringLiteral("10/14/1997"), Today2026), QDate(1997, 10, 14));
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(-3.5), -4);
    // Only an exact half goes to the even neighbour; other values go to the nearest whole number,
    // so -0.6 gives -1.
    EXPECT_EQ(RoundHalfEven(2.4999999), 2);
    EXPECT_EQ(RoundHalfEven(-0.6), -1);
}
