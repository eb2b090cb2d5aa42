#include "reports/LogFileReader.h"
#include "reports/LogFields.h"

#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

QStringList ReadAll(LogFileReader& reader)
{
    QStringList lines;
    QStringView line;
    while (reader.readLine(line))
        lines.append(line.toString());
    return lines;
}

// The leading fields as a gate that looks as far as reach is given them.
std::optional<LeadingLogFields> FindLeadingLogFieldsThrough(LeadingFieldsReach reach, QByteArrayView bytes)
{
    switch (reach) {
    case LeadingFieldsReach::Date: return FindLeadingLogFields<LeadingFieldsReach::Date>(bytes);
    case LeadingFieldsReach::Time: return FindLeadingLogFields<LeadingFieldsReach::Time>(bytes);
    case LeadingFieldsReach::WholeLine: break;
    }
    return FindLeadingLogFields(bytes);
}

} // namespace

TEST(LogFileReader, GivesTheSameLinesWhateverTheChunksTheFileIsReadIn)
{
    TestProgram test;
    // CR LF and LF ends, an empty line, a UTF-8 and a Windows-1252 line, no end
    // after the last. A line longer than the chunks is decoded a chunk at a time:
    // split within a character, with its marks (a second UTF-8 mark is passed over
    // too, one inside the line kept), in UTF-16, and, with a byte past UTF-8 after
    // characters that were, read again as Windows-1252.
    const char raw[] = "first\r\nsecond\n\r\nM\xc3\xbcller, J\r\nM\xfcller, J\r\n"
                       "\xe2\x82\xac\xf0\x9f\x98\x80 \xc3\xa9t\xc3\xa9\r\n"
                       "\xc3\xa9t\xc3\xa9 \xe2\x82\xac x\xfc\r\n"
                       "\xef\xbb\xbf\xef\xbb\xbf\xc3\xa9t\xc3\xa9\xef\xbb\xbf!\r\n"
                       "\xff\xfe"
                       "a\x00\xe9\x00"
                       "b\x00\r\n"
                       "cut at\xe2\x82\r\n"
                       "last\r";
    const QByteArray bytes(raw, sizeof raw - 1);
    test.writeFile(QStringLiteral("LOG.TXT"), bytes);
    const QStringList expected{QStringLiteral("first"),        QStringLiteral("second"),     QString(),
                               QStringLiteral("Müller, J"),    QStringLiteral("Müller, J"),  QStringLiteral("€😀 été"),
                               QStringLiteral("Ã©tÃ© â‚¬ xü"), QStringLiteral("été\ufeff!"), QStringLiteral("aéb"),
                               QStringLiteral("cut atâ‚"),     QStringLiteral("last")};
    for (qint64 chunk = 1; chunk <= bytes.size() + 1; ++chunk) {
        LogFileReader reader(test.path(QStringLiteral("log.txt")), chunk);
        ASSERT_TRUE(reader.isOpen());
        EXPECT_EQ(ReadAll(reader), expected) << "chunks of " << chunk;
        EXPECT_FALSE(reader.failed());
    }
}

TEST(LogFileReader, AnEmptyOrMissingFileHasNoLines)
{
    TestProgram test;
    test.writeFile(QStringLiteral("LOG.TXT"), QByteArray());
    LogFileReader empty(test.path(QStringLiteral("LOG.TXT")));
    EXPECT_TRUE(empty.isOpen());
    EXPECT_TRUE(ReadAll(empty).isEmpty());
    LogFileReader missing(test.path(QStringLiteral("NONE.TXT")));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_TRUE(ReadAll(missing).isEmpty());
}

