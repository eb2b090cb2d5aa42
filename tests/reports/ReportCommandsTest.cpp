/*
 * Runs the report menu's commands from their prompts to the viewer or printer, with windows,
 * printer and outside processes replaced by fakes. A test first queues the answers it will need,
 * then run looks the command up by its control name and carries it through. Afterwards the test
 * takes the shown windows from test.ui and looks at windows.viewers, windows.pickers, test.printer
 * and test.processes, and at the report files on disk. Taking from test.ui empties it, while the
 * viewer list keeps growing over several runs in one test unless it is cleared.
 */
#include "reports/ReportCommands.h"

#include "platform/TextFile.h"
#include "support/FakeReportWindows.h"
#include "reports/ReportFixture.h"
#include "support/QtPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using Kind = ScriptedUserInterface::Shown::Kind;
using PickerButton = FakeReportWindows::PickerButton;

// The text files the generators write, without LOG.TXT, which is their input. Filled with the
// stale text before a run, they show afterwards which of them was rewritten.
const char* const reportFiles[] = {"REPORT.TXT",   "EXCEPT.TXT", "CERTIF.TXT", "ATTEND.TXT",
                                   "VACATION.TXT", "DAILY.TXT",  "INDIV.TXT"};
const QByteArray stale = "left from an earlier run\r\n";

} // namespace

class ReportCommandRun : public ReportFixture {
protected:
    // The base fixture is built first, then windows with its program, then this body runs, so each
    // test starts with the same staff, log and outside viewer path.
    ReportCommandRun()
    {
        program.settings.AltViewerPath = QStringLiteral("/usr/bin/xdg-open");
        addFixtureStaff();
        useFixtureLog();
    }

    // A control name that is not found ends run alone, not the calling test, so the checks after
    // the call still execute and may fail as well.
    void run(const char* control)
    {
        const ReportCommand* command = FindReportCommand(QString::fromLatin1(control));
        ASSERT_NE(command, nullptr) << control;
        RunReportCommand(program, windows, *command);
    }

    // Answers for the input boxes: text typed, or nullptr for OK on the offered answer.
    void answer(const std::vector<const char*>& inputs)
    {
        // Answers are used up in the order of the boxes, so they must be queued before run. An
        // empty string is typed text too: it empties the box, which the commands take as a cancel,
        // unlike nullptr.
        for (const char* input : inputs) {
            if (input)
                test.ui.answerInput(QString::fromLatin1(input));
            else
                test.ui.answerInputWithDefault();
        }
    }

    // The captions of the input boxes shown since the last call; other windows are returned in others.
    QStringList takeInputCaptions(QStringList* others = nullptr)
    {
        QStringList captions;
        // takeShown hands over the windows and empties the list. Without others, a message box or
        // error window fails the test, so a plain call is also a check that nothing but input
        // boxes appeared.
        for (const auto& shown : test.ui.takeShown()) {
            if (shown.kind == Kind::InputBox)
                captions.append(shown.caption);
            else if (others)
                others->append(shown.text);
            else
                ADD_FAILURE() << "unexpected window: " << shown.text.toStdString();
        }
        return captions;
    }

    // The size must be exact because a test stands right on the viewer's limit. Whole lines are
    // added while they fit, then the rest, less than a line and perhaps nothing, is filled with x.
    void writeLogOfSize(qint64 bytes, const QString& name = QStringLiteral("LOG.TXT"))
    {
        const QByteArray line = "Doe, Jo             , A-1                , 12-14-2026, 08:00:00, Wok, Lok, Rok, "
                                "01.00, 02.00, 03.00\r\n";
        QByteArray log;
        while (log.size() + line.size() <= bytes)
            log += line;
        log += QByteArray(bytes - log.size(), 'x');
        test.writeFile(name, log);
    }

    FakeReportWindows windows{program};
};

