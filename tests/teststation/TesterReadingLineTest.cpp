/*
 * Feeds fixed-position reply lines to the parser and checks the values, the form and the validity
 * it reports. Two good lines, one for each number form, are the base; With overwrites a few
 * characters of them to make a variant. The broken variants run as one parameterized test, so each
 * failure carries its own name.
 */
#include "teststation/TesterReadingLine.h"

#include "teststation/TestStation.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Both lines are 71 characters with the fields in the same places. They differ in where the
// decimal point falls: third in "05.67", fourth in "005.6".
const QString kHundred = QStringLiteral("W=05.67M=OK, L=30.12M=OK, R=50.45M=OK, 00.75M<W<10.00M, 00.75M<F<99.98M");
const QString kThousand = QStringLiteral("W=005.6M=OK, L=030.1M=LO, R=050.4M=HI, 000.7M<W<010.0M, 000.7M<F<999.8M");

// Overwrites as many characters as the text has, so the length and all later positions stay put.
// Positions count from 1: With(kHundred, 16, " 3.12") replaces "30.12".
QString With(QString line, int position, const char* text)
{
    return line.replace(position - 1, qsizetype(std::strlen(text)), QLatin1String(text));
}

TEST(TesterReadingLine, ReadsTheSevenValuesOfEitherForm)
{
    const TesterReading hundred = ReadTesterReadingLine(kHundred);
    EXPECT_TRUE(hundred.valid);
    EXPECT_TRUE(hundred.twoDecimalReadings);
    EXPECT_EQ(hundred.straps.WristResistance, 5.67f);
    EXPECT_EQ(hundred.straps.LeftFootResistance, 30.12f);
    EXPECT_EQ(hundred.straps.RightFootResistance, 50.45f);
    EXPECT_EQ(hundred.straps.WristMinLimit, 0.75f);
    EXPECT_EQ(hundred.straps.WristMaxLimit, 10.0f);
    EXPECT_EQ(hundred.straps.FootMinLimit, 0.75f);
    EXPECT_EQ(hundred.straps.FootMaxLimit, 99.98f);

    // Text after character 71 does not make the line invalid.
    const TesterReading thousand = ReadTesterReadingLine(kThousand + QStringLiteral(" trailing text"));
    EXPECT_TRUE(thousand.valid);
    EXPECT_FALSE(thousand.twoDecimalReadings);
    EXPECT_EQ(thousand.straps.WristResistance, 5.6f);
    EXPECT_EQ(thousand.straps.FootMaxLimit, 999.8f);
    EXPECT_EQ(thousand.wristMeasured, true);
    // The feet read LO and HI in this line, so a result outside the limits still counts as
    // measured.
    EXPECT_EQ(thousand.footMeasured, true);
}

TEST(TesterReadingLine, OnlyTheDecimalPointsAreTestedNotTheDigits)
{
    // "ab.cd" passes the rules and reads as 0; a blank before a number is skipped.
    const TesterReading reading = ReadTesterReadingLine(With(With(kHundred, 3, "ab.cd"), 16, " 3.12"));
    EXPECT_TRUE(reading.valid);
    EXPECT_EQ(reading.straps.WristResistance, 0.0f);
    EXPECT_EQ(reading.straps.LeftFootResistance, 3.12f);
    // Positions 34 to 37 and 38 to 39 are not read.
    EXPECT_TRUE(ReadTesterReadingLine(With(kHundred, 34, "????##")).valid);
}

// Measured has three states: "M=--" gives false, OK, LO or HI give true, and an unknown text gives
// no value and makes the line invalid. Case matters, as "M=ok" is unknown.
TEST(TesterReadingLine, MeasuredFlagsComeFromTheStatusTexts)
{
    const TesterReading unmeasured = ReadTesterReadingLine(With(With(kHundred, 8, "M=--"), 21, "M=HI"));
    EXPECT_TRUE(unmeasured.valid);
    EXPECT_EQ(unmeasured.wristMeasured, false);
    EXPECT_EQ(unmeasured.footMeasured, true);

    const TesterReading garbled = ReadTesterReadingLine(With(kHundred, 21, "M=ok"));
    EXPECT_FALSE(garbled.valid);
    EXPECT_EQ(garbled.wristMeasured, true);
    EXPECT_EQ(garbled.footMeasured, std::nullopt);
}

struct BrokenLine {
    const char* name;
    QString line;
};

// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const BrokenLine& c, std::ostream* out)
{
    *out << c.name;
}

class BrokenLines : public testing::TestWithParam<BrokenLine> {};

// The form is reported as two decimals for these failures, so that flag says nothing about the
// line unless it passed the form rules.
TEST_P(BrokenLines, AreCommunicationFailures)
{
    const TesterReading reading = ReadTesterReadingLine(GetParam().line);
    EXPECT_FALSE(reading.valid);
    EXPECT_TRUE(reading.twoDecimalReadings);
}

// Built from kHundred, which must stay defined above, because objects in one source file are
// initialized in order. Apart from the short, empty and garbage lines, each changes one place;
// "030.1" at 16 moves the point from position 18 to 19.
const BrokenLine brokenLines[] = {
    {"first literal", With(kHundred, 1, "w=")},
    {"left foot literal", With(kHundred, 12, ",L= ")},
    {"right foot literal", With(kHundred, 25, ", R:")},
    {"wrist limits literal", With(kHundred, 45, "M<w<")},
    {"foot limits literal", With(kHundred, 62, "M>F<")},
    {"last character", With(kHundred, 71, "m")},
    {"70 characters", kHundred.left(70)},
    {"wrist and left foot in different forms", With(kHundred, 16, "030.1")},
    {"right foot in the other form", With(kHundred, 29, "050.4")},
    {"wrist low limit in the other form", With(kHundred, 40, "000.7")},
    {"wrist high limit in the other form", With(kHundred, 49, "010.0")},
    {"foot low limit in the other form", With(kHundred, 57, "000.7")},
    {"foot high limit in the other form", With(kHundred, 66, "999.8")},
    {"unknown wrist status", With(kHundred, 8, "M=XX")},
    {"empty", QString()},
    {"garbage", QStringLiteral("W=\x01\x02\x03\xff garbage M<W< M<F<")},
};

INSTANTIATE_TEST_SUITE_P(Lines, BrokenLines, testing::ValuesIn(brokenLines),
                         [](const testing::TestParamInfo<BrokenLine>& info) {
                             // Test names may contain letters, digits and underscores, so "first
                             // literal" becomes "first_literal". Two case names must not become
                             // equal this way.
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(TesterReadingLine, ThousandFormWithABrokenStatusKeepsItsForm)
{
    // The literal and point rules passed, so the form is known; the status fails the line after them.
    const TesterReading reading = ReadTesterReadingLine(With(kThousand, 8, "M=??"));
    EXPECT_FALSE(reading.valid);
    EXPECT_FALSE(reading.twoDecimalReadings);
}

TEST(TesterReadingLine, EveryCutOfALineReadsWithoutHarm)
{
    // Runs from the empty line to the full 71 characters, both included; the full one alone is
    // valid.
    for (qsizetype size = 0; size <= kHundred.size(); ++size) {
        const TesterReading reading = ReadTesterReadingLine(QStringView(kHundred).left(size));
        EXPECT_EQ(reading.valid, size == kHundred.size()) << size;
    }
}

} // namespace