TEST(LogLineFastPath, FindsInAnAsciiLinesBytesTheFieldsItsDecodedTextHolds)
{
    const char* const lines[] = {
        "Brandt, Odile       , SMT-1042           , 12-14-2026, 07:58:12, Wok, Lok, Rok, 05.67, 30.12, 50.45",
        "Brandt, Odile       , SMT-1042           , 12-14-2026, 07:58:12, ComFail,  *,  *,  *,  *,  *",
        "Brandt, Odile       , SMT-1042           , 12-14-2026, 07:58:12, Out",
        "Brandt, Odile, SMT-1042, 12-14-2026, 07:58:12,  Whi , Llo ,Rok",
        "Brandt, Odile, SMT-1042, 12-14-2026, 07:58:12, Wok, Lok, ",
        "Brandt, Odile, SMT-1042, 12-14-2026, 07:58:12, ComFail",
        "\tBrandt ,Odile\t,SMT-1042,12-14-2026 ,07:58:12,Wok,Lok,Rok",
        // Short, damaged and no records at all.
        "Brandt, Odile, SMT-1042, 12-14-2026, 07:58:12",
        "Brandt, Odile, SMT-1042, 12-14-2026, 07:58:12, Wok, Lok",
        "Brandt, Odile, SMT-1042, 12-14-2026, 07:58:12, , ,",
        "*, *, *, *, *, *, *, *",
        " , Odile, SMT-1042, 12-14-2026, 07:58:12, Wok, Lok, Rok",
        " *, Odile, SMT-1042, 12-14-2026, 07:58:12, Wok, Lok, Rok",
        "*Brandt, Odile, SMT-1042, 12-14-2026, 07:58:12, Wok, Lok, Rok",
        ",,,,,,,",
        // Around the sixteen bytes looked at together: shorter, exactly sixteen, and
        // commas in the last bytes, which are looked at in a block overlapping the one before.
        "a,b,c,d,e",
        "ab,cd,ef,gh,ijk,",
        "abcdefghijklmn,o,p,q,r",
        "abcdefghijklmnopq,r,s,t,",
        "abcdefghijklmnopqrstu,v,w,x,y,z,",
    };
    for (const char* line : lines) {
        const QByteArrayView bytes(line);
        QString buffer;
        const QStringView text = DecodeLogLine(bytes, buffer);
        EXPECT_EQ(text, QLatin1StringView(line));
        const std::optional<LeadingLogFields> leading = FindLeadingLogFields(bytes);
        ASSERT_TRUE(leading) << line;
        // Every field up to the eighth, as the decoded line's fields.
        LogFieldCursor decoded(text);
        size_t found = 0;
        for (; found < LeadingLogFields::MostFields && !decoded.atEnd(); ++found) {
            ASSERT_TRUE(leading->has(found)) << line;
            EXPECT_EQ(leading->field(found), decoded.next()) << line;
        }
        EXPECT_EQ(leading->fields, found) << line;
        // Looked for only through the date or the time, the same fields.
        for (const auto& [reach, fields] :
             {std::pair(LeadingFieldsReach::Date, 4), std::pair(LeadingFieldsReach::Time, 5)}) {
            const std::optional<LeadingLogFields> shorter = FindLeadingLogFieldsThrough(reach, bytes);
            ASSERT_TRUE(shorter) << line;
            EXPECT_EQ(shorter->fields, size_t(fields)) << line;
            for (size_t i = 0; i < size_t(fields); ++i)
                EXPECT_EQ(shorter->field(i), leading->field(i)) << line;
        }
        EXPECT_EQ(IsLogTestRecord(*leading), ReadLogTestRecord(text).has_value()) << line;
        EXPECT_EQ(IsLogTestRecordThroughTime(*FindLeadingLogFields<LeadingFieldsReach::Time>(bytes)),
                  ReadLogTestRecord(text).has_value())
            << line;
        // The record read from the bytes is the one read from the decoded text.
        const std::optional<LeadingLogTestRecord> fromBytes = ReadLogTestRecord(*leading);
        const std::optional<LogTestRecord> fromText = ReadLogTestRecord(text);
        ASSERT_EQ(fromBytes.has_value(), fromText.has_value()) << line;
        if (!fromBytes)
            continue;
        const auto fields = [](const auto& record) {
            return QStringList{record.lastName.toString(), record.firstName.toString(), record.id.toString(),
                               record.date.toString(),     record.time.toString(),      record.wrist.toString(),
                               record.left.toString(),     record.right.toString()};
        };
        EXPECT_EQ(fields(*fromBytes), fields(*fromText)) << line;
        EXPECT_EQ(fromBytes->nameKey(), fromText->nameKey()) << line;
    }
    // Fewer than five fields: the line is left to its decoded text.
    EXPECT_FALSE(FindLeadingLogFields("Brandt, Odile, SMT-1042, 12-14-2026"));
}