TEST_F(ReportCommandRun, EachCommandAsksItsPromptsRunsItsGeneratorAndShowsItsFile)
{
    // An entry in inputs answers the box at the same place in prompts, and picker tells whether
    // the employee picker must come up. A %1 in caption is replaced by the text in asOf; captions
    // without it are compared as they are.
    struct Case {
        const char* control;
        std::vector<const char*> inputs;
        QStringList prompts;
        bool picker;
        const char* file; // the file shown, rewritten by the command's generator unless it is the log
        const char* macro;
        bool landscape;
        const char* caption;
    };
    const QString asOf = QStringLiteral("Acme Tools as of 12/15/26 09:00:00");
    // clang-format off
    const Case cases[] = {
        {"mnuDisplayReport", {"12", nullptr}, {"Month of report", "Work group designator"}, true, "REPORT.TXT",
         "Report.bat", true, "ISO-9000 ESD Protection Monthly Test Report"},
        {"mnuViewLog", {}, {}, false, "LOG.TXT", "ViewLog.bat", false, "ISO-9000 ESD Protection Test Log   %1"},
        {"mnuDaily", {"12/14/26", nullptr}, {"Date", "Work group designator"}, false, "DAILY.TXT", "LogRep.bat",
         false, "ISO-9000 ESD Protection Daily Log Report   %1"},
        {"mnuIndividualLog", {"12/13/26", "12/14/26"}, {"Date", "Date"}, true, "INDIV.TXT", "Indiv.bat", false,
         "ISO-9000 ESD Protection Individual Log Report   %1"},
        {"mnuExceptions", {"12/14/26", nullptr}, {"Date", "Work group designator"}, true, "EXCEPT.TXT",
         "Except.bat", false, "ISO-9000 ESD Protection Exceptions Test Report"},
        {"mnuExceptions2", {"12/14/26", nullptr}, {"Date", "Work group designator"}, true, "EXCEPT.TXT",
         "Except.bat", false, "ISO-9000 ESD Protection Exceptions Test Report"},
        {"mnuCertification", {"12/14/26", nullptr}, {"Date", "Work group designator"}, true, "CERTIF.TXT",
         "Certif.bat", false, "ISO-9000 ESD Protection Certification Expiration Report"},
        {"mnuAttendance", {nullptr}, {"Year entry"}, true, "ATTEND.TXT", "Attend.bat", false,
         "ISO-9000 ESD Attendance Report   %1"},
        {"mnuVacation", {"12", nullptr}, {"Month of report", "Work group designator"}, true, "VACATION.TXT",
         "Vacation.bat", false, "ISO-9000 ESD Protection Monthly Vacation"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        for (const char* file : reportFiles)
            test.writeFile(QString::fromLatin1(file), stale);
        // The monthly report turns the printer to landscape, so each case starts from portrait
        // again and the check at the end sees the effect of its own command.
        test.printer.setOrientation(PrintOrientation::Portrait);
        windows.viewers.clear();
        windows.pickers.clear();
        answer(c.inputs);
        // Attendance needs one employee, so its picker is confirmed with the entry it opens on;
        // the other pickers are answered with All.
        if (c.picker)
            windows.answerPicker(QString::fromLatin1(c.control) == u"mnuAttendance" ? PickerButton::OkAsOpened
                                                                                    : PickerButton::All);
        run(c.control);

        EXPECT_EQ(takeInputCaptions(), c.prompts);
        EXPECT_EQ(windows.pickers.size(), c.picker ? 1u : 0u);
        const QString file = QString::fromLatin1(c.file);
        const QByteArray content = test.readFile(file);
        // For the log command this holds without a generator, since LOG.TXT is not filled with the
        // stale text; all the report files must then be unchanged.
        EXPECT_NE(content, stale) << "the generator rewrote " << c.file;
        for (const char* other : reportFiles) {
            if (file != QString::fromLatin1(other)) {
                EXPECT_EQ(test.readFile(QString::fromLatin1(other)), stale) << other << " was not written";
            }
        }
        ASSERT_EQ(windows.viewers.size(), 1u);
        const auto& [viewer, macro] = windows.viewers[0];
        // Some reports have a header before the file's text, so the end of the viewer's text is
        // compared.
        EXPECT_TRUE(viewer.text.endsWith(DecodeText(content))) << "the viewer shows " << c.file;
        const QString caption = QString::fromLatin1(c.caption);
        EXPECT_EQ(viewer.caption, caption.contains(u"%1") ? caption.arg(asOf) : caption);
        // The macro name was noted while the viewer was open. The setting itself is empty again by
        // the time run returns.
        EXPECT_EQ(macro, QString::fromLatin1(c.macro));
        EXPECT_TRUE(program.settings.PrintMacroName.isEmpty()) << "closing the viewer forgets the macro";
        EXPECT_EQ(viewer.fontName, QStringLiteral("Courier"));
        EXPECT_EQ(test.printer.orientation(), c.landscape ? PrintOrientation::Landscape : PrintOrientation::Portrait);
    }
}

TEST_F(ReportCommandRun, TheEntireLogIsShownUnderItsHeaderInLargerFonts)
{
    run("mnuViewLog");
    ASSERT_EQ(windows.viewers.size(), 1u);
    const ViewerContent& viewer = windows.viewers[0].content;
    EXPECT_EQ(viewer.fontSize, 8.5);
    EXPECT_EQ(test.printer.fontSize(), 9.5);
    EXPECT_EQ(viewer.text,
              QStringLiteral("LastName, FirstName, ID#, Date, Time, WristStat, LeftStat, RightStat, WristMegs, "
                             "LeftMegs, RightMegs\r\n"
                             "          Stat key: ok=in range, hi=resistance too high, lo=resistance too low, "
                             "-=not used\r\n"
                             "                    Date is in mm-dd-yyyy format\r\n\r\n")
                  + DecodeText(ReadTestData(QStringLiteral("reports/LOG.TXT"))));
}

TEST_F(ReportCommandRun, TheLogReportHeadersFollowTheStationAndExitSettings)
{
    const QString caption = QStringLiteral("Daily");
    const QString crLf = QStringLiteral("\r\n");
    const QString statKey =
        QStringLiteral("          Stat key: ok=in range, hi=resistance too high, lo=resistance too low, -=not used\r\n");
    const QString dailyColumns = QStringLiteral(
        "LastName,  FirstName,     ID#,         Date, Time, WristStat, LeftStat, RightStat, WristR, LeftR, RightR");
    Settings& s = program.settings;
    EXPECT_EQ(ReportHeaderText(s, ReportHeader::Daily, caption), caption + crLf + statKey + dailyColumns + crLf + crLf);
    // s refers to the program's settings, so both changes hold for all the calls below. The daily
    // header then gains the Station, GmtDiff and exit columns; the individual one gains just the
    // exit columns, although a station is set.
    s.TestStationId = QStringLiteral("ST1");
    s.LogExitTime = -1;
    EXPECT_EQ(ReportHeaderText(s, ReportHeader::Daily, caption),
              caption + crLf + statKey + dailyColumns + QStringLiteral(" Station GmtDiff Exit date, Exit time\r\n\r\n"));
    EXPECT_EQ(ReportHeaderText(s, ReportHeader::Individual, caption),
              caption + crLf + statKey
                  + QStringLiteral("LastName,  FirstName,     ID#,         Date, Time, WristStat, LeftStat, RightStat, "
                                   "WristMegs, LeftMegs, RightMegs Exit date, Exit time\r\n\r\n"));
    EXPECT_EQ(ReportHeaderText(s, ReportHeader::None, caption), QString());
}

TEST_F(ReportCommandRun, AWorkGroupTypedCoversItsEmployeesWithoutThePicker)
{
    // Stands for an employee chosen in an earlier report. Typing a group must reset it to -1, no
    // single employee, or the report could still be held to that one.
    selection.ReportEmployeeIndex = 3;
    answer({"12/14/26", "PCB"});
    run("mnuExceptions");
    EXPECT_EQ(takeInputCaptions().size(), 2);
    EXPECT_TRUE(windows.pickers.empty());
    EXPECT_EQ(selection.ReportWorkGroup, QStringLiteral("PCB"));
    EXPECT_EQ(selection.ReportEmployeeIndex, -1);
    EXPECT_EQ(windows.viewers.size(), 1u);

    // The default blank means every group, and then one employee may be picked.
    answer({"12/14/26", nullptr});
    // The picker comes up here because the blank group covers everybody. Kowalski is third in the
    // fixture's table, so the index counted from zero is 2, and the PCB of the first run must be
    // gone.
    windows.answerPicker(PickerButton::Ok, QStringLiteral("Kowalski, Anna"));
    run("mnuExceptions");
    takeInputCaptions();
    EXPECT_EQ(selection.ReportWorkGroup, QString());
    EXPECT_EQ(selection.ReportEmployeeName, QStringLiteral("Kowalski, Anna"));
    EXPECT_EQ(selection.ReportEmployeeIndex, 2);
}

TEST_F(ReportCommandRun, ACancelAtAnyStepEndsTheCommandQuietlyAndWritesNothing)
{
    // An empty picker means that the command must end before the picker, so no answer is queued
    // for it. inputs lists just the boxes expected: attendance asks for the year after the picker,
    // so a cancelled picker leaves inputs empty.
    struct Case {
        const char* control;
        std::vector<const char*> inputs;
        std::optional<PickerButton> picker;
        const char* typedName = "";
    };
    // clang-format off
    const Case cases[] = {
        {"mnuDaily", {""}, {}},                    // date box emptied
        {"mnuDaily", {"12/14/26", ""}, {}},        // work group box emptied
        {"mnuIndividualLog", {""}, {}},            // no start date: no stop date asked
        {"mnuIndividualLog", {"12/13/26", ""}, {}},
        {"mnuDisplayReport", {"0"}, {}},           // month 0
        {"mnuVacation", {"12", nullptr}, PickerButton::Cancel},
        {"mnuCertification", {"12/14/26", nullptr}, PickerButton::Ok, "Nobody, Here"},
        {"mnuIndividualLog", {"12/13/26", "12/14/26"}, PickerButton::Ok, "Nobody, Here"},
        {"mnuAttendance", {}, PickerButton::Ok, ""},  // the attendance report needs one employee
        {"mnuAttendance", {}, PickerButton::Cancel},
        {"mnuAttendance", {""}, PickerButton::OkAsOpened},  // the generator's year prompt cancelled
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        for (const char* file : reportFiles)
            test.writeFile(QString::fromLatin1(file), stale);
        answer(c.inputs);
        if (c.picker)
            windows.answerPicker(*c.picker, QString::fromLatin1(c.typedName));
        run(c.control);
        // An equal count shows that no further box came up after the cancel, and takeInputCaptions
        // fails on any message, which checks the quiet part.
        EXPECT_EQ(takeInputCaptions().size(), c.inputs.size());
        EXPECT_TRUE(windows.viewers.empty());
        for (const char* file : reportFiles)
            EXPECT_EQ(test.readFile(QString::fromLatin1(file)), stale) << file;
    }
}

TEST_F(ReportCommandRun, TheAttendancePickerRequiresOneEmployeeAndStartsOnTheFirst)
{
    // The year box comes after the picker, but input answers and picker answers are queued apart,
    // so the order of these two lines does not matter.
    answer({nullptr});
    windows.answerPicker(PickerButton::OkAsOpened);
    run("mnuAttendance");
    takeInputCaptions();
    ASSERT_EQ(windows.pickers.size(), 1u);
    EXPECT_FALSE(windows.pickers[0].allButtonEnabled);
    EXPECT_TRUE(windows.pickers[0].selectFirstEntry);
    EXPECT_EQ(windows.pickers[0].helpText, QStringLiteral("Click on the arrow and select an Employee."));
    EXPECT_EQ(selection.ReportEmployeeIndex, 0);
    EXPECT_TRUE(fileLines(QStringLiteral("ATTEND.TXT")).value(0).contains(QStringLiteral("Odile Brandt")));
}

TEST_F(ReportCommandRun, TheIndividualLogIsNotLimitedToTheWorkGroupOfAnEarlierReport)
{
    // This command asks for no work group, so it has to clear one left from another report itself;
    // otherwise the old limit would stay in force unseen.
    selection.ReportWorkGroup = QStringLiteral("PCB");
    answer({"12/13/26", "12/14/26"});
    windows.answerPicker(PickerButton::Ok, QStringLiteral("Brandt, Odile"));
    run("mnuIndividualLog");
    takeInputCaptions();
    EXPECT_EQ(selection.ReportWorkGroup, QString());
    EXPECT_EQ(selection.ReportStartDate, QDate(2026, 12, 13));
    EXPECT_EQ(selection.ReportStopDate, QDate(2026, 12, 14));
    EXPECT_EQ(selection.ReportEmployeeName, QStringLiteral("Brandt, Odile"));
    EXPECT_FALSE(fileLines(QStringLiteral("INDIV.TXT")).isEmpty());
}

TEST_F(ReportCommandRun, TheTwiceTestedReportOfALaterDayIsTheReportOfToday)
{
    // The clock stands at 12/15/26, one day earlier. A typed group keeps the picker away, so three
    // windows are left: date box, message and group box, with the message at index 1.
    answer({"12/16/26", "SMT"});
    run("mnuExceptions2");
    const auto shown = test.ui.takeShown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].kind, Kind::ErrorWindow);
    EXPECT_EQ(shown[1].text, QStringLiteral("Report date is greater than todays date so will use todays date."));
    EXPECT_EQ(shown[1].ticks, 8) << "2 seconds";
    EXPECT_EQ(selection.ReportDate, QDate(2026, 12, 15));

    // Today itself is taken as it is.
    answer({"12/15/26", "SMT"});
    run("mnuExceptions2");
    // Two boxes and no message: takeInputCaptions would fail on the error window.
    EXPECT_EQ(takeInputCaptions().size(), 2);
}

