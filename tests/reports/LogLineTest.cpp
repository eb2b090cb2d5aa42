/*
 * Checks how one line of the log becomes a record, how the record is printed as a report row, and
 * how an employee is found by the name on a line. The line tests go through three helpers: Outcome
 * gives the verdict of ParseLine alone, Parsed gives a record that can outlive its line, and
 * Filled gives the row FillLine makes of it. The calls have an order: ParseLine, then keepLine
 * while the line still exists, then FillLine. ParseField and ReadTimeOfDay are also tested by
 * themselves. The name test fills an employee table, makes an index over it, and puts its lookups
 * through one LogNameRows.
 */
#include "core/EmployeeIndex.h"
#include "core/EmployeeTable.h"
#include "reports/LogFields.h"
#include "reports/LogLine.h"
#include "reports/ReportFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// A fixed day in place of the machine's clock, so that what LogDateReader makes of a date cannot
// change with the day the tests are run.
const QDate Today(2026, 12, 15);

// The locale is fixed to US English because the expected rows hold dates such as "3/5/26"; with
// the machine's own locale they would differ from one machine to another. The line starts empty on
// each call, so nothing of an earlier row can show in it.
QString Filled(const LogLine& record)
{
    ShortDates shortDates(QLocale(QLocale::English, QLocale::UnitedStates));
    QString line;
    record.FillLine(shortDates, line);
    return line;
}

// Eleven fields parted by ten commas, with the padding blanks left in. It ends after the third
// reading without a comma, so a test can append ", ST1" to add the optional fields.
const QString TestLine =
    QStringLiteral("Brandt, Odile       , SMT-1042           , 03-05-2026, 08:01:02, Wok, Lok, R- , 05.67, 30.12, - ");

// Callers often pass a temporary string that is gone at the end of their statement, so keepLine
// has to run here, before the record is returned. The check is an EXPECT because ASSERT needs a
// function returning void; after a failure the record is still returned, and the caller's own
// checks run on whatever it holds.
LogLine Parsed(const QString& line)
{
    LogDateReader dates(Today);
    LogLine record;
    EXPECT_EQ(ParseLine(line, dates, record), LogLineParse::Accepted) << line.toStdString();
    record.keepLine();
    return record;
}

// No keepLine here: the record is dropped on return and the line outlives the call.
LogLineParse Outcome(const QString& line)
{
    LogDateReader dates(Today);
    LogLine record;
    return ParseLine(line, dates, record);
}

} // namespace

TEST(LogLine, SplitsTheFieldsOfATestLine)
{
    // The month comes first in a log date, so 03-05-2026 is 5 March. A time is kept as seconds
    // since midnight: 08:01:02 is 8 * 3600 + 62 = 28862. "R- " loses its blank in the record.
    const LogLine record = Parsed(TestLine);
    EXPECT_EQ(record.LName.toString(), u"Brandt");
    EXPECT_EQ(record.FName.toString(), u"Odile");
    EXPECT_EQ(record.Workgroup.toString(), u"SMT");
    EXPECT_EQ(record.ID.toString(), u"1042");
    EXPECT_EQ(record.LogDate, QDate(2026, 3, 5));
    EXPECT_EQ(record.LogTime, 8 * 3600 + 62);
    EXPECT_EQ(record.RStat.toString(), u"R-");
    EXPECT_EQ(record.WRes.toString(), u"05.67");
    EXPECT_EQ(record.RRes.toString(), u"-");
    EXPECT_FALSE(record.bExit);
    EXPECT_FALSE(record.bComFail);
    EXPECT_FALSE(record.ExitDate.isValid());
}

TEST(LogLine, SplitsTheWorkGroupOnlyFromTheIdField)
{
    // The split is at the first dash with something before it: "SMT-10-42" gives "SMT" and
    // "10-42", while "-1042" stays whole with no work group. "1042" checks that the search ends
    // with the field, as the next dash on that line belongs to the date.
    struct Case {
        const char* idAndRest;
        const char* workgroup;
        const char* id;
    };
    const Case cases[] = {
        {"1042, 03-05-2026", "", "1042"},
        {"-1042, 03-05-2026", "", "-1042"},
        {"SMT-1042, 03-05-2026", "SMT", "1042"},
        {"SMT-10-42, 03-05-2026", "SMT", "10-42"},
    };
    for (const Case& c : cases) {
        const LogLine record = Parsed(QStringLiteral("Doe, Jo, ") + QString::fromLatin1(c.idAndRest)
                                      + QStringLiteral(", 08:00:00, Wok, Lok, Rok, 1.00, 2.00, 3.00"));
        EXPECT_EQ(record.Workgroup.toString(), QString::fromLatin1(c.workgroup)) << c.idAndRest;
        EXPECT_EQ(record.ID.toString(), QString::fromLatin1(c.id)) << c.idAndRest;
    }
}

