/*
 * Runs whole merges through RunNamesMerge in a directory of the test's own and compares the files,
 * messages and outcome they leave. A test writes the server's NAMES.TXT, the stations' Names.txt
 * files and a NetList.txt naming the station directories, runs the merge and reads NAMES.TXT back
 * through Rows. Tables of cases with one station go through MergeStationFile, which sets up a
 * fresh program for each run; the other tests use the fixture, whose files and settings stay
 * between runs. The server's file must differ in time from a station's, or the station is skipped,
 * so the helpers call Age after writing it.
 */
#include "stations/NamesMerge.h"

#include "NamesFileLines.h"
#include "core/EmployeeTable.h"
#include "platform/TextFile.h"
#include "settings/NamesFile.h"
#include "support/FileSizeLimit.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Shown = ScriptedUserInterface::Shown;

// A file written a day ago, so that the station files a test writes now differ from it in time.
void Age(const QString& path)
{
    // Append keeps the content, which opening for writing alone would cut to nothing, and
    // setFileTime needs an open file. A failed assertion here leaves Age but not the test that
    // called it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
}

// One run over a server file (UTF-8, or UTF-16 when asked) and one station's file in
// a directory of its own.
struct MergedFile {
    // Raw bytes, so that two runs can be compared in their encoding and padding too, and not just
    // in their rows.
    QByteArray output;
    QStringList shown; // with the directory written as <dir>/
    QStringList refused;
};

// Each call has its own program and directory, so no row, backup or message of one case reaches
// the next. The caller gives the station's file as bytes, which lets it mix encodings and line
// ends that File would not write.
MergedFile MergeStationFile(const QStringList& server, const QByteArray& station, bool serverInUtf16 = false)
{
    TestProgram each;
    Settings& s = each.program.settings;
    // The file name is appended straight to the directory, so the directory path has to end with
    // its separator.
    s.NamesDirectory = each.directoryPath();
    s.NamesFilePath = s.NamesDirectory + QStringLiteral("NAMES.TXT");
    const QByteArray serverFile = File(server);
    each.writeFile(QStringLiteral("NAMES.TXT"),
                   serverInUtf16 ? EncodeText(QString::fromUtf8(serverFile), TextEncoding::Unicode) : serverFile);
    // Must come after the write, which sets the time to now. The station's file, written below,
    // then differs from the server's by about a day and is read.
    Age(each.path(QStringLiteral("NAMES.TXT")));
    QDir(each.directoryPath()).mkpath(QStringLiteral("st"));
    each.writeFile(QStringLiteral("st/Names.txt"), station);
    // The list holds the station's directory and not its file; the merge looks for Names.txt
    // inside it.
    each.writeFile(QStringLiteral("NetList.txt"), each.path(QStringLiteral("st")).toUtf8());
    NamesMergeView quiet;
    const NamesMergeOutcome outcome = RunNamesMerge(each.program, quiet);
    EXPECT_TRUE(outcome.written);
    const auto anyDirectory = [&](QStringList texts) {
        // The list is passed by value, so it can be changed in place. Two runs have different
        // directories, and without the common <dir>/ their messages could not be compared.
        return texts.replaceInStrings(each.directoryPath(), QStringLiteral("<dir>/"));
    };
    return {each.readFile(QStringLiteral("NAMES.TXT")), anyDirectory(each.ui.takeShownTexts()),
            anyDirectory(outcome.refused)};
}

// Lets a test step into a running merge: onStatus is called with each status text, and cancel is
// the answer given whenever the merge asks whether to stop.
class RecordingView final : public NamesMergeView {
public:
    void showStatus(const QString& text) override
    {
        // Most tests set no function, and calling an empty std::function throws.
        if (onStatus)
            onStatus(text);
    }
    bool cancelRequested() override { return cancel; }
    std::function<void(const QString&)> onStatus;
    bool cancel = false;
};

class NamesMergeTest : public ::testing::Test {
protected:
    // Points the settings at the test's directory before any run. No file is written here, so a
    // test that leaves out server() runs without a server file.
    NamesMergeTest()
    {
        Settings& s = program.settings;
        s.NamesDirectory = t.directoryPath();
        s.NamesFilePath = s.NamesDirectory + QStringLiteral("NAMES.TXT");
    }

