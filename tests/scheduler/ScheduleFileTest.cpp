/*
 * Checks how schedule text is read into entries and how entries are written back, mostly by
 * sending one through the other. Parse hands a literal to ParseScheduleText with a fixed locale
 * and day, and WrittenTaskLine and FormatScheduleText turn the entries into columns that are
 * compared character by character. Two parameterised suites hold accepted and refused lines as
 * tables. The later tests take whole schedules through, some of them also through
 * ScheduleFileBytes, which settles the line ends of the file. The tests work on strings in memory
 * and share only constants, so their order does not matter.
 */
#include "scheduler/ScheduleFile.h"
#include "scheduler/ReportScheduler.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

// Fixed so that 12/14/26 is read month first on a machine of any locale.
const QLocale UsEnglish(QLocale::English, QLocale::UnitedStates);
// Passed to each reading in place of the real date, so the results cannot change with the day the
// tests run.
const QDate Today(2026, 12, 15);

ScheduleReading Parse(const QString& text, const QLocale& locale = UsEnglish)
{
    return ParseScheduleText(text, locale, Today);
}

// The written form of a single task, behind a comment so the blanks it begins with stay.
QString WrittenTaskLine(const ScheduleEntry& task, const QLocale& locale = UsEnglish)
{
    ScheduleEntry comment;
    comment.TaskComment = QStringLiteral(";");
    const QStringList lines = FormatScheduleText({comment, task}, locale).split(QStringLiteral("\r\n"));
    return lines.value(1);
}

// One schedule line, the fields it must be read into, and the line those fields must be written
// as.
struct TaskLineCase {
    const char* line;
    // A sum of day bits: Mo 1, Tu 2, We 4, Th 8, Fr 16, Sa 32, Su 64, Fi 128, La 256. Monday to
    // Friday is 31, and "fi,la" is 128 + 256 = 384.
    qint16 days;
    // Hours times 100 plus the minutes as written, so 7:30 is 730 and 7:75 is 775, not 815.
    qint16 time;
    qint16 type;
    const char* workGroup;
    // A line with a report but no address gets "no " with its blank, which differs from a "no"
    // read from the text.
    const char* email;
    // A null date stands for a task with no last run; two null dates compare equal.
    QDate lastDate;
    const char* lastTime;
    const char* written;
};

class ScheduleTaskLine : public testing::TestWithParam<TaskLineCase> {};

TEST_P(ScheduleTaskLine, IsReadIntoItsFieldsAndWrittenBackInFixedColumns)
{
    const TaskLineCase& c = GetParam();
    const ScheduleReading reading = Parse(QString::fromUtf8(c.line) + QStringLiteral("\r\n"));
    ASSERT_EQ(reading.failure, ScheduleReading::Failure::None) << reading.message.toStdString();
    // Fatal, because the checks below index the first entry.
    ASSERT_EQ(reading.entries.size(), 1u);
    const ScheduleEntry& task = reading.entries[0];
    EXPECT_TRUE(task.isTask());
    EXPECT_EQ(task.TaskDays, c.days);
    EXPECT_EQ(task.TaskTime, c.time);
    EXPECT_EQ(task.TaskType, c.type);
    EXPECT_EQ(task.TaskWorkGroup, QString::fromUtf8(c.workGroup));
    EXPECT_EQ(task.TaskEmail, QString::fromUtf8(c.email));
    EXPECT_EQ(task.TaskLastDate, c.lastDate);
    EXPECT_EQ(task.TaskLastTime, QString::fromUtf8(c.lastTime));
    EXPECT_EQ(WrittenTaskLine(task), QString::fromUtf8(c.written));
}