TEST_F(ReportCommandRun, ARefusedPasswordEndsTheCommandBeforeAnyPrompt)
{
    // With a password set, the command asks for it first. No answer for the date box is queued,
    // and none is needed, as the password prompt is the one text shown.
    program.settings.AdminPassword = QStringLiteral("kiwi");
    test.ui.answerPassword(std::nullopt);
    run("mnuDaily");
    EXPECT_EQ(test.ui.takeShownTexts(), QStringList{"Please enter the Administrator password."});
    EXPECT_TRUE(windows.viewers.empty());
}

TEST_F(ReportCommandRun, AFileUpTo32000BytesOpensInTheViewerALargerOneInTheOutsideViewer)
{
    // A program directory with a blank in its name: the path is one argument all the same.
    ASSERT_TRUE(QDir(test.directoryPath()).mkdir(QStringLiteral("log files")));
    program.settings.LogFilePath = test.path(QStringLiteral("log files/LOG.TXT"));

    writeLogOfSize(LargestFileForViewer, QStringLiteral("log files/LOG.TXT"));
    run("mnuViewLog");
    EXPECT_EQ(windows.viewers.size(), 1u);
    EXPECT_TRUE(test.processes.launches().empty());

    writeLogOfSize(LargestFileForViewer + 1, QStringLiteral("log files/LOG.TXT"));
    run("mnuViewLog");
    // This is still the viewer of the first run, as the list was not cleared.
    EXPECT_EQ(windows.viewers.size(), 1u) << "no viewer for the large file";
    ASSERT_EQ(test.processes.launches().size(), 1u);
    const auto& launch = test.processes.launches()[0];
    EXPECT_EQ(launch.program, QStringLiteral("/usr/bin/xdg-open"));
    // The list has one element; split at the blank, the path would arrive as two arguments.
    EXPECT_EQ(launch.arguments, QStringList{test.path(QStringLiteral("log files/LOG.TXT"))});
    EXPECT_TRUE(program.settings.PrintMacroName.isEmpty());
}