    // Writes the station's file with the current time and returns its directory, ready to be a
    // line of netList. Calling it after or before server() makes no difference, since server()
    // sets its file a day back.
    QString station(const QString& name, const QStringList& lines)
    {
        QDir(t.directoryPath()).mkpath(name);
        t.writeFile(name + QStringLiteral("/Names.txt"), File(lines));
        return t.path(name);
    }
    // A list is written with CR LF between its lines and at the end, so an empty one still gives a
    // file, holding a bare line end. Tests that want the list to be missing do not call this.
    void netList(const QStringList& lines)
    {
        t.writeFile(QStringLiteral("NetList.txt"),
                    (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }
    // Writes the server's file and sets it a day back. A test that writes NAMES.TXT itself has to
    // call Age too if its stations are to be read.
    void server(const QStringList& lines)
    {
        t.writeFile(QStringLiteral("NAMES.TXT"), File(lines));
        Age(t.path(QStringLiteral("NAMES.TXT")));
    }
    // Decodes the file by its content, so the same comparison works for UTF-8 and UTF-16 output.
    QString output() const { return DecodeText(t.readFile(QStringLiteral("NAMES.TXT"))); }
    // May be called more than once in a test: the next run then takes the output of the last as
    // its server file.
    NamesMergeOutcome run() { return RunNamesMerge(program, view); }

    // Has to stand before program, which is bound to a member of it; members are initialized in
    // the order they are declared.
    TestProgram t;
    Program& program = t.program;
    RecordingView view;
};

// The fixture's own program stays unused here, as MergeStationFile makes one for each case.
TEST_F(NamesMergeTest, StationRecordsJoinByNameOrByIdAndChangedOnesWin)
{
    // A record is looked for by name and by ID, and the earlier row wins. With rows Alm 1-1 and
    // Berg 1-2, the changed record Berg 1-1 meets Alm's row by its ID and renames it to Berg. The
    // second row now repeats that name and is removed, which gives the one message expected.
    struct Case {
        const char* what;
        QStringList server;
        // Records apply in file order, each to what the ones before it left. In the case of both
        // keys changed, Berg 1-1 becomes Berg 1-9 by name, then Wed 1-9 by ID. The last record,
        // Berg 1-1, now matches neither key and joins as a new row although its flag is 0.
        QStringList station;
        // In the order of the output. The flag at the end is 0 for a row whose flag was a number;
        // the record flagged x keeps its x.
        QStringList rows;
        // How many messages the run shows: one for a removed repeat or a refused record. A record
        // skipped for want of a comma after its ID gives none.
        int messages;
    };
    // clang-format off
    const Case cases[] = {
        {"a changed record of the same name gives the row its ID and rest",
         {NamesLine("Berg", "Anna", "1-1", ".100")}, {NamesLine("Berg", "Anna", "1-9", ".200", "1")},
         {"Berg|Anna|1-9|.200|0"}, 0},
        {"an unchanged record of the same name leaves the row", {NamesLine("Berg", "Anna", "1-1", ".100")},
         {NamesLine("Berg", "Anna", "1-9", ".200", "0")}, {"Berg|Anna|1-1|.100|0"}, 0},
        {"an unchanged record of the same ID and another name leaves the row",
         {NamesLine("Berg", "Anna", "1-1", ".100")}, {NamesLine("Wed", "Anna", "1-1", ".200", "0")},
         {"Berg|Anna|1-1|.100|0"}, 0},
        {"a changed record of the same ID gives the row its names and rest",
         {NamesLine("Berg", "Anna", "1-1", ".100")}, {NamesLine("Wed", "Anna", "1-1", ".200", "1")},
         {"Wed|Anna|1-1|.200|0"}, 0},
        {"new records join whatever their flag, written with flag 0", {NamesLine("Berg", "Anna", "1-1", ".100")},
         {NamesLine("Lind", "Oskar", "1-2", ".200", "1"), NamesLine("Moe", "Ida", "1-3", ".300", "0")},
         {"Berg|Anna|1-1|.100|0", "Lind|Oskar|1-2|.200|0", "Moe|Ida|1-3|.300|0"}, 0},
        {"names compare with letter case", {NamesLine("Berg", "Anna", "1-1", ".100")},
         {NamesLine("BERG", "Anna", "1-2", ".200", "1")}, {"Berg|Anna|1-1|.100|0", "BERG|Anna|1-2|.200|0"}, 0},
        {"an earlier row of the ID wins over a later row of the name; the name's row then repeats it",
         {NamesLine("Alm", "Cy", "1-1", ".100"), NamesLine("Berg", "Anna", "1-2", ".200")},
         {NamesLine("Berg", "Anna", "1-1", ".300", "1")}, {"Berg|Anna|1-1|.300|0"}, 1},
        {"a row changed in both its keys no longer holds the server's line of it",
         {NamesLine("Berg", "Anna", "1-1", ".100")},
         {NamesLine("Berg", "Anna", "1-9", ".200", "1"), NamesLine("Wed", "Ann", "1-9", ".300", "1"),
          NamesLine("Berg", "Anna", "1-1", ".100")},
         {"Berg|Anna|1-1|.100|0", "Wed|Ann|1-9|.300|0"}, 0},
        {"a record without a comma after its ID is skipped", {NamesLine("Berg", "Anna", "1-1", ".100")},
         {QStringLiteral("Lind, Oskar, 1-2")}, {"Berg|Anna|1-1|.100|0"}, 0},
        {"a damaged changed record is refused and the server's row kept",
         {NamesLine("Berg", "Anna", "1-1", ".100")}, {NamesLine("Berg", "Anna", "1-1", "abc", "1")},
         {"Berg|Anna|1-1|.100|0"}, 1},
        {"a damaged new record is refused", {NamesLine("Berg", "Anna", "1-1", ".100")},
         {NamesLine("Lind", "Oskar", "1-2", ".200", "1").replace(attendance, QStringLiteral("AAA"))},
         {"Berg|Anna|1-1|.100|0"}, 1},
        {"a record whose update flag is no number counts as unchanged and joins as it was read",
         {NamesLine("Berg", "Anna", "1-1", ".100")}, {NamesLine("Jett", "Joy", "P-20", ".200", "x")},
         {"Berg|Anna|1-1|.100|0", "Jett|Joy|P-20|.200|x"}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MergedFile merged = MergeStationFile(c.server, File(c.station));
        EXPECT_EQ(Rows(DecodeText(merged.output)), c.rows);
        // Just the number is compared; the wording is checked in the tests of refused and repeated
        // records.
        EXPECT_EQ(merged.shown.size(), c.messages);
    }
}

// The lines of the station's and the server's file are mostly looked at in their
// bytes; each merge goes as it goes with both files' decoded texts, read from
// UTF-16 files, which are decoded whole.
TEST_F(NamesMergeTest, AStationFileMergesAsItsDecodedTextDoes)
{
    // For these letters Latin-1 and Windows-1252 have the same bytes, so toLatin1 can make the
    // Windows-1252 files.
    const auto latin1 = [](const QString& text) { return text.toLatin1(); };
    const auto utf8 = [](const QString& text) { return text.toUtf8(); };
    const QString muller = QStringLiteral("Müller");
    const QString zoe = QStringLiteral("Zoë");
    // Müller's row holds letters beyond ASCII in its key fields, so a station's line matches it
    // only when both files were decoded alike.
    const QStringList server{NamesLine("Berg", "Anna", "1-1", ".100"), NamesLine(muller, zoe, "1-2", ".200"),
                             NamesLine("Moe", "Ida", "1-3", ".300")};
    struct Case {
        const char* what;
        // The encoding is judged for the whole file. In the Windows-1252 file with Müller, the
        // single byte FC cannot be UTF-8, so the bytes C3 A9 of José are read as two letters and
        // the row comes out as JosÃ©.
        QByteArray station;
        // Where a flag decides, the wrist minimum tells which record won. Flags such as " 00 ",
        // "+0.0" and "1 1" leave Berg at .100, while "\t-2" reads as a number other than zero and
        // brings Moe's .350.
        QStringList rows;
        // Empty in the cases that use the shared server rows. The case with Øst needs a server row
        // whose UTF-8 bytes also occur in the station's file, where they mean other letters.
        QStringList ownServer{};
    };
    // clang-format off
    const Case cases[] = {
        {"a UTF-8 line among ASCII lines",
         File({NamesLine("Berg", "Anna", "1-1", ".900"), NamesLine(muller, zoe, "1-2", ".250", "1"),
               NamesLine(muller, zoe, "1-2", ".999"), NamesLine("Lind", "Oskar", "1-4", ".400")})
             .replace("M\xC3\xBCller", utf8(muller)),
         {"Berg|Anna|1-1|.100|0", "Lind|Oskar|1-4|.400|0", "Moe|Ida|1-3|.300|0", "Müller|Zoë|1-2|.250|0"}},
        {"a Windows-1252 line among ASCII lines",
         File({NamesLine("Berg", "Anna", "1-1", ".900"), NamesLine(muller, zoe, "1-2", ".250", "1"),
               NamesLine("Lind", "Oskar", "1-4", ".400")})
             .replace(utf8(muller), latin1(muller))
             .replace(utf8(zoe), latin1(zoe)),
         {"Berg|Anna|1-1|.100|0", "Lind|Oskar|1-4|.400|0", "Moe|Ida|1-3|.300|0", "Müller|Zoë|1-2|.250|0"}},
        {"a line that would be UTF-8 by itself in a Windows-1252 file",
         File({NamesLine(muller, zoe, "1-2", ".999"), NamesLine("José", "Ana", "1-5", ".500", "1")})
             .replace(utf8(muller), latin1(muller)),
         {"Berg|Anna|1-1|.100|0", "JosÃ©|Ana|1-5|.500|0", "Moe|Ida|1-3|.300|0", "Müller|Zoë|1-2|.200|0"}},
        {"the server's own UTF-8 line in a Windows-1252 file is another record",
         File({NamesLine("Øst", "Åse", "ø-1", ".600"), NamesLine("José", "Ana", "1-5", ".500")})
             .replace(utf8(QStringLiteral("José")), latin1(QStringLiteral("José"))),
         {"José|Ana|1-5|.500|0", "Ã˜st|Ã…se|Ã¸-1|.600|0", "Øst|Åse|ø-1|.600|0"},
         {NamesLine("Øst", "Åse", "ø-1", ".600")}},
        {"blanks around the key fields; keys that match a row only when trimmed",
         File({QStringLiteral("   ") + NamesLine("Berg  ", "  Anna", "  1-9  ", ".900", "1"),
               NamesLine("Wed ", " Ann", "   1-3  ", ".800"), NamesLine("  Lind", "Oskar  ", " 1-4", ".400", "1")}),
         {"Berg|Anna|1-9|.900|0", "Lind|Oskar|1-4|.400|0", "Moe|Ida|1-3|.300|0", "Müller|Zoë|1-2|.200|0"}},
        {"a comma in first place belongs to its field",
         File({NamesLine("Moe", "Ida", "1-6", ".900", "1").replace("Moe, Ida", "Moe,,Ida"),
               NamesLine("Moe", "Ida", "1-7", ".950").replace("Moe, Ida", "Moe,,Ida"),
               NamesLine(",Lind", "Oskar", "1-4", ".400", "1").replace("Oskar, 1-4", "Oskar,,1-4")}),
         // The rows as split at every comma: ",Lind", "Oskar", ",1-4" and "Moe", ",Ida", "1-6".
         {"|Lind|Oskar||0", "Berg|Anna|1-1|.100|0", "Moe||Ida|1-6|", "Moe|Ida|1-3|.300|0", "Müller|Zoë|1-2|.200|0"}},
        {"CR LF and LF mixed, a last line without its end",
         "# comment\n" + utf8(NamesLine("Berg", "Anna", "1-1", ".900")) + "\r\n"
             + utf8(NamesLine("Moe", "Ida", "1-3", ".350", "1")) + "\n\n"
             + utf8(NamesLine("Lind", "Oskar", "1-4", ".400", "1")),
         {"Berg|Anna|1-1|.100|0", "Lind|Oskar|1-4|.400|0", "Moe|Ida|1-3|.350|0", "Müller|Zoë|1-2|.200|0"}},
        {"update flags that read as zero or as no number leave the row",
         File({NamesLine("Berg", "Anna", "1-1", ".901", " 00 "), NamesLine("Berg", "Anna", "1-1", ".902", "+0.0"),
               NamesLine("Berg", "Anna", "1-1", ".903", "x"), NamesLine("Berg", "Anna", "1-1", ".904", "\t0"),
               NamesLine("Berg", "Anna", "1-1", ".905", "1 1"), NamesLine("Moe", "Ida", "1-3", ".350", "\t-2")}),
         {"Berg|Anna|1-1|.100|0", "Moe|Ida|1-3|.350|0", "Müller|Zoë|1-2|.200|0"}},
        {"a UTF-16 station file",
         EncodeText(QString::fromUtf8(File({NamesLine(muller, zoe, "1-2", ".250", "1"),
                                            NamesLine("Berg", "Anna", "1-1", ".900")})),
                    TextEncoding::Unicode),
         {"Berg|Anna|1-1|.100|0", "Moe|Ida|1-3|.300|0", "Müller|Zoë|1-2|.250|0"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList& serverLines = c.ownServer.isEmpty() ? server : c.ownServer;
        const MergedFile merged = MergeStationFile(serverLines, c.station);
        // The same merge with both files in UTF-16. The station's bytes are decoded as one text
        // first, so this run shows what its lines mean when no line is looked at in its bytes.
        const MergedFile decoded =
            MergeStationFile(serverLines, EncodeText(DecodeText(c.station), TextEncoding::Unicode), true);
        // Needed beside the comparison of the two runs, which would also agree if both went wrong
        // in the same way.
        EXPECT_EQ(Rows(DecodeText(merged.output)), c.rows);
        // Byte for byte, although the server files differ in encoding: the encoding of the output
        // comes from the settings and not from the file read.
        EXPECT_EQ(merged.output, decoded.output);
        EXPECT_EQ(merged.shown, decoded.shown);
        EXPECT_EQ(merged.refused, decoded.refused);
    }
}

// The fault text has to turn up in two places, the outcome's list and the message shown, so it is
// built once and compared with both.
TEST_F(NamesMergeTest, ARefusedRecordIsNamedWithItsFault)
{
    server({NamesLine("Berg", "Anna", "1-1", ".100")});
    // The replacement takes the year from the first of two equal dates and leaves the second
    // whole: "03/04, 03/04/2024". The start date is thus the one at fault. Lind follows to show
    // that the rest of the file is still merged.
    const QString one =
        station(QStringLiteral("one"),
                {NamesLine("Berg", "Anna", "1-1", ".100", "1").replace("03/04/2024, 03/04", "03/04, 03/04"),
                 NamesLine("Lind", "Oskar", "1-2", ".200", "1")});
    netList({one});
    const NamesMergeOutcome outcome = run();
    const QString refused =
        QStringLiteral("Berg, Anna, 1-1 of ") + one + QStringLiteral("/Names.txt: the status start date is not a date");
    EXPECT_EQ(outcome.refused, QStringList{refused});
    const std::vector<Shown> shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              QStringLiteral("Refused the record ") + refused + QStringLiteral("; the server's record is kept."));
    // Berg keeps the server's row, and Lind has joined.
    EXPECT_EQ(Rows(output()), (QStringList{"Berg|Anna|1-1|.100|0", "Lind|Oskar|1-2|.200|0"}));
}

TEST_F(NamesMergeTest, RepeatedNamesAndIdsOfTheServerFileAreRemovedWithAMessageEach)
{
    // Names are checked before IDs, and repeats are reported in the order of the rows they repeat.
    // Berg comes first although Lind's repeat stands earlier in the file, because Berg is row one.
    // Moe then falls to the ID 1-2, which Lind's first row holds.
    server({NamesLine("Berg", "Anna", "1-1", ".100"), NamesLine("Lind", "Oskar", "1-2", ".200"),
            NamesLine("Lind", "Oskar", "1-3", ".300"), NamesLine("Berg", "Anna", "1-4", ".400"),
            NamesLine("Moe", "Ida", "1-2", ".500")});
    run();
    const std::vector<Shown> shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Removing duplicate name Berg, Anna"));
    EXPECT_EQ(shown[0].ticks, 8);
    EXPECT_EQ(shown[1].text, QStringLiteral("Removing duplicate name Lind, Oskar"));
    EXPECT_EQ(shown[2].text, QStringLiteral("Removing the duplicate ID employee: Moe, Ida, 1-2\n and leaving \n"
                                            "Lind, Oskar, 1-2"));
    EXPECT_EQ(shown[2].ticks, 8);
    // No netList was written, so this message comes after the removals. The run goes on without
    // stations and still writes the cleaned rows.
    EXPECT_EQ(shown[3].text, QStringLiteral("Could not find the file list file NetList.txt"));
    EXPECT_EQ(Rows(output()), (QStringList{"Berg|Anna|1-1|.100|0", "Lind|Oskar|1-2|.200|0"}));
}

TEST_F(NamesMergeTest, TheOutputIsSortedByNameWithFlagsZeroAndReadsBack)
{
    // Longer than the 500 characters a rest is padded to, so cutting it at that width would lose
    // the end of the text and the flag behind it.
    const QString longRest = QStringLiteral("x").repeated(600);
    // Given out of order, with flags of 1 on the first and last rows, so both the sorting and the
    // resetting of flags leave a visible change.
    server({NamesLine("smith", "bob", "1-1", ".100", "1"), NamesLine("Smith", "Al", "1-2", ".200"),
            NamesLine("Smith", "al", "1-3", ".300"), NamesLine("Smit h", "Zed", "1-4", ".400"),
            NamesLine("Abercrombie-Fitch", "Bartholomew", "1-5", ".500"),
            NamesLine("Ng", "Li", "1-6", ".600")
                .replace(QStringLiteral(", , 0"), QStringLiteral(", ") + longRest + QStringLiteral(", 1"))});
    // The content that has to move on to Namebak2.txt when the run makes its own backup.
    t.writeFile(QStringLiteral("Namebak1.txt"), "the backup before\r\n");
    run();
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{QStringLiteral("Could not find the file list file NetList.txt")});
    // Letter case is ignored in the order: bob of "smith" follows Al and al of "Smith", and those
    // two stay in the order the server had them. "Smit h" comes before "Smith" because a blank
    // sorts ahead of the h.
    EXPECT_EQ(Rows(output()),
              (QStringList{"Abercrombie-Fitch|Bartholomew|1-5|.500|0", "Ng|Li|1-6|.600|0", "Smit h|Zed|1-4|.400|0",
                           "Smith|Al|1-2|.200|0", "Smith|al|1-3|.300|0", "smith|bob|1-1|.100|0"}));
    const QStringList lines = SplitTextLines(output());
    // Two comment lines and six rows, so rows start at index 2.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("# On the following lines put last name")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("# Example:  Harrow, Tove, 123-456:78")));
    // The ID starts at character 22 after a short name; a long name pushes it on, uncut.
    EXPECT_EQ(lines[3].indexOf(QStringLiteral("1-6")), 21);
    // The names and their commas already pass column 21, so the ID follows after a single blank.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Abercrombie-Fitch, Bartholomew, 1-5, ")));
    // The rest is padded to 500 characters and a longer one is kept whole, its flag included.
    EXPECT_EQ(lines[5].size(), 21 + 3 + 2 + 500);
    // The flag behind the long text was 1, so this shows both that it survived and that it was
    // reset.
    EXPECT_TRUE(lines[3].contains(longRest + QStringLiteral(", 0")));
    EXPECT_EQ(t.readFile(QStringLiteral("Namebak2.txt")), "the backup before\r\n");
    // The backup is a copy of the file as it was before the run: unsorted, with the flag still 1.
    EXPECT_EQ(Rows(DecodeText(t.readFile(QStringLiteral("Namebak1.txt")))).first(), "smith|bob|1-1|.100|1");
    EXPECT_TRUE(t.readFile(QStringLiteral("NAMES.TXT")).contains("\r\n"));

    // The loader reads what the merge wrote, which shows that padding and comment lines do not
    // disturb it.
    ASSERT_TRUE(LoadNamesFile(program));
    ASSERT_EQ(program.employees.EmployeeCount, 6);
    EXPECT_EQ(program.employees[0].EmployeeLastName, QStringLiteral("Abercrombie-Fitch"));
    EXPECT_EQ(program.employees[0].EmployeeAttendance, attendance);
    // The last row is bob's, which had flag 1 in the server's file.
    EXPECT_FALSE(program.employees[5].EmployeeUpdateFlag);
}

// The merged file merged again, with a station's changed record, comes out the
// same: no line grows a blank before its wrist minimum from one run to the next.
TEST_F(NamesMergeTest, AMergedFileMergedAgainIsUnchanged)
{
    server({NamesLine("Berg", "Anna", "1-1", ".100"), NamesLine("Lind", "Oskar", "1-2", ".200")});
    // The station's record differs from the server's in its wrist minimum, so the first run
    // changes a row and the second finds that change already made.
    netList({station(QStringLiteral("st"), {NamesLine("Lind", "Oskar", "1-2", ".250", "1")})});
    run();
    const QByteArray first = t.readFile(QStringLiteral("NAMES.TXT"));
    // "Berg, Anna," has 11 characters, so ten blanks bring the ID to index 21. A single blank
    // stands before .100.
    EXPECT_TRUE(first.contains("Berg, Anna,          1-1, .100, 10.00")) << first.left(200).constData();
    // The output was written moments after the station's file, and the two times must differ for
    // the station to be read again.
    Age(t.path(QStringLiteral("NAMES.TXT")));
    run();
    // Compares bytes, as Rows trims its fields and would hide an added blank.
    EXPECT_EQ(t.readFile(QStringLiteral("NAMES.TXT")), first);
    EXPECT_EQ(Rows(output()), (QStringList{"Berg|Anna|1-1|.100|0", "Lind|Oskar|1-2|.250|0"}));
}

// Namebak2.txt takes Namebak1.txt's file and Namebak1.txt a copy of the server's
// file, at every run. When the copy fails, both hold what Namebak1.txt held.
TEST_F(NamesMergeTest, TheTwoBackupsAtEveryRunAndWhenTheCopyOfTheServerFileFails)
{
    server({NamesLine("Lind", "Oskar", "1-2", ".200"), NamesLine("Berg", "Anna", "1-1", ".100")});
    t.writeFile(QStringLiteral("Namebak1.txt"), "first backup\r\n");
    t.writeFile(QStringLiteral("Namebak2.txt"), "second backup\r\n");
    const QString noList = QStringLiteral("Could not find the file list file NetList.txt");
    // Returns Namebak1.txt and Namebak2.txt in that order and also checks that no temporary file
    // of a replacement is left behind.
    const auto backups = [&] {
        EXPECT_EQ(t.replacementTemporaries(), QStringList());
        return std::pair{t.readFile(QStringLiteral("Namebak1.txt")), t.readFile(QStringLiteral("Namebak2.txt"))};
    };
    const auto serverFile = [&] { return t.readFile(QStringLiteral("NAMES.TXT")); };
    const QByteArray before = serverFile();
    run();
    // One step of the chain: the server's file goes to Namebak1.txt and what was there to
    // Namebak2.txt. The old second backup is gone.
    EXPECT_EQ(backups(), std::pair(before, QByteArray("first backup\r\n")));
    const QByteArray first = serverFile();
    run();
    // After the second run Namebak1.txt holds the first run's output and Namebak2.txt the file
    // from before both.
    EXPECT_EQ(backups(), std::pair(first, before));
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{noList, noList}));

    // The server's file is larger than the limit: its copy fails, and so does the output.
    const QByteArray second = serverFile();
    // The limit is ten bytes below the size of the server's file, so a whole copy cannot fit. The
    // lambda compares the messages itself and answers 0 when they match, which comes back as the
    // result.
    const int result = RunWithFileSizeLimit(second.size() - 10, [&] {
        RunNamesMerge(program, view);
        const QString server = t.path(QStringLiteral("NAMES.TXT"));
        return t.ui.takeShownTexts()
                       == QStringList{QStringLiteral("Could not copy ") + server + QStringLiteral(" to ")
                                          + t.path(QStringLiteral("Namebak1.txt")),
                                      noList, QStringLiteral("Error writing2 ") + server}
                   ? 0
                   : 1;
    });
    EXPECT_EQ(result, 0);
    // The output failed too, and the server's file still has its full content.
    EXPECT_EQ(serverFile(), second);
    // Namebak1.txt had been passed on to Namebak2.txt before the copy failed, and it kept its own
    // content, so both hold the first run's output.
    EXPECT_EQ(backups(), std::pair(first, first));
    run();
    // Without the limit the chain goes on as usual: the server's file is copied and the older
    // content stays in Namebak2.txt.
    EXPECT_EQ(backups(), std::pair(second, first));
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{noList});
}