// The rows show how much of a short line is used: one word gives a task with empty fields, two
// words give only the days, and from three words on the group and address default to ALL and "no
// ". In the written form the columns begin at 0, 15, 21, 33, 42 and 56. The 13-letter group moves
// the address from 42 to 47, while the blanks after the address shrink so that the date still
// begins at 56.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScheduleTaskLine,
    testing::Values(
        TaskLineCase{
            "mo 7:30 monthly", 1, 730, 4, "ALL", "no ", {}, "", "Mo             07:30 Monthly     ALL      no  "},
        TaskLineCase{
            "mo 07:30 monthly", 1, 730, 4, "ALL", "no ", {}, "", "Mo             07:30 Monthly     ALL      no  "},
        TaskLineCase{"  Mo-Tu,We/Th/Fr   07:30   Exceptions  PROD ",
                     31,
                     730,
                     1,
                     "PROD",
                     "no ",
                     {},
                     "",
                     "MoTuWeThFr     07:30 Exception   PROD     no  "},
        TaskLineCase{"monday,TUESDAY 07:30 exception PROD",
                     3,
                     730,
                     1,
                     "PROD",
                     "no ",
                     {},
                     "",
                     "MoTu           07:30 Exception   PROD     no  "},
        // Saturday holds "sa" and "tu".
        TaskLineCase{
            "saturday 1:5 ex", 34, 105, 1, "ALL", "no ", {}, "", "TuSa           01:05 Exception   ALL      no  "},
        TaskLineCase{"monthly", 0, 0, 0, "", "", {}, "", "               00:00                       "},
        TaskLineCase{"mo 7:30", 1, 0, 0, "", "", {}, "", "Mo             00:00                       "},
        TaskLineCase{"fi,la 0:00 2exceptions a;b x@y.z;q@r.s",
                     384,
                     0,
                     18,
                     "a;b",
                     "x@y.z;q@r.s",
                     {},
                     "",
                     "FiLa           00:00 2Exception  a;b      x@y.z;q@r.s "},
        TaskLineCase{"mo 07:30 monthly PROD a@b.c 12/14/26 07:31", 1, 730, 4, "PROD", "a@b.c", QDate(2026, 12, 14),
                     "07:31", "Mo             07:30 Monthly     PROD     a@b.c         12/14/26 07:31"},
        // The locale's date reading takes a four-digit year too; the date is written back in the short form.
        TaskLineCase{"mo 7:30 monthly PROD a@b.example 12/15/2026 07:31", 1, 730, 4, "PROD", "a@b.example",
                     QDate(2026, 12, 15), "07:31",
                     "Mo             07:30 Monthly     PROD     a@b.example   12/15/26 07:31"},
        // A last date needs a last time after it.
        TaskLineCase{"mo 07:30 monthly PROD a@b.c 12/14/26",
                     1,
                     730,
                     4,
                     "PROD",
                     "a@b.c",
                     {},
                     "",
                     "Mo             07:30 Monthly     PROD     a@b.c "},
        // Long words push the later columns to the right.
        TaskLineCase{"motuwethfrsasu 23:59 backup LONGGROUPNAME a@b.c 12/14/26 7:31:05", 127, 2359, 21, "LONGGROUPNAME",
                     "a@b.c", QDate(2026, 12, 14), "7:31:05",
                     "MoTuWeThFrSaSu 23:59 BackupNames LONGGROUPNAME a@b.c    12/14/26 07:31"},
        // Minutes above 59 are taken and written back as read.
        TaskLineCase{"su 7:75 tr", 64, 775, 19, "ALL", "no ", {}, "", "Su             07:75 Training    ALL      no  "}));