// A field's bytes lose the blanks that the decoded field's trimming removes: the
// spaces at its end are passed several at a time, so every run of them up to two
// words long, behind a word of text or a short one, and mixed with other blanks.
TEST(LogLineFastPath, AFieldIsTrimmedAsItsDecodedTextIs)
{
    QList<QByteArray> texts;
    for (const char* text : {"", "A", "SMT-1042", "Lastname04321"}) {
        const QByteArray word(text);
        for (int spaces = 0; spaces <= 17; ++spaces) {
            const QByteArray run(spaces, ' ');
            texts += {word + run,
                      run + word,
                      run + word + run,
                      word + '\t' + run,
                      word + run + '\t' + run,
                      word + run + "\r\n",
                      word + " x" + run,
                      "\v" + run + word + "\f"};
        }
    }
    for (const QByteArray& text : texts) {
        const QLatin1StringView bytes(text.constData(), text.size());
        EXPECT_EQ(LeadingLogFields::Trimmed(bytes), QString(bytes).trimmed()) << text.toStdString();
    }
}

TEST(LogLineFastPath, LeavesEveryOtherLineToTheDecodingPath)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // clang-format off
    const Case cases[] = {
        {"M\xc3\xbcller, J\xc3\xb6rg, A-1, 12-14-2026, 08:00:00, Wok", QStringLiteral("Müller, Jörg, A-1, 12-14-2026, 08:00:00, Wok")},
        {"M\xfcller, J\xf6rg, A-1, 12-14-2026, 08:00:00, Wok", QStringLiteral("Müller, Jörg, A-1, 12-14-2026, 08:00:00, Wok")},
        // Windows-1252 is not Latin-1: 0x80 is the euro sign, 0xA0 a no-break space that trimming removes.
        {"Fran\x80, \xa0Odile, A-1, 12-14-2026, 08:00:00, Wok", QStringLiteral("Fran€, \u00a0Odile, A-1, 12-14-2026, 08:00:00, Wok")},
        // The one byte past ASCII last in the line, or in a line shorter than sixteen bytes.
        {"Brandt, Odile, A-1, 12-14-2026, 08:00:00, Wok, Lok, Rok, J\xf6", QStringLiteral("Brandt, Odile, A-1, 12-14-2026, 08:00:00, Wok, Lok, Rok, Jö")},
        {"a,b,c,d,\xe9", QStringLiteral("a,b,c,d,é")},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_FALSE(FindLeadingLogFields(c.bytes)) << c.bytes.constData();
        QString buffer;
        EXPECT_EQ(DecodeLogLine(c.bytes, buffer), c.text);
    }
}

TEST(LogLineFastPath, TheSelectedNameMatchesALinesBytesAsItMatchesTheirDecodedText)
{
    struct Case {
        const char* selected;
        const char* lastName;
        const char* firstName;
        bool matches;
    };
    const Case cases[] = {
        {"Brandt, Odile", "Brandt", "Odile", true},
        {"Brandt, Odile", "Brandt", "Odil", false},
        {"Brandt, Odile", "Brand", "Odile", false},
        {"Brandt, Odile", "Brandt", "odile", false}, // letter case counts
        {"Brandt, Odile", "Brandt,", "Odile", false},
        {"Brandt,Odile", "Brandt", "Odile", false},
        {"Brandt, Odile x", "Brandt", "Odile", false},
        // A name with a character past ASCII is never an ASCII line's.
        {"M\u00fcller, J\u00f6rg", "Muller", "Jorg", false},
    };
    for (const Case& c : cases) {
        const SelectedFullName employee(QString::fromUtf8(c.selected));
        EXPECT_EQ(employee.matches(QLatin1StringView(c.lastName), QLatin1StringView(c.firstName)), c.matches)
            << c.selected << " / " << c.lastName << ", " << c.firstName;
        const QString last = QString::fromLatin1(c.lastName);
        const QString first = QString::fromLatin1(c.firstName);
        EXPECT_EQ(employee.matches(QStringView(last), QStringView(first)), c.matches) << c.selected;
    }
    // A decoded line's names match the name past ASCII.
    const SelectedFullName mueller(QStringLiteral("M\u00fcller, J\u00f6rg"));
    EXPECT_TRUE(mueller.matches(QStringView(u"M\u00fcller"), QStringView(u"J\u00f6rg")));
}