TEST_F(ReportCommandRun, AMissingOutsideViewerIsReportedAndTheViewerShowsTheWholeLargeFile)
{
    program.settings.AltViewerPath = QStringLiteral("/no/such/viewer");
    test.processes.failStarts(true);
    // Above the 32000 bytes, so the outside viewer is tried first; once its start has failed, the
    // size no longer keeps the file out of the viewer.
    writeLogOfSize(40000);
    run("mnuViewLog");
    EXPECT_EQ(test.ui.takeShownTexts(),
              QStringList{" Could not find /no/such/viewer. Please check the path of the alternate viewer in the "
                          "Setup General Configuration window."});
    ASSERT_EQ(windows.viewers.size(), 1u);
    EXPECT_TRUE(windows.viewers[0].content.text.endsWith(DecodeText(test.readFile(QStringLiteral("LOG.TXT")))));
}

TEST_F(ReportCommandRun, AFileThatCannotBeReadIsOfferedToTheOutsideViewer)
{
    const QString question = QStringLiteral(" Error opening %1 . The file may be too large. Open it with the viewer?")
                                 .arg(program.settings.LogFilePath);
    // A missing file is enough to make reading fail; the question speaks of the size all the same.
    QFile::remove(test.path(QStringLiteral("LOG.TXT")));

    // Cancel ends the command without a viewer of either kind; OK, in the second run, starts the
    // outside viewer.
    test.ui.answerMessageBox(MessageResult::Cancel);
    run("mnuViewLog");
    EXPECT_EQ(test.ui.takeShownTexts(), QStringList{question});
    EXPECT_TRUE(test.processes.launches().empty());

    test.ui.answerMessageBox(MessageResult::Ok);
    run("mnuViewLog");
    EXPECT_EQ(test.ui.takeShownTexts(), QStringList{question});
    ASSERT_EQ(test.processes.launches().size(), 1u);
    EXPECT_TRUE(windows.viewers.empty());

    // When the outside viewer cannot start either, the viewer opens without the report.
    test.processes.failStarts(true);
    test.ui.answerMessageBox(MessageResult::Ok);
    run("mnuViewLog");
    EXPECT_EQ(test.ui.takeShownTexts().size(), 2);
    ASSERT_EQ(windows.viewers.size(), 1u);
    EXPECT_EQ(windows.viewers[0].content.text, QString());
}