// Minutes above 59 stay in the file as the supervisor wrote them, read back to the
// same task time, and the task still runs when they have carried into the hour.
TEST(ScheduleTaskTime, MinutesAbove59AreWrittenAsReadAndRunInTheNextHour)
{
    const struct {
        const char* time;
        qint16 taskTime;
        const char* written;
        // The last moment that is not yet after the task time, with the minutes carried: 7:75 is 7
        // hours and 75 minutes, so 8:15.
        QTime runsAfter;
    } cases[] = {
        {"7:75", 775, "07:75", QTime(8, 15)},    {"07:75", 775, "07:75", QTime(8, 15)},
        {"0:99", 99, "00:99", QTime(1, 39)},     {"22:99", 2299, "22:99", QTime(23, 39)},
        {"7:60", 760, "07:60", QTime(8, 0)},     {"7:59", 759, "07:59", QTime(7, 59)},
        {"23:59", 2359, "23:59", QTime(23, 59)},
    };
    for (const auto& c : cases) {
        const QString line = QStringLiteral("mo %1 monthly\r\n").arg(QString::fromUtf8(c.time));
        const ScheduleReading first = Parse(line);
        ASSERT_EQ(first.entries.size(), 1u) << c.time;
        EXPECT_EQ(first.entries[0].TaskTime, c.taskTime) << c.time;
        const QString written = WrittenTaskLine(first.entries[0]);
        // The days fill the first 15 characters, so the time starts at 15. The sixth character
        // must be the blank before the report word, which shows that the time takes exactly five.
        EXPECT_EQ(written.mid(15, 6), QString::fromUtf8(c.written) + u' ') << c.time;
        const ScheduleReading again = Parse(written + QStringLiteral("\r\n"));
        ASSERT_EQ(again.entries.size(), 1u) << c.time;
        EXPECT_EQ(again.entries[0].TaskTime, c.taskTime) << c.time;
        // The comparison is strict: for 7:75 it is false at 8:15:00 and true one second later. The
        // latest row, 23:59, stays within the day when that second is added.
        EXPECT_FALSE(IsAfterTaskTime(again.entries[0].TaskTime, c.runsAfter)) << c.time;
        EXPECT_TRUE(IsAfterTaskTime(again.entries[0].TaskTime, c.runsAfter.addSecs(1))) << c.time;
    }
}

// The words differ in case and in what follows their first two characters, so "Month" and "M2x"
// must find their types as surely as a full word does. Each type found must also have a word for
// writing it back.
TEST(ScheduleTaskWords, EveryReportWordIsKnownByItsFirstTwoLetters)
{
    // clang-format off
    const std::pair<const char*, qint16> words[] = {
        {"EXC", 1},  {"cert", 2}, {"daily", 3}, {"Month", 4},  {"vac", 5},    {"logs", 6},    {"getn", 7},
        {"sendn", 8}, {"m1", 9},  {"M2x", 10},  {"m3task", 11}, {"m4", 12},  {"M5TASK", 13}, {"2ex", 18},
        {"train", 19}, {"upd", 20}, {"back", 21},
    };
    // clang-format on
    for (const auto& [word, type] : words) {
        const ScheduleReading reading = Parse(QStringLiteral("mo 1:00 ") + QString::fromLatin1(word));
        ASSERT_EQ(reading.failure, ScheduleReading::Failure::None) << word;
        EXPECT_EQ(reading.entries[0].TaskType, type) << word;
        EXPECT_FALSE(ReportTaskWord(type).isEmpty());
    }
    // The types in the table jump from 13 to 18; a number in that gap has no word and gives an
    // empty string.
    EXPECT_EQ(ReportTaskWord(14), QString());
}

struct FailureCase {
    const char* text;
    ScheduleReading::Failure failure;
    const char* message;
    // Counts the entry of the failing line too: a fault in the third line leaves 3 entries, not 2.
    size_t entriesKept;
};

class ScheduleLineFailure : public testing::TestWithParam<FailureCase> {};

// The message is compared whole, so its blanks matter: the Parse messages have two before the line
// number and the Other messages one.
TEST_P(ScheduleLineFailure, EndsTheReadAtItsLineWithTheMessage)
{
    const FailureCase& c = GetParam();
    const ScheduleReading reading = Parse(QString::fromUtf8(c.text));
    EXPECT_EQ(reading.failure, c.failure);
    EXPECT_EQ(reading.message, QString::fromUtf8(c.message));
    EXPECT_EQ(reading.entries.size(), c.entriesKept);
}