TEST(LogLineFastPath, ADateTextRepeatsOnlyWhenEveryByteIsTheSame)
{
    // Texts shorter than eight bytes, a date's ten (looked at in two overlapping
    // words), and longer than sixteen; each differs from the one before in one byte.
    struct Step {
        const char* text;
        bool repeats;
    };
    // clang-format off
    const Step steps[] = {
        {"12-14-2026", false}, {"12-14-2026", true}, {"12-14-2027", false}, {"12-15-2027", false},
        {"12-15-2027", true},  {"02-15-2027", false}, {"02-15-202", false},  {"02-15-202", true},
        {"2-1-26", false},     {"2-1-26", true},      {"2-1-27", false},     {"12-15-2027 extra text", false},
        {"12-15-2027 extra text", true}, {"12-15-2027 extra texT", false}, {"", false}, {"", true},
    };
    // clang-format on
    RepeatedFieldText bytes;
    RepeatedFieldText text;
    for (const Step& step : steps) {
        EXPECT_EQ(bytes.repeats(QLatin1StringView(step.text)), step.repeats) << step.text;
        EXPECT_EQ(bytes.text(), QLatin1StringView(step.text));
        EXPECT_EQ(text.repeats(QString::fromLatin1(step.text)), step.repeats) << step.text;
    }
}

TEST(LogLineFastPath, AFieldWithBlanksRepeatsWhenItsTrimmedTextDoes)
{
    // Fields as they stand between commas, and a decoded line's text between them:
    // a repeat is told by the trimmed text, whatever the blanks around it.
    enum class Way { WithBlanks, Decoded };
    struct Step {
        Way way;
        const char* text;
        bool repeats;
    };
    // clang-format off
    const Step steps[] = {
        {Way::WithBlanks, " 12-14-2026", false}, {Way::WithBlanks, " 12-14-2026", true},
        {Way::WithBlanks, "12-14-2026  ", true}, {Way::WithBlanks, " 12-14-2026", true},
        {Way::WithBlanks, " 12-15-2026", false},
        // A decoded line's date in between: the field before it no longer repeats.
        {Way::Decoded, "12-16-2026", false},     {Way::WithBlanks, " 12-15-2026", false},
        {Way::Decoded, "12-15-2026", true},      {Way::WithBlanks, " 12-15-2026", true},
        {Way::WithBlanks, " ", false},           {Way::WithBlanks, "", true},
        {Way::WithBlanks, " 2-1-26 ", false},    {Way::WithBlanks, " 2-1-27 ", false},
    };
    // clang-format on
    RepeatedFieldText last;
    for (const Step& step : steps) {
        const QLatin1StringView text(step.text);
        const bool repeats = step.way == Way::WithBlanks ? last.repeatsWithBlanks(text) : last.repeats(QString(text));
        EXPECT_EQ(repeats, step.repeats) << step.text;
        EXPECT_EQ(last.text(), QString(text).trimmed()) << step.text;
    }
}