TEST_F(ReportCommandRun, TheViewerLoadWarnsAboutAPrinterFontThePrinterRefuses)
{
    // Two refused values at once, the font name and a size of 0, must give two separate messages,
    // the name first.
    test.printer.rejectFontName(QStringLiteral("Courier"));
    program.settings.PrinterFontSize = 0;
    run("mnuViewLog");
    const auto shown = test.ui.takeShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Courier not accepted as a font name.  Try Courier or Courier New.  "
                                            "Will now use Courier New"));
    EXPECT_EQ(shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(shown[1].text, QStringLiteral(" 0 not accepted as a font size"));
    EXPECT_EQ(windows.viewers.size(), 1u) << "the viewer opens all the same";
}

TEST_F(ReportCommandRun, PrintMonthlyPrintsTheNewReportInLandscapeOncePerCopy)
{
    test.writeFile(QStringLiteral("REPORT.TXT"), stale);
    answer({"12", "SMT"});
    // The 2 is the number of copies and gives two documents. Portrait is chosen here, yet each
    // document below must be landscape.
    windows.answerPrintDialog(PrintChoice{2, PrintOrientation::Portrait});
    run("mnuPrintReport");
    takeInputCaptions();
    EXPECT_TRUE(windows.viewers.empty());
    ASSERT_EQ(test.printer.documents().size(), 2u);
    for (const PrintDocument& document : test.printer.documents()) {
        EXPECT_EQ(document.lines(), fileLines(QStringLiteral("REPORT.TXT"))) << "the file line by line, no header";
        EXPECT_EQ(document.orientation, PrintOrientation::Landscape);
        EXPECT_EQ(document.fontName, QStringLiteral("Courier"));
        EXPECT_EQ(document.fontSize, 7.5);
    }
    // The line comparison above would also hold for an old file printed twice; this shows that the
    // report was written anew.
    EXPECT_NE(test.readFile(QStringLiteral("REPORT.TXT")), stale);
}

