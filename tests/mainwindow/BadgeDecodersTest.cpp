#include "mainwindow/BadgeDecoders.h"

#include "BadgeFrames.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using GeneralState = GeneralRS232Reading::State;

} // namespace

TEST(GeneralRS232Reader, CompleteReadingsAreCleanedAndCollected)
{
    struct Case {
        QByteArray reading;
        GeneralState state;
        const char* shown;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {"123456\r\n", GeneralState::Complete, "123456", "123456"},
        {"12\r", GeneralState::Waiting, "", ""},
        {"12\r3456\r", GeneralState::Complete, "3456", "3456"},
        {"*1234*\n", GeneralState::Complete, "1234", "1234"},
        // The ends are stripped outside codes 48 ("0") to 122 ("z"): "/" is 47, "{" 123.
        {"/0123/\r", GeneralState::Complete, "0123", "0123"},
        {"{z123z{\n", GeneralState::Complete, "z123z", "z123z"},
        {"123\r", GeneralState::Complete, "123", "123"},  // four characters are a reading
        {"*56*\r\n", GeneralState::Complete, "56", "56"},  // two characters left are collected
        // Inside, digits and letters only: the neighbours of each range are illegal.
        {"09AZaz\r", GeneralState::Complete, "09AZaz", "09AZaz"},
        {"1:2\r", GeneralState::Illegal, "1:2", ""},
        {"1@2\r", GeneralState::Illegal, "1@2", ""},
        {"1[2\r", GeneralState::Illegal, "1[2", ""},
        {"1`2\r", GeneralState::Illegal, "1`2", ""},
        {"  ab12CD \r\n", GeneralState::Complete, "ab12CD", "ab12CD"},
        {"1234", GeneralState::Incomplete, "1234", ""},
        {"AB-12\n", GeneralState::Illegal, "AB-12", ""},
        {"\r\n*5\r\n", GeneralState::Complete, "", ""},  // one character left: no text
        {"\r\n\r\n", GeneralState::Complete, "", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        const GeneralRS232Reading reading = ReadGeneralRS232(c.reading);
        EXPECT_EQ(reading.state, c.state) << c.reading.toStdString();
        EXPECT_EQ(reading.shown, QString::fromLatin1(c.shown)) << c.reading.toStdString();
        EXPECT_EQ(reading.text, QString::fromLatin1(c.text)) << c.reading.toStdString();
    }
    EXPECT_EQ(ReadGeneralRS232("AB-12\n").illegal, u'-');
    EXPECT_EQ(IllegalCharacterNotice(u'-'),
              QStringLiteral("Illegal char -(ascii 45) found in the badge reading.  Please scan again."));
}

TEST(GeneralRS232Reader, TheStationFormStripsTwoCharactersAtEachEndAndKeepsTheRest)
{
    struct Case {
        QByteArray reading;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {"\x02" "1234\x03\r\n", "1234\x03"},
        {"123456\r\n", "123456"},
        {"\x02\x02\x02" "77\r\n", "77"},  // the third leading control character goes in the last step
        // Codes of 33 ("!") and below go at the ends, 34 (\") stays.
        {"!12!\r", "12"},
        {"\"12\"\r", "\"12\""},
        // The last step drops a first character below 33 or above 127.
        {"!!!77\r", "!77"},
        {"\x7F" "77\r", "\x7F" "77"},
        {"\x80" "77\r", "77"},
        {"AB-12\r", "AB-12"},
        {"\r\n\r\n", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        const StationGeneralRS232Reading reading = ReadStationGeneralRS232(c.reading);
        EXPECT_EQ(reading.state, StationGeneralRS232Reading::State::Complete);
        EXPECT_EQ(reading.text, QString::fromLatin1(c.text)) << c.reading.toStdString();
        EXPECT_EQ(reading.shown, reading.text);
    }
    EXPECT_EQ(ReadStationGeneralRS232("\r12").state, StationGeneralRS232Reading::State::Waiting);
    const StationGeneralRS232Reading growing = ReadStationGeneralRS232("12\r3");
    EXPECT_EQ(growing.state, StationGeneralRS232Reading::State::Incomplete);
    EXPECT_EQ(growing.shown, QStringLiteral("12\r3"));
}

TEST(ProximityReaders, Hid5352TextsGiveTheirBitFields)
{
    struct Case {
        QByteArray reading;
        qint16 skip;
        qint16 use;
        qint64 number;
    };
    // clang-format off
    const Case cases[] = {
        {"1A2B3C\r\n", 0, 24, 1715004},
        {"1A2B3C\r\n", 4, 8, 162},
        {"1A2B3C\r\n", 2, 6, 26},
        {"1A2B3C\r\n", 1, 2, 1},
        {"1A2B3C\r\n", 3, 5, 26},  // the low bit of 1, then all of A
        {"1A2B3C\r\n", 4, 1, 1},   // the top bit of A
        {"1A2B3C\r\n", 0, 0, 0},
        {"1A2B3C\r\n", 0, 3, 0},   // the first three bits of 0001
        {"1A2B3C\r\n", 5, 3, 2},   // skips 1 and one bit of A, takes the 3 bits left (010): the field is full
        {"1A2B3C\r\n", 0, 32, 1715004},  // a field longer than the text takes it all
        {" 1A2B\r\n", 0, 16, 0x1A2B},
        {"1A:?\r", 0, 16, 0x1AAF},  // ":" to "?" stand for 10 to 15
        {"\n1A2B\r\n", 0, 16, 0x1A2B},  // the line feed of the reading before
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::optional<QString> hex = Hid5352HexText(c.reading);
        ASSERT_TRUE(hex) << c.reading.toStdString();
        const BitFieldReading bits = ReadBitField(*hex, c.skip, c.use);
        EXPECT_TRUE(bits.read()) << c.reading.toStdString();
        EXPECT_EQ(bits.number, c.number) << c.reading.toStdString() << " skip " << c.skip << " use " << c.use;
    }
}

TEST(ProximityReaders, Hid5352TextsLoseAtMostTwoTrailingCharactersBelowCode34)
{
    const std::pair<QByteArray, std::optional<QString>> cases[] = {
        {"1A2B", std::nullopt}, // no line end yet
        {"1A2B\x01\x02\r", QStringLiteral("1A2B\x01")},
        {"1A2B!\r", QStringLiteral("1A2B")},
        {"1A2B\"\r", QStringLiteral("1A2B\"")},
    };
    for (const auto& [reading, hex] : cases)
        EXPECT_EQ(Hid5352HexText(reading), hex) << reading.toStdString();
}

TEST(ProximityReaders, AnInvalidDigitIsACommunicationsErrorWithItsDetails)
{
    const BitFieldReading bits = ReadBitField(QStringLiteral("1a2b"), 0, 16);
    EXPECT_FALSE(bits.read());
    EXPECT_EQ(bits.badPosition, 2);
    EXPECT_EQ(CommunicationsErrorText(QStringLiteral("1a2b"), bits.badPosition, true),
              QStringLiteral("Please scan your badge again."));
    EXPECT_EQ(CommunicationsErrorText(QStringLiteral("1a2b"), bits.badPosition, false),
              QStringLiteral("Please scan your badge again.\n\rThe received text string was 1a2b\n\rChar  2 was "
                             "ascii   97\n\rThe received ascii string was:\n\r 49  97  50  98 "));
    // Digit values run from "0" (48) to "?" (63) and from "A" (65) to "F" (70); their neighbours are no digits.
    const std::pair<const char*, qsizetype> badAt[] = {{"1/", 2}, {"1@", 2}, {"1G", 2}, {"0?AF", 0}};
    for (const auto& [hex, position] : badAt)
        EXPECT_EQ(ReadBitField(QString::fromLatin1(hex), 0, 16).badPosition, position) << hex;
    // A digit past the end of the field is still checked; past a field that ends inside a digit it is not.
    EXPECT_FALSE(ReadBitField(QStringLiteral("1A2G"), 0, 8).read());
    EXPECT_TRUE(ReadBitField(QStringLiteral("1A2G"), 0, 7).read());
    // A field too wide to hold exactly is unreadable, not a wrong number.
    EXPECT_EQ(ReadBitField(QStringLiteral("FFFFFFFFFFFFFFFF"), 0, 64).badPosition, 14);
    EXPECT_EQ(ReadBitField(QStringLiteral("FFFFFFFFFFFFF"), 0, 52).number, (qint64(1) << 52) - 1);
}

TEST(ProximityReaders, Rw400FramesGiveTheirHexTexts)
{
    struct Case {
        QByteArray reading;
        const char* hex;
    };
    const Case cases[] = {
        {QByteArray("\x00\x02\x01\x02", 4), "102"},
        {QByteArray("\x81\x02\x03\x04\x05", 5), "10203"},
        {QByteArray(1, '\0'), "0"},
        // Of 16 bytes the first 2 go before the NUL bytes are dropped.
        {QByteArray("\x7F\x7F\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x80\x03", 16), "8003"},
        // Of 15 bytes none go first.
        {QByteArray("\x7F\x7F\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x80\x03", 15), "3F7F0000"},
        // A value up to 7FFFFF takes the next byte, hex 800000 takes none.
        {QByteArray("\x7F\xFF\xFF\xFF", 4), "3FFFFFFF"},
        {QByteArray("\x80\x00\x00\x05", 4), "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rw400HexText(c.reading), QString::fromLatin1(c.hex)) << c.reading.toHex().toStdString();
    EXPECT_EQ(Rw400HexText("????"), std::nullopt);
}

TEST(ProximityReaders, CasiRuscoBitBytesGiveHexDigitsAndFullFramesTheirNumber)
{
    EXPECT_EQ(CasiHexText(QByteArray("\xF8\x00\x00\xFF"
                                     "\x00\xF8\x00\x00"
                                     "\xFF\xFF",
                                     10)),
              QStringLiteral("94C"));
    EXPECT_EQ(CasiHexText(QByteArray("\xF7\xF8\xFE\x01", 4)), QStringLiteral("6"));
    EXPECT_EQ(CasiFrameNumber(CasiFrame(12345, 67890)), 12345067890);
    EXPECT_EQ(CasiFrameNumber(CasiFrame(1, 2)), 1000002);
    EXPECT_EQ(CasiFrameNumber(CasiFrame(524287, 524287)), 524287524287);
    // Bytes 2 to 10 are 1 bits, the missing ones 0 bits.
    EXPECT_EQ(CasiFrameNumber(QByteArray(10, '\xFF')), qint64(511 << 10) * 1000000);
}

TEST(ProximityReaders, TheReaderTypeDecidesWhenAReadingIsReady)
{
    using State = ProxReading::State;
    struct Case {
        qint16 readerType;
        qint16 useBits;
        QByteArray reading;
        State state;
    };
    // clang-format off
    const Case cases[] = {
        {2, 24, "1A\r", State::Waiting},          {2, 24, "1A2B", State::Incomplete},
        {2, 24, "1A2B\r", State::HexText},        {3, 24, "\xF8\xF8\xF8", State::Waiting},
        {3, 24, "\xF8\xF8\xF8\xF8", State::HexText}, {3, 30, CasiFrame(1, 2, 40), State::HexText},
        {3, 31, CasiFrame(1, 2, 39), State::ShortCasiFrame},
        {3, 31, CasiFrame(1, 2, 40), State::FullCasiFrame}, {5, 24, "??", State::Waiting},
        {5, 24, "????", State::NoCard},           {5, 24, "???", State::HexText},
        {4, 24, "1234\r", State::Waiting},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ReadProxReading(c.readerType, c.useBits, c.reading).state, c.state)
            << c.readerType << " " << c.reading.toHex().toStdString();
}

TEST(BadgeDecoders, GarbageNeverCrashesAnyDecoder)
{
    std::mt19937 random(7);
    for (int run = 0; run < 2000; ++run) {
        QByteArray bytes(qsizetype(random() % 300), '\0');
        for (char& byte : bytes)
            byte = char(random());
        ReadGeneralRS232(bytes);
        ReadStationGeneralRS232(bytes);
        for (const qint16 type : {2, 3, 5})
            for (const qint16 use : {0, 24, 31, 32767})
                if (const ProxReading reading = ReadProxReading(type, use, bytes); !reading.hexText.isEmpty()) {
                    const BitFieldReading bits = ReadBitField(reading.hexText, qint16(random() % 40), use);
                    EXPECT_GE(bits.number, 0);
                    if (!bits.read())
                        CommunicationsErrorText(reading.hexText, bits.badPosition, false);
                }
        CasiFrameNumber(bytes);
    }
}