using F = ScheduleReading::Failure;
// The two kinds of refused time meet at the 16-bit limit. 327:67 makes 32767, which still fits and
// is then refused as not legitimate; 327:68 makes 32768, which does not fit and is reported as too
// large.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScheduleLineFailure,
    testing::Values(FailureCase{"xx 7:30 monthly\r\n", F::Parse, "Did not find a legitimate day in line  1", 1},
                    // Comment and empty lines count in the line number.
                    FailureCase{"; schedule\r\n\r\nmo 730 monthly\r\nmo 7:30 monthly\r\n", F::Parse,
                                "Did not find a time in line  3", 3},
                    FailureCase{"mo :30 monthly", F::Parse, "Did not find a time in line  1", 1},
                    // 23:59 and 0:00 are the last and first times a task can have.
                    FailureCase{"mo 23:60 monthly", F::Parse, "Did not find a legitimate time in line  1", 1},
                    FailureCase{"mo 24:00 monthly", F::Parse, "Did not find a legitimate time in line  1", 1},
                    FailureCase{"mo 0:-1 monthly", F::Parse, "Did not find a legitimate time in line  1", 1},
                    FailureCase{"mo -1:00 monthly", F::Parse, "Did not find a legitimate time in line  1", 1},
                    FailureCase{"mo 7:30 monthly\nmo 7:30 weekly", F::Parse, "Did not find a report type in line  2", 2},
                    // A task time beyond the 16-bit range cannot be held at all.
                    FailureCase{"mo 327:67 monthly", F::Parse, "Did not find a legitimate time in line  1", 1},
                    FailureCase{"mo 327:68 monthly", F::Other, "The time in line 1 is too large.", 1},
                    FailureCase{"mo 400:00 monthly", F::Other, "The time in line 1 is too large.", 1},
                    FailureCase{"mo 99999:00 monthly", F::Other, "The time in line 1 is too large.", 1},
                    FailureCase{"mo 7:30 monthly PROD a@b.c 13/45/2026x 07:31", F::Other,
                                "The last executed date 13/45/2026x in line 1 is not a date.", 1}));

// Empty lines and a lone ";" are both dropped from the end, but only until two entries are left.
// Three empty lines therefore give 2 entries, while a text of no characters gives none.
TEST(ScheduleFile, TrailingEmptyLinesGoButTheFirstTwoEntriesStay)
{
    EXPECT_EQ(Parse(QStringLiteral("mo 7:30 monthly\r\n\r\n;\r\n\r\n")).entries.size(), 2u);
    EXPECT_EQ(Parse(QStringLiteral("\r\n\r\n\r\n")).entries.size(), 2u);
    EXPECT_TRUE(Parse(QString()).entries.empty());

    // Of the six lines the last two go. The empty second line stays because a task follows it; it
    // is held as ";" and is written back that way, so it does not return as a blank line.
    const ScheduleReading middle = Parse(QStringLiteral("; head\r\n\r\nmo 7:30 monthly\r\n; kept\r\n;\r\n\r\n"));
    ASSERT_EQ(middle.entries.size(), 4u);
    EXPECT_EQ(middle.entries[1].TaskComment, QStringLiteral(";"));
    EXPECT_EQ(middle.entries[3].TaskComment, QStringLiteral("; kept"));
    EXPECT_EQ(FormatScheduleText(middle.entries, UsEnglish),
              QStringLiteral("; head\r\n;\r\nMo             07:30 Monthly     ALL      no  \r\n; kept\r\n"));
}

TEST(ScheduleFile, HoldsAtMost1025LinesAndReadsNoFurther)
{
    // The line with no day lies beyond the limit on purpose: if the reader went on past its last
    // entry, the reading would end in a failure instead of None.
    QString text;
    for (int line = 0; line < 2000; ++line)
        text += line == 1500 ? QStringLiteral("not a day at all\r\n") : QStringLiteral("mo 7:30 monthly\r\n");
    const ScheduleReading reading = Parse(text);
    EXPECT_EQ(reading.failure, ScheduleReading::Failure::None);
    EXPECT_EQ(reading.entries.size(), size_t(MaxScheduleEntries));
}