TEST(LogLineFastPath, ThroughTheDateOrTimeOnlyTheBytesUpToTheCommaAfterItMustBeAscii)
{
    using enum LeadingFieldsReach;
    struct Case {
        QByteArray bytes;
        LeadingFieldsReach reach;
        bool found;
    };
    const Case cases[] = {
        // Past ASCII after the comma that ends the date: in the same sixteen bytes,
        // in the next ones, in the overlapping last block, as the line's last byte.
        {"Brandt, Odile, A-1, 12-14-2026,\xe9 08:00:00, Wok", Date, true},
        {"Brandt, Odile, A-1, 12-14-2026, 08:00:00, W\xc3\xb6k, Lok, Rok", Date, true},
        {"a,b,c,12-14-2026,\xe9", Date, true},
        {"a,b,c,d,\xe9", Date, true},
        {"abcdefghijklmno,b,c,d,e\xe9", Date, true},
        // Before it: in the date, in the names, in the byte just before the comma.
        {"Brandt, Odile, A-1, 12-14-2026\xa0, 08:00:00, Wok", Date, false},
        {"M\xfcller, J, A-1, 12-14-2026, 08:00:00, Wok", Date, false},
        {"abcdefghijklmn\xe9,b,c,d,e", Date, false},
        // Without a comma after the date there is no fifth field.
        {"Brandt, Odile, A-1, 12-14-2026", Date, false},
        // Through the time: past ASCII after its comma, or a time that ends the line.
        {"Brandt, Odile, A-1, 12-14-2026, 08:00:00, W\xc3\xb6k, Lok, Rok", Time, true},
        {"Brandt, Odile, A-1, 12-14-2026, 08:00:00,\xe9", Time, true},
        {"Brandt, Odile, A-1, 12-14-2026, 08:00:00", Time, true},
        // In the time, in a time that ends the line, or in the date.
        {"Brandt, Odile, A-1, 12-14-2026, 08:00:00\xa0, Wok", Time, false},
        {"Brandt, Odile, A-1, 12-14-2026, 08:00:0\xe9", Time, false},
        {"Brandt, Odile, A-1, 12-14-2026\xe9, 08:00:00, Wok", Time, false},
    };
    for (const Case& c : cases) {
        const std::optional<LeadingLogFields> leading = FindLeadingLogFieldsThrough(c.reach, c.bytes);
        ASSERT_EQ(leading.has_value(), c.found) << c.bytes.constData();
        if (!leading)
            continue;
        QString buffer;
        LogFieldCursor decoded(DecodeLogLine(c.bytes, buffer));
        const size_t fields = c.reach == Date ? 4 : 5;
        EXPECT_EQ(leading->fields, fields) << c.bytes.constData();
        for (size_t i = 0; i < fields; ++i)
            EXPECT_EQ(leading->field(i), decoded.next()) << c.bytes.constData();
    }
}

// Found only through the time, a line's statuses are looked at in its bytes: past
// ASCII they decide nothing when the line's commas already tell, and leave it to
// its decoded text when its wrist status must tell.
TEST(LogLineFastPath, ARecordFoundThroughItsTimeIsToldAsItsDecodedTextTellsIt)
{
    struct Case {
        QByteArray bytes;
        std::optional<bool> isRecord;
    };
    const Case cases[] = {
        {"Brandt, Odile, A-1, 12-14-2026, 08:00:00, W\xc3\xb6k, Lok, Rok, 05.67", true},
        {"Brandt, Odile, A-1, 12-14-2026, 08:00:00, Wok, L\xf6k, R\xf6k", true},
        {"Brandt, Odile, A-1, 12-14-2026, 08:00:00, Wok, Lok, \xe9", true},
        {"Brandt, Odile, A-1, 12-14-2026, 08:00:00, Wok, L\xf6k", false},
        {"Brandt, Odile, A-1, 12-14-2026, 08:00:00, Out, \xe9", true},
        // Windows-1252's no-break space is trimmed off the decoded "ComFail".
        {"Brandt, Odile, A-1, 12-14-2026, 08:00:00, ComFail\xa0", std::nullopt},
        {"Brandt, Odile, A-1, 12-14-2026, 08:00:00, O\xc3\xbct", std::nullopt},
        {"Brandt, Odile, A-1, 12-14-2026, 08:00:00", false},
        {"*, Odile, A-1, 12-14-2026, 08:00:00, Wok, Lok, R\xf6k", false},
    };
    for (const Case& c : cases) {
        const std::optional<LeadingLogFields> leading = FindLeadingLogFields<LeadingFieldsReach::Time>(c.bytes);
        ASSERT_TRUE(leading) << c.bytes.constData();
        EXPECT_EQ(IsLogTestRecordThroughTime(*leading), c.isRecord) << c.bytes.constData();
        QString buffer;
        const bool decodedIsRecord = ReadLogTestRecord(DecodeLogLine(c.bytes, buffer)).has_value();
        EXPECT_EQ(IsLogTestRecordThroughTime(*leading).value_or(decodedIsRecord), decodedIsRecord)
            << c.bytes.constData();
    }
}
