#include "stations/NamesMergeTable.h"

#include "NamesFileLines.h"

#include <gtest/gtest.h>

namespace {

const QDate today(2026, 12, 15);

class Events final : public NamesMergeEvents {
public:
    void showStatus(const QString&) override {}
    void message(const QString& text, int) override { messages.append(text); }
    void showInputLines(int lines) override { linesShown = lines; }
    bool cancelled() override { return cancelAt >= 0 && linesShown >= cancelAt; }

    QStringList messages;
    int linesShown = 0;
    int cancelAt = -1;
};

// The rows of the merged text (Rows).
QStringList Rows(const NamesMergeTable& table)
{
    QString text;
    EXPECT_TRUE(table.writeSortedNames([&](const QString& piece) {
        text += piece;
        return true;
    }));
    return ::Rows(text);
}

TEST(NamesMergeTable, StationsMergedInTurnJoinAndReplaceTheServersRecordsAndTheTextComesSorted)
{
    Events events;
    NamesMergeTable table(100, events);
    const QByteArray server = File({NamesLine("Moe", "Ida", "3-3", ".010"), NamesLine("Berg", "Anna", "1-1", ".075"),
                                    NamesLine("Berg", "Anna", "9-9", ".099")});
    ASSERT_TRUE(table.readServerNames(server));
    table.removeRepeats();
    EXPECT_EQ(events.messages, QStringList{"Removing duplicate name Berg, Anna"});
    table.indexRows();
    const QByteArray first =
        File({NamesLine("Lind", "Oskar", "2-2", ".020"), NamesLine("Berg", "Anna", "1-5", ".100", "1")});
    EXPECT_EQ(table.mergeStationNames(first, QStringLiteral("st1/Names.txt"), today),
              NamesMergeTable::StationEnd::Merged);
    // The second station renames the employee of ID 3-3 and brings one damaged record.
    const QByteArray second =
        File({NamesLine("Moe-Lund", "Ida", "3-3", ".030", "1"), NamesLine("Dahl", "Eva", "4-4", "x.x", "1")});
    EXPECT_EQ(table.mergeStationNames(second, QStringLiteral("st2/Names.txt"), today),
              NamesMergeTable::StationEnd::Merged);
    table.removeRepeats();
    EXPECT_EQ(Rows(table), (QStringList{"Berg|Anna|1-5|.100|0", "Lind|Oskar|2-2|.020|0", "Moe-Lund|Ida|3-3|.030|0"}));
    ASSERT_EQ(table.refused().size(), 1);
    EXPECT_TRUE(table.refused()[0].startsWith(QStringLiteral("Dahl, Eva, 4-4 of st2/Names.txt: ")));
    EXPECT_EQ(table.rowCount(), 3);
}

// A server line that stops early keeps the stand-ins of what it lacks: first name
// "zzz" and the row's number, after a blank, as its ID. The order upper-cases
// letters beyond ASCII too and compares by character code.
TEST(NamesMergeTable, ShortServerLinesKeepTheirStandInsAndEveryLetterSortsUpperCased)
{
    Events events;
    NamesMergeTable table(100, events);
    ASSERT_TRUE(table.readServerNames(File(
        {QStringLiteral("Solo,"), QStringLiteral("Duo, Pia"), NamesLine(QStringLiteral("Émile"), "Ann", "1-7", ".070"),
         NamesLine(QStringLiteral("ébba"), "Cy", "1-5", ".050"), NamesLine("Emma", "bo", "1-8", ".080"),
         NamesLine("Zed", "Al", "1-9", ".090"), NamesLine("emma", "Al", "1-6", ".060")})));
    table.removeRepeats();
    EXPECT_TRUE(events.messages.isEmpty());
    const auto shortLine = [](const char* names, const char* id) {
        return QStringLiteral("short: ") + QString::fromLatin1(names).leftJustified(21) + QString::fromLatin1(id)
               + QStringLiteral(", ") + QString(500, u' ');
    };
    EXPECT_EQ(Rows(table), (QStringList{shortLine("Duo, Pia, ", " 1"), "emma|Al|1-6|.060|0", "Emma|bo|1-8|.080|0",
                                        shortLine("Solo, zzz, ", " 0"), "Zed|Al|1-9|.090|0",
                                        QStringLiteral("ébba|Cy|1-5|.050|0"), QStringLiteral("Émile|Ann|1-7|.070|0")}));
}

// Records the stations changed can make rows repeat each other: a row renamed by
// its ID to the names of a later row, a row given the ID of a later one. The
// removal after the stations finds them, from the indexes the merge kept.
TEST(NamesMergeTable, RepeatsThatTheStationsMadeAreRemovedAfterThem)
{
    struct Case {
        const char* name;
        QStringList station;
        QStringList rows;
        QStringList messages;
    };
    const QString idRepeat = QStringLiteral("Removing the duplicate ID employee: D, d, 4\n and leaving \nC, c, 4");
    const Case cases[] = {
        {"an ID repeat",
         {NamesLine("C", "c", "4", ".300", "1")},
         {"A|a|1|.010|0", "B|b|2|.020|0", "C|c|4|.300|0"},
         {idRepeat}},
        {"a names repeat, then an ID repeat",
         {NamesLine("B", "b", "1", ".100", "1"), NamesLine("C", "c", "4", ".300", "1")},
         {"B|b|1|.100|0", "C|c|4|.300|0"},
         {QStringLiteral("Removing duplicate name B, b"), idRepeat}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events events;
        NamesMergeTable table(100, events);
        ASSERT_TRUE(table.readServerNames(File({NamesLine("A", "a", "1", ".010"), NamesLine("B", "b", "2", ".020"),
                                                NamesLine("C", "c", "3", ".030"), NamesLine("D", "d", "4", ".040")})));
        table.removeRepeats();
        table.indexRows();
        EXPECT_EQ(table.mergeStationNames(File(c.station), QStringLiteral("st/Names.txt"), today),
                  NamesMergeTable::StationEnd::Merged);
        table.removeRepeats();
        EXPECT_EQ(events.messages, c.messages);
        EXPECT_EQ(Rows(table), c.rows);
    }
}

TEST(NamesMergeTable, AFullTableAndAStoppedRunKeepWhatWasMergedBefore)
{
    Events events;
    NamesMergeTable full(2, events);
    EXPECT_FALSE(full.readServerNames(
        File({NamesLine("A", "a", "1", ".01"), NamesLine("B", "b", "2", ".01"), NamesLine("C", "c", "3", ".01")})));
    NamesMergeTable table(2, events);
    ASSERT_TRUE(table.readServerNames(File({NamesLine("A", "a", "1", ".01")})));
    table.indexRows();
    EXPECT_EQ(table.mergeStationNames(File({NamesLine("B", "b", "2", ".01"), NamesLine("C", "c", "3", ".01")}),
                                      QStringLiteral("st/Names.txt"), today),
              NamesMergeTable::StationEnd::TableFull);
    EXPECT_EQ(Rows(table), (QStringList{"A|a|1|.01|0", "B|b|2|.01|0"}));
    EXPECT_EQ(table.leftOut(), 1);
    // A file that fits leaves nothing out.
    EXPECT_EQ(
        table.mergeStationNames(File({NamesLine("B", "b", "2", ".02", "1")}), QStringLiteral("st/Names.txt"), today),
        NamesMergeTable::StationEnd::Merged);
    EXPECT_EQ(table.leftOut(), 0);

    // Events run every thousand lines, and a stop asked then ends the file there.
    QStringList many;
    for (int i = 0; i < 1500; ++i)
        many.append(
            NamesLine(QStringLiteral("N%1").arg(i, 4, 10, QLatin1Char('0')), "n", QString::number(100 + i), ".01"));
    NamesMergeTable stopped(5000, events);
    ASSERT_TRUE(stopped.readServerNames(File({})));
    stopped.indexRows();
    events.cancelAt = 1000;
    EXPECT_EQ(stopped.mergeStationNames(File(many), QStringLiteral("st/Names.txt"), today),
              NamesMergeTable::StationEnd::Cancelled);
    EXPECT_EQ(stopped.rowCount(), 999);
}

} // namespace