TEST_F(NamesMergeTest, TheEncodingFollowsUnicodeOutputAndOlderStationFilesAreRead)
{
    server({NamesLine("Berg", "Anna", "1-1", ".100")});
    QDir(t.directoryPath()).mkpath(QStringLiteral("old"));
    // A station of an older version writes Windows-1252.
    QByteArray legacy = File({NamesLine("Müller", "Zoë", "1-2", ".200", "1")});
    // File gives UTF-8, so the two-byte letters are swapped for the single bytes FC and EB.
    // Neither is valid UTF-8 where it stands, which marks the file as the older encoding.
    legacy.replace("Müller", "M\xFCller").replace("Zoë", "Zo\xEB");
    t.writeFile(QStringLiteral("old/Names.txt"), legacy);
    netList({t.path(QStringLiteral("old"))});
    // UTF-16 comes first, so the second pass has a UTF-16 server file to read and turns it into
    // UTF-8.
    for (const qint16 unicode : {qint16(1), qint16(0)}) {
        SCOPED_TRACE(unicode);
        program.settings.UnicodeOutput = unicode;
        run();
        const QByteArray bytes = t.readFile(QStringLiteral("NAMES.TXT"));
        // FF FE is the byte order mark of little-endian UTF-16.
        EXPECT_EQ(bytes.startsWith("\xFF\xFE"), unicode == 1);
        EXPECT_EQ(Rows(DecodeText(bytes)), (QStringList{"Berg|Anna|1-1|.100|0", "Müller|Zoë|1-2|.200|0"}));
        if (unicode == 0) {
            // C3 BC is ü in UTF-8. The station's own byte FC must not be copied through to the
            // output.
            EXPECT_TRUE(bytes.contains("M\xC3\xBCller"));
        }
        EXPECT_TRUE(t.ui.nothingShown());
        // The written file is newer than the station's, so the station is read again next time.
        QFile stationFile(t.path(QStringLiteral("old/Names.txt")));
        stationFile.open(QIODevice::Append);
        // An hour back is far enough from the output's time that the two cannot coincide in the
        // second pass.
        stationFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
}

TEST_F(NamesMergeTest, AStationFileOfTheServerFilesTimeIsNotRead)
{
    server({NamesLine("Berg", "Anna", "1-1", ".100")});
    // Flagged as changed, so it would give Berg the ID 1-9 if the file were read.
    const QString one = station(QStringLiteral("one"), {NamesLine("Berg", "Anna", "1-9", ".200", "1")});
    netList({one});
    // One fixed time for both files; setting just one could leave a small difference.
    const QDateTime sent(QDate(2024, 3, 4), QTime(10, 0, 0));
    // The helpers left the files a day apart, so both have to be set again here. This must come
    // before run(), which compares the times.
    for (const QString& name : {QStringLiteral("NAMES.TXT"), QStringLiteral("one/Names.txt")}) {
        QFile file(t.path(name));
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_TRUE(file.setFileTime(sent, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(run().stationFilesMerged, 0);
    // The server's row is untouched, and it has been written out again.
    EXPECT_EQ(Rows(output()), QStringList{"Berg|Anna|1-1|.100|0"});
}

TEST_F(NamesMergeTest, StationsThatCannotBeReachedOrReadAreReported)
{
    server({NamesLine("Berg", "Anna", "1-1", ".100")});
    // Two kinds of failure: a directory with nothing in it counts as out of reach, while one that
    // holds some other file is reached but has no Names.txt to open.
    QDir(t.directoryPath()).mkpath(QStringLiteral("empty"));
    QDir(t.directoryPath()).mkpath(QStringLiteral("nonames"));
    t.writeFile(QStringLiteral("nonames/Log.txt"), "x");
    const QString good = station(QStringLiteral("good"), {NamesLine("Lind", "Oskar", "1-2", ".200", "1")});
    // The blank line in the middle gives no message, and the good station comes last to show that
    // the failures before it do not end the run.
    netList({t.path(QStringLiteral("empty")), QString(), t.path(QStringLiteral("nonames")), good});
    const NamesMergeOutcome outcome = run();
    EXPECT_EQ(outcome.stationFilesMerged, 1);
    const std::vector<Shown> shown = t.ui.takeShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, t.path(QStringLiteral("empty"))
                                 + QStringLiteral(" can not be accessed for names.  Please check the network "
                                                  "connections"));
    EXPECT_EQ(shown[0].ticks, 12);
    EXPECT_EQ(shown[1].text,
              QStringLiteral("Error opening test station file ") + t.path(QStringLiteral("nonames/Names.txt")));
    EXPECT_EQ(Rows(output()), (QStringList{"Berg|Anna|1-1|.100|0", "Lind|Oskar|1-2|.200|0"}));
}

// A table that fills: the rest of that station's file is skipped with the message and
// the count of what it would have brought, what it gave so far stays, the next station
// is still merged, and the output is written.
TEST_F(NamesMergeTest, AMergeIntoAFullTableWritesWhatFits)
{
    QByteArray serverFile = "# comment\r\n";
    // Fills the table to one row short of what it can hold. These rows have a bare x after the ID
    // and are still taken, as the server's lines are not held to the check that stations' records
    // pass.
    for (int i = 0; i < EmployeeTable::FullCapacity; ++i)
        serverFile += "N" + QByteArray::number(i) + ", F, 1-" + QByteArray::number(i) + ", x\r\n";
    t.writeFile(QStringLiteral("NAMES.TXT"), serverFile);
    Age(t.path(QStringLiteral("NAMES.TXT")));
    // Alm takes the last free row. Berg, Dahl, Holm and Lind find none, which makes four names
    // left out.
    QStringList newRows;
    for (const char* name : {"Alm", "Berg", "Dahl", "Holm", "Lind"})
        newRows.append(NamesLine(QLatin1String(name), "New", QStringLiteral("2-") + QLatin1String(name), ".200", "1"));
    // After the table is full: a changed record is left out too, an unchanged one brings nothing.
    newRows.append(NamesLine("N9", "F", "1-9", ".999", "1"));
    // N9 brings the count to the five of the message. N10 has flag 0 and would have changed
    // nothing, so it is not counted.
    newRows.append(NamesLine("N10", "F", "1-10", ".100", "0"));
    // N7 comes first, while there is still room, so its change is applied to the row it already
    // has.
    const QString one = station(QStringLiteral("one"), QStringList{NamesLine("N7", "F", "1-7", ".777", "1")} + newRows);
    // Changes an existing row and needs no new one, so it can be merged although the table is
    // full.
    const QString two = station(QStringLiteral("two"), {NamesLine("N8", "F", "1-8", ".888", "1")});
    netList({one, two});

    const NamesMergeOutcome outcome = run();
    EXPECT_TRUE(outcome.written);
    // The server's rows and Alm.
    EXPECT_EQ(outcome.rows, EmployeeTable::FullCapacity + 1);
    EXPECT_EQ(t.ui.takeShownTexts(),
              (QStringList{QStringLiteral("Error reading test station file ") + one + QStringLiteral("/Names.txt"),
                           QStringLiteral("The names table is full (100001 names), so 5 names of ") + one
                               + QStringLiteral("/Names.txt were left out.")}));
    const QByteArray merged = t.readFile(QStringLiteral("NAMES.TXT"));
    // Two comment lines, then a line for each row.
    EXPECT_EQ(merged.count("\r\n"), 2 + EmployeeTable::FullCapacity + 1);
    // Names are padded to the 21 characters at which the ID begins.
    const auto row = [](const char* names, const char* rest) { return QByteArray(names).leftJustified(21) + rest; };
    EXPECT_TRUE(merged.contains(row("N7, F, ", "1-7, .777, ")));
    EXPECT_TRUE(merged.contains(row("N8, F, ", "1-8, .888, ")));
    EXPECT_TRUE(merged.contains(row("Alm, New, ", "2-Alm, .200, ")));
    // Looks for the four new names and for N9's wrist minimum, since N9 itself is in the output
    // with its old rest.
    for (const char* name : {"Berg, New", "Dahl, New", "Holm, New", "Lind, New", ".999"})
        EXPECT_FALSE(merged.contains(name)) << name;
}

TEST_F(NamesMergeTest, WithoutTheServerFileNothingIsDone)
{
    // The list exists, so the one message expected is about the server's file and not about
    // NetList.txt.
    netList({});
    EXPECT_FALSE(run().written);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{QStringLiteral("Error opening server file ") + t.path("NAMES.TXT")});
    EXPECT_FALSE(t.fileExists(QStringLiteral("NAMES.TXT")));
    // The backup step must not have run either, or it could have pushed out an older backup.
    EXPECT_FALSE(t.fileExists(QStringLiteral("Namebak1.txt")));
}

TEST_F(NamesMergeTest, AServerFileChangedDuringTheMergeIsNotOverwritten)
{
    server({NamesLine("Berg", "Anna", "1-1", ".100")});
    netList({station(QStringLiteral("one"), {NamesLine("Lind", "Oskar", "1-2", ".200", "1")})});
    // Stands for a record added by someone else while the merge was running; overwriting the file
    // would lose it.
    const QByteArray enrolled =
        File({NamesLine("Berg", "Anna", "1-1", ".100"), NamesLine("New", "Enrolled", "1-3", ".300")});
    // Writes the new server file at the moment the merge announces its writing. By then the old
    // content has been read and merged, so the change falls between the reading and the replacing.
    view.onStatus = [&](const QString& status) {
        if (status == QStringLiteral("Writing sorted names file."))
            t.writeFile(QStringLiteral("NAMES.TXT"), enrolled);
    };
    EXPECT_FALSE(run().written);
    // Neither the merged rows nor Lind have reached the file.
    EXPECT_EQ(t.readFile(QStringLiteral("NAMES.TXT")), enrolled);
    const QStringList shown = t.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral(" was changed while the names were merged, so the merge was not "
                                                 "written.  Please run it again.")));
}