TEST(ScheduleFile, SavedTextReadsBackToTheSameSchedule)
{
    const QString file = QStringLiteral("; Reports of the day shift\r\n"
                                        "MoTuWeThFr 07:30 Exception PROD a@b.c;c@d.e 12/14/26 07:31\r\n"
                                        "\r\n"
                                        "FiLa 00:00 Monthly all\r\n");
    const ScheduleReading first = Parse(file);
    const QString shown = FormatScheduleText(first.entries, UsEnglish);
    const QByteArray saved = ScheduleFileBytes(shown);
    // The formatted text already ends in a line end and the save adds one more. The blanks after
    // "no" stay because they are not at the end of the text. Reading drops the extra empty line
    // again, so both readings have 4 entries.
    EXPECT_TRUE(saved.endsWith("no  \r\n\r\n")) << saved.constData();
    const ScheduleReading again = Parse(QString::fromUtf8(saved));
    ASSERT_EQ(again.entries.size(), first.entries.size());
    for (size_t i = 0; i < first.entries.size(); ++i) {
        EXPECT_EQ(again.entries[i].TaskDays, first.entries[i].TaskDays);
        EXPECT_EQ(again.entries[i].TaskTime, first.entries[i].TaskTime);
        EXPECT_EQ(again.entries[i].TaskType, first.entries[i].TaskType);
        EXPECT_EQ(again.entries[i].TaskWorkGroup, first.entries[i].TaskWorkGroup);
        EXPECT_EQ(again.entries[i].TaskLastDate, first.entries[i].TaskLastDate);
    }
    // The default "no " comes back without its blank, which sends nothing all the same.
    EXPECT_EQ(again.entries[3].TaskEmail, QStringLiteral("no"));
    // The comparison starts from the second writing, since the first still came from the default
    // "no " and has one blank more. From here on, saving and reading must leave the text
    // unchanged.
    const QString shownAgain = FormatScheduleText(again.entries, UsEnglish);
    EXPECT_EQ(FormatScheduleText(Parse(QString::fromUtf8(ScheduleFileBytes(shownAgain))).entries, UsEnglish),
              shownAgain);
    // The edit box gives LF line ends; the file has CR LF throughout and no trailing blanks.
    EXPECT_EQ(ScheduleFileBytes(QStringLiteral("a\nb   ")), QByteArray("a\r\nb\r\n"));
}

// The words of a task line are separated by blanks, so a date written with blanks would break into
// several words and push the last time out of its place. The format must therefore come without
// them, and the reader must accept it under the same locale.
TEST(ScheduleFile, LastExecutedDateOfALocaleWithBlanksStaysOneWord)
{
    const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
    ASSERT_TRUE(hungarian.dateFormat(QLocale::ShortFormat).contains(u' ')) << "the fixture needs blanks";
    const QString format = LastExecutedDateFormat(hungarian);
    EXPECT_FALSE(format.contains(u' '));

    ScheduleEntry task = Parse(QStringLiteral("mo 7:30 monthly PROD a@b.c")).entries[0];
    task.TaskLastDate = QDate(2026, 12, 14);
    // The seconds are lost in the writing: 07:31:10 comes back as 07:31.
    task.TaskLastTime = QStringLiteral("07:31:10");
    const QString written = WrittenTaskLine(task, hungarian);
    const ScheduleReading reading = Parse(written, hungarian);
    ASSERT_EQ(reading.failure, ScheduleReading::Failure::None) << written.toStdString();
    EXPECT_EQ(reading.entries[0].TaskLastDate, QDate(2026, 12, 14));
    EXPECT_EQ(reading.entries[0].TaskEmail, QStringLiteral("a@b.c"));
    EXPECT_EQ(reading.entries[0].TaskLastTime, QStringLiteral("07:31"));
}

TEST(ScheduleFile, GarbageNeverBreaksTheReader)
{
    // The fixed seed gives the same 300 texts on each run, so a failure can be repeated.
    QRandomGenerator random(23);
    // Made of letters from the day and report words, digits, separators and line ends, so that
    // some lines get further than the first check, plus a letter outside ASCII.
    const QString alphabet = QStringLiteral("motuwefrsalaiex0123456789:; ;\r\n-/.é\t");
    for (int round = 0; round < 300; ++round) {
        QString text;
        // The length is drawn once, from 0 to 199, so empty texts can occur.
        for (int i = random.bounded(200); i > 0; --i)
            text += alphabet[random.bounded(int(alphabet.size()))];
        const ScheduleReading reading = Parse(text);
        EXPECT_LE(reading.entries.size(), size_t(MaxScheduleEntries));
        // Only a complete reading is written back. The result is not compared; the writer just has
        // to get through whatever the reader accepted.
        if (reading.failure == ScheduleReading::Failure::None)
            FormatScheduleText(reading.entries, UsEnglish);
    }
}

} // namespace