TEST(LogLine, SplitsAFieldOffAtItsDelimiterTrimmingWhatTrimmingRemoves)
{
    // When it splits, ParseField moves toParse past the delimiter and trims both the field and the
    // rest. Blanks before the delimiter still make a field, which trims to nothing: "   , Odile"
    // splits, but ", Odile" does not.
    struct Case {
        QString toParse;
        bool split;
        QString parsed;
        QString rest;
    };
    const Case cases[] = {
        {u"Brandt , Odile, A-1"_s, true, u"Brandt"_s, u"Odile, A-1"_s},
        // Tabs and the spaces beyond ASCII go as trimmed() takes them, at both ends.
        {u"\t\u00a0Brandt\u3000,\u00a0 Odile \t"_s, true, u"Brandt"_s, u"Odile"_s},
        {u"   , Odile"_s, true, u""_s, u"Odile"_s},
        {u"Brandt,"_s, true, u"Brandt"_s, u""_s},
        // No field before the delimiter, or no delimiter: nothing is taken.
        {u", Odile"_s, false, u""_s, u", Odile"_s},
        {u"Brandt Odile"_s, false, u""_s, u"Brandt Odile"_s},
        {u""_s, false, u""_s, u""_s},
    };
    for (const Case& c : cases) {
        QStringView toParse = c.toParse;
        // A starting text that no case expects shows that parsed is emptied even when nothing is
        // split off, while toParse is then left as it was.
        QStringView parsed = u"before";
        EXPECT_EQ(ParseField(toParse, parsed, u','), c.split) << c.toParse.toStdString();
        EXPECT_EQ(parsed, c.parsed) << c.toParse.toStdString();
        EXPECT_EQ(toParse, c.rest) << c.toParse.toStdString();
    }
}

TEST(LogLine, RefusesLinesMissingOneOfTheFirstTenFields)
{
    // The fourth line has ten values but nine commas, so no comma ends its tenth field. The fifth
    // has a blank for its time and is refused as no record, not as a bad time; the two outcomes
    // must stay apart.
    const char* const refused[] = {
        "",
        "*, reset",
        ", Odile, SMT-1, 03-05-2026, 08:00:00, Wok, Lok, Rok, 1.00, 2.00, 3.00",
        "Brandt, Odile, SMT-1, 03-05-2026, 08:00:00, Wok, Lok, Rok, 1.00, 2.00",
        "Brandt, Odile, SMT-1, 03-05-2026, , Wok, Lok, Rok, 1.00, 2.00, 3.00",
        "Brandt",
    };
    for (const char* line : refused)
        EXPECT_EQ(Outcome(QString::fromLatin1(line)), LogLineParse::NotARecord) << line;
}

TEST(LogLine, ATimeThatIsNoTimeOrADateBeyondTheCalendarStopsTheReport)
{
    EXPECT_EQ(Outcome(QStringLiteral("Doe, Jo, A-1, 03-05-2026, 8 o'clock, Wok, Lok, Rok, 1.00, 2.00, 3.00")),
              LogLineParse::BadDateOrTime);
    // Each part at its first value beyond the clock.
    for (const char* time : {"24:00:00", "25:00:00", "12:60:00", "12:00:60"})
        EXPECT_EQ(Outcome(QStringLiteral("Doe, Jo, A-1, 03-05-2026, %1, Wok, Lok, Rok, 1.00, 2.00, 3.00")
                              .arg(QLatin1String(time))),
                  LogLineParse::BadDateOrTime)
            << time;
    // The last second of the day is still accepted: 23 * 3600 + 59 * 60 + 59 = 86399.
    EXPECT_EQ(Parsed(QStringLiteral("Doe, Jo, A-1, 03-05-2026, 23:59:59, Wok, Lok, Rok, 1.00, 2.00, 3.00")).LogTime,
              86399);
    EXPECT_EQ(Outcome(QStringLiteral("Doe, Jo, A-1, 03-05-99999, 08:00:00, Wok, Lok, Rok, 1.00, 2.00, 3.00")),
              LogLineParse::BadDateOrTime);
    // A date field without date parts is no error: the record has no date.
    const LogLine undated = Parsed(QStringLiteral("Doe, Jo, A-1, sometime, 08:00, Wok, Lok, Rok, 1.00, 2.00, 3.00"));
    // Such a line is accepted, so code that uses LogDate has to allow for an invalid date. Its
    // time has no seconds, and they count as 0.
    EXPECT_FALSE(undated.LogDate.isValid());
    EXPECT_EQ(undated.LogTime, 8 * 3600);
}