TEST_F(NamesMergeTest, ACancelledMergeWritesNothing)
{
    // The flag is 1 on purpose: a written output would have 0 there, so even a merge that added
    // nothing would show as a difference.
    const QByteArray before = File({NamesLine("Berg", "Anna", "1-1", ".100", "1")});
    server({NamesLine("Berg", "Anna", "1-1", ".100", "1")});
    netList({station(QStringLiteral("one"), {NamesLine("Lind", "Oskar", "1-2", ".200", "1")})});
    // Set before the run, so the answer is yes from the first time the merge asks.
    view.cancel = true;
    const NamesMergeOutcome outcome = run();
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(t.readFile(QStringLiteral("NAMES.TXT")), before);
    // A stop must not leave a half-written replacement in the directory.
    EXPECT_EQ(t.replacementTemporaries(), QStringList());
}

// Rows added and renamed by the hundred, past the room the indexes start with: a
// name that a row no longer has finds nothing, and the new names find their rows.
TEST_F(NamesMergeTest, RowsAddedAndRenamedAreFoundByTheirNewKeysOnly)
{
    server({NamesLine("Alm", "Cy", "1-1", ".100")});
    QStringList lines;
    QStringList expected{"Alm|Cy|1-1|.100|0"};
    for (int i = 0; i < 100; ++i)
        lines.append(NamesLine(QStringLiteral("N%1").arg(i), "F", QStringLiteral("2-%1").arg(i), ".200", "1"));
    // Each record meets its row by the ID 2-i and renames it from N to M, so the old name has to
    // leave the index.
    for (int i = 0; i < 100; ++i) {
        lines.append(NamesLine(QStringLiteral("M%1").arg(i), "G", QStringLiteral("2-%1").arg(i), ".300", "1"));
        expected.append(QStringLiteral("M%1|G|2-%1|.300|0").arg(i));
    }
    // These have flag 0 and the names the rows had at first. If an old name were still found, the
    // record would count as unchanged and vanish; as it is not, each joins as a new row, for 201
    // rows in all.
    for (int i = 0; i < 100; ++i) {
        lines.append(NamesLine(QStringLiteral("N%1").arg(i), "F", QStringLiteral("3-%1").arg(i), ".400"));
        expected.append(QStringLiteral("N%1|F|3-%1|.400|0").arg(i));
    }
    netList({station(QStringLiteral("one"), lines)});
    ASSERT_TRUE(run().written);
    QStringList rows = Rows(output());
    // The expected rows were gathered in the order of their making, so both lists are sorted alike
    // and just their content is compared.
    rows.sort();
    expected.sort();
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(t.ui.nothingShown());
}