TEST_F(ReportCommandRun, AfterAFailedGeneratorTheCommandStillOffersItsFile)
{
    Settings& s = program.settings;
    // A folder that does not exist keeps both output files from being created, so the generator
    // fails and there is no file to show.
    s.DailyTxtPath = test.path(QStringLiteral("no such folder/DAILY.TXT"));
    s.DailyCsvPath = test.path(QStringLiteral("no such folder/DAILY.CSV"));
    s.AltViewerPath = QStringLiteral("/no/such/viewer");
    test.processes.failStarts(true);
    answer({"12/14/26", "SMT"});
    test.ui.answerMessageBox(MessageResult::Ok); // the generator's own message
    test.ui.answerMessageBox(MessageResult::Ok); // open it with the outside viewer
    run("mnuDaily");
    QStringList messages;
    // The input boxes go into the return value, ignored here, and the rest into messages: the
    // generator's own, the question about the file, and the one about the outside viewer.
    takeInputCaptions(&messages);
    ASSERT_EQ(messages.size(), 3) << messages.join(u'|').toStdString();
    EXPECT_EQ(
        messages[1],
        QStringLiteral(" Error opening %1 . The file may be too large. Open it with the viewer?").arg(s.DailyTxtPath));
    EXPECT_TRUE(messages[2].startsWith(QStringLiteral(" Could not find /no/such/viewer.")));
    ASSERT_EQ(windows.viewers.size(), 1u);
    EXPECT_EQ(windows.viewers[0].content.text, QString()) << "the viewer opens without the report";
    EXPECT_EQ(windows.viewers[0].printMacroName, QStringLiteral("LogRep.bat"));
}