TEST(LogLine, ReadsATimeOfDayAlikeFromTextAndFromALinesBytes)
{
    // No value in seconds means the text is no time of day. A part may have one digit or two, and
    // the seconds may be left out, but "8" alone, a fourth part or a three-digit hour is refused.
    struct Case {
        const char* text;
        std::optional<int> seconds;
    };
    // clang-format off
    const Case cases[] = {
        {"08:01:02", 8 * 3600 + 62},
        {"23:59:59", 86399},
        {"00:00:00", 0},
        {"8:01", 8 * 3600 + 60},
        {"8:1:2", 8 * 3600 + 62},
        {"24:00:00", std::nullopt},
        {"12:60:00", std::nullopt},
        {"12:00:60", std::nullopt},
        {"08:01:0x", std::nullopt},
        {"19:09:09", 19 * 3600 + 9 * 60 + 9},
        {"0/:01:02", std::nullopt},     // the byte before '0'
        {"08:01:0:", std::nullopt},     // the byte after '9'
        {"08;01:02", std::nullopt},
        {"08:01:0\xb9", std::nullopt}, // a byte past ASCII
        {" 8:01:02", std::nullopt},
        {"08-01-02", std::nullopt},
        {"08:01:02:03", std::nullopt},
        {"080:1:02", std::nullopt},
        {"8", std::nullopt},
        {"", std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Both calls must agree on the same characters, since a time can be read from decoded text
        // or straight from a line's bytes. Byte 0xb9 becomes the superscript one in the text,
        // which must not pass for the digit 1.
        EXPECT_EQ(ReadTimeOfDay(QString::fromLatin1(c.text)), c.seconds) << c.text;
        EXPECT_EQ(ReadTimeOfDay(QLatin1StringView(c.text)), c.seconds) << c.text;
    }
}

TEST(LogLine, TakesTheOptionalStationAndGmtFields)
{
    // The appended comma now ends the third reading, which must still come out as "-" and not run
    // on into the station. With a station alone, the GMT field stays empty.
    const LogLine both = Parsed(TestLine + QStringLiteral(", ST1, 5"));
    EXPECT_EQ(both.RRes.toString(), u"-");
    EXPECT_EQ(both.Station.toString(), u"ST1");
    EXPECT_EQ(both.GmtTimeDiff.toString(), u"5");
    const LogLine stationOnly = Parsed(TestLine + QStringLiteral(", ST1"));
    EXPECT_EQ(stationOnly.Station.toString(), u"ST1");
    EXPECT_TRUE(stationOnly.GmtTimeDiff.isEmpty());
}

TEST(LogLine, FillsItsFieldsIntoFixedColumns)
{
    // "Brandt, Odile," takes 14 characters and is padded to column 26, where the ID starts; the ID
    // part is padded to column 48 for the date. "R-" is filled to three characters so that the
    // readings stay in their columns. The two dashes at the end stand for an entry with no exit.
    const QString line = Filled(Parsed(TestLine));
    EXPECT_EQ(line, QStringLiteral("Brandt, Odile,            SMT-1042,             3/5/26,     08:01:02, "
                                   "Wok, Lok, R- ,  05.67,  30.12,      -,     ,     ,          -,        -"));
    EXPECT_EQ(line.indexOf(u"SMT"), 26);
    EXPECT_EQ(line.indexOf(u"3/5/26"), 48);
    EXPECT_EQ(line.indexOf(u"08:01:02"), 60);
    EXPECT_EQ(line.indexOf(u"Wok"), 70);
    EXPECT_EQ(line.indexOf(u" 05.67"), 85);
}

TEST(LogLine, PrintsCommunicationFailuresAndExitsWithFixedVerdictColumns)
{
    // The record keeps the whole word "ComFail", but the row prints "Com", because a verdict
    // column is three characters wide. The verdicts start at column 70, hence mid(70).
    const LogLine comFail = Parsed(
        QStringLiteral("Brandt, Odile       , SMT-1042           , 03-05-2026, 08:01:02, ComFail,  *,  *,  *,  *,  *"));
    EXPECT_TRUE(comFail.bComFail);
    EXPECT_EQ(comFail.WStat.toString(), u"ComFail");
    EXPECT_EQ(comFail.LStat.toString(), u"*");
    EXPECT_EQ(comFail.WRes.toString(), u"*");
    EXPECT_EQ(Filled(comFail).mid(70),
              QStringLiteral("Com,   *,   *,      *,      *,      *,     ,     ,          -,        -"));

    // An exit line carries its own exit, printed in the exit columns.
    const LogLine exit = Parsed(QStringLiteral(
        "Brandt, Odile       , SMT-1042           , 03-05-2026, 17:30:00, Out,  *,  *,    *,    *,    *"));
    // An exit's own date and time appear twice in its row, in the log columns before column 70 and
    // again at the end.
    EXPECT_TRUE(exit.bExit);
    EXPECT_EQ(Filled(exit).mid(70),
              QStringLiteral("Out,   *,   *,      *,      *,      *,     ,     ,     3/5/26, 17:30:00"));
}

TEST(LogLine, ExitAtMidnightShowsNoExitTime)
{
    // An exit time of 0 is midnight in seconds, yet it prints as "-" while its date still prints.
    // The exit date is therefore what tells an entry with an exit at midnight from one without an
    // exit.
    LogLine entry = Parsed(TestLine);
    entry.ExitDate = QDate(2026, 3, 6);
    entry.ExitTime = 0;
    EXPECT_TRUE(Filled(entry).endsWith(QStringLiteral("     3/6/26,        -")));
}

TEST(LogLine, LongNamesShiftTheIdPartButTheDateColumnHolds)
{
    // Names of 30 characters together: the first item has 34 characters.
    const LogLine record = Parsed(QStringLiteral("Abcdefghijklmnop, Qrstuvwxyzabcd, A-1, 03-05-2026, 08:00:00, "
                                                 "Wok, Lok, Rok, 1.00, 2.00, 3.00"));
    // 34 is already past column 26, so the ID follows at once, 8 columns late. "A-1, " ends at 39,
    // and the padding up to 48 takes up the shift before the date.
    const QString line = Filled(record);
    EXPECT_EQ(line.indexOf(u"A-1, "), 34);
    EXPECT_EQ(line.indexOf(u"3/5/26"), 48);
}

TEST(LogLine, AFilledLineInRoomOfALongerOneIsTheLineAlone)
{
    const LogLine longer = Parsed(QStringLiteral("Abcdefghijklmnop, Qrstuvwxyzabcd, A-1, 03-05-2026, 08:00:00, "
                                                 "Wok, Lok, Rok, 1.00, 2.00, 3.00, Station 12, -5"));
    const LogLine shorter = Parsed(TestLine);
    ShortDates shortDates(QLocale(QLocale::English, QLocale::UnitedStates));
    // The same string is filled twice. The ASSERT makes sure the first row really is the longer
    // one; otherwise leftover characters at the end could not show and the last check would prove
    // nothing.
    QString room;
    longer.FillLine(shortDates, room);
    ASSERT_GT(room.size(), Filled(shorter).size());
    shorter.FillLine(shortDates, room);
    EXPECT_EQ(room, Filled(shorter));
}

TEST(LogLine, AKeptRecordOutlivesTheLineItWasReadFrom)
{
    QString line = TestLine;
    LogDateReader dates(Today);
    LogLine record;
    ASSERT_EQ(ParseLine(line, dates, record), LogLineParse::Accepted);
    record.keepLine();
    line.fill(u'#');
    line = QStringLiteral("Other, Name, A-1, 01-01-2026, 00:00:00, Wlo, Llo, Rlo, 1.00, 2.00, 3.00");
    // The copy is made before the record is reset, so its fields must stand without the record
    // they were copied from.
    const LogLine copy = record;
    record = LogLine{};
    EXPECT_EQ(copy.LName.toString(), u"Brandt");
    EXPECT_EQ(copy.WRes.toString(), u"05.67");
    // Comparing the whole row with that of a freshly parsed record also covers the printed fields
    // not checked one by one.
    EXPECT_EQ(Filled(copy), Filled(Parsed(TestLine)));
}

// A name is found alike from an ASCII line's bytes and from a decoded line's
// text, the second time from what the first lookup kept, whatever its length
// against the words names are compared in; a name one character apart is nobody.
TEST(LogNameRows, FindsANameAlikeFromALinesBytesAndItsDecodedText)
{
    // clang-format off
    const std::vector<std::pair<QString, QString>> names = {
        {u"A"_s,        u"B"_s},
        {u"Abc"_s,      u"Defg"_s},
        {u"Abcd"_s,     u"Efghi"_s},
        {u"Abcde"_s,    u"Fghijklm"_s},
        {u"Abcdefgh"_s, u"I"_s},
        {u"Müller"_s,   u"Zoë"_s},
        {u"Łęcki"_s,    u"Żaneta"_s},
    };
    // clang-format on
    EmployeeTable table;
    table.EnsureEmployeeCapacity(0);
    table.MaxEmployees = EmployeeTable::FullCapacity;
    // The table starts empty, so a name's place in this list is the row that the lookups below
    // must return.
    for (const auto& [last, first] : names) {
        EmployeeRecord record;
        record.EmployeeLastName = last;
        record.EmployeeFirstName = first;
        record.EmployeeFullName = last + u", "_s + first;
        table.appendRow(record);
    }
    EmployeeIndex index(table);
    // One object serves all the lookups, so what it kept from an earlier one is there for the
    // later ones. A new object for each lookup would test first lookups only.
    LogNameRows rows(index);
    const auto fromText = [&](const QString& last, const QString& first) {
        LogTestRecord record{};
        record.lastName = last;
        record.firstName = first;
        return rows.rowOf(record);
    };
    // The two strings hold the bytes the record's views point at, and they end with this call, so
    // the views must not be used after it. toStdString gives UTF-8, which matches Latin-1 only for
    // ASCII, so this is called for ASCII names alone.
    const auto fromBytes = [&](const QString& last, const QString& first) {
        const std::string lastBytes = last.toStdString();
        const std::string firstBytes = first.toStdString();
        LeadingLogTestRecord record{};
        record.lastName = QLatin1StringView(lastBytes.data(), qsizetype(lastBytes.size()));
        record.firstName = QLatin1StringView(firstBytes.data(), qsizetype(firstBytes.size()));
        return rows.rowOf(record);
    };
    const auto isAscii = [](const QString& text) {
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    };
    for (qint32 row = 0; row < qint32(names.size()); ++row) {
        const auto& [last, first] = names[size_t(row)];
        const bool ascii = isAscii(last + first);
        SCOPED_TRACE(row);
        // Rows 0, 2 and 4 are asked by bytes first, rows 1 and 3 by text first, so each form is
        // found both before and after the other. Rows 5 and 6 are asked by text alone.
        if (ascii && row % 2 == 0) {
            EXPECT_EQ(fromBytes(last, first), row);
            EXPECT_EQ(fromText(last, first), row);
        } else {
            EXPECT_EQ(fromText(last, first), row);
            if (ascii) {
                EXPECT_EQ(fromBytes(last, first), row);
            }
        }
        EXPECT_EQ(fromText(last, first), row);
    }
    // "Abc" with "dEfghi" joins to the same letters as "Abcd" with "Efghi", and "Abcdefg" with
    // "hI" to those of "Abcdefgh" with "I": where the last name ends has to count. The others
    // differ from a listed name by one letter, or lack its last one.
    for (const auto& [last, first] : std::vector<std::pair<QString, QString>>{{u"Abcd"_s, u"Efgh"_s},
                                                                              {u"Abcd"_s, u"Efghj"_s},
                                                                              {u"Abce"_s, u"Efghi"_s},
                                                                              {u"Abc"_s, u"dEfghi"_s},
                                                                              {u"Abcdefg"_s, u"hI"_s},
                                                                              {u"Müller"_s, u"Zoe"_s},
                                                                              {u"Łęcki"_s, u"Żanetą"_s}}) {
        SCOPED_TRACE(last.toStdString());
        EXPECT_EQ(fromText(last, first), -1);
        if (isAscii(last + first)) {
            // Asked after the text, so this must be a miss too, whatever the first lookup left
            // behind.
            EXPECT_EQ(fromBytes(last, first), -1);
        }
    }
}