// The window shows the count of lines read between events, before a message and at the end.
TEST_F(NamesMergeTest, TheLineCountIsShownWhenTheWindowCanShowIt)
{
    QStringList lines;
    for (int i = 1; i <= 2500; ++i)
        lines.append(NamesLine(QStringLiteral("N%1").arg(i), "F", QStringLiteral("1-%1").arg(i), ".100"));
    // The station's file repeats these rows with flag 0, so apart from the damaged record its
    // lines change nothing and give no message.
    server(lines);
    // Index 1499 is N1500. Its changed record is refused for the abc, so a message falls between
    // the counts of 1000 and 2000.
    lines[1499] = NamesLine("N1500", "F", "1-1500", "abc", "1");
    netList({station(QStringLiteral("one"), lines)});
    // Keeps each count it is given, which the fixture's view does not; the merge is therefore
    // started directly and not through run().
    class CountingView final : public NamesMergeView {
    public:
        void showInputLines(const QString& count) override { counts.append(count); }
        QStringList counts;
    } counting;
    const NamesMergeOutcome outcome = RunNamesMerge(program, counting);
    EXPECT_EQ(outcome.refused.size(), 1);
    EXPECT_EQ(t.ui.takeShown().size(), 1u);
    // The server's rows, then the station's lines; 1500 for the refused record's message.
    EXPECT_EQ(counting.counts, (QStringList{"2500", "", "1000", "1500", "2000", "2500"}));
}

} // namespace
