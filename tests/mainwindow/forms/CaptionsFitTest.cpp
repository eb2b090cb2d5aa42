/*
 * Builds one window of the program after another, shows it, and expects the helpers from
 * CaptionFit.h to find no text that is cut off. The order is the same throughout: settings first,
 * then the window, then show and a round of event processing, and only then the measuring. The
 * plain tests work on a TestProgram of their own or on a StartedWindow, while the parameterized
 * ones run once for each entry of the language table, which UseLanguage turns into settings. Three
 * tests measure something else: the rows visible in a list, the sideways scroll range of the
 * viewer, and the font families in which Chinese labels are drawn.
 */
#include "admin/forms/CertExForm.h"
#include "admin/forms/ConFigReaderForm.h"
#include "admin/forms/Configform.h"
#include "admin/forms/DirForm.h"
#include "admin/forms/LimitsForm.h"
#include "admin/forms/LogRepairForm.h"
#include "admin/forms/ModForm.h"
#include "admin/forms/SelConfigForm.h"
#include "admin/forms/SickForm.h"
#include "admin/forms/UnKnowFo.h"
#include "forms/ErrMsgFrm.h"
#include "forms/FormDesign.h"
#include "forms/PassForm.h"
#include "mainwindow/forms/PrinterCheckForm.h"
#include "mainwindow/forms/StartedNameForm.h"
#include "mainwindow/forms/TitleScreens.h"
#include "remotedb/forms/DbForm.h"
#include "remotedb/forms/DbLogFrm.h"
#include "reports/ReportWindows.h"
#include "reports/forms/DispForm.h"
#include "reports/forms/IndividualEmployeeSelectionForm.h"
#include "scheduler/forms/AutoFrm.h"
#include "settings/NamesFile.h"
#include "settings/SettingsFile.h"
#include "stations/forms/LogSortForm.h"
#include "stations/forms/NamesForm.h"
#include "stations/forms/StationForm.h"
#include "support/CaptionFit.h"
#include "support/FakeReportWindows.h"
#include "teststation/LocalTester.h"
#include "teststation/TestStart.h"
#include "teststation/forms/CartoonForm.h"
#include "teststation/forms/PressForm.h"
#include "teststation/forms/RS232Form.h"
#include "teststation/forms/SimForm.h"
#include "teststation/forms/TestWindows.h"

#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QScrollBar>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Shown, every caption, grid text and text box of the window is whole in the
// font in use, measured by that font's metrics.
void ExpectEverythingWhole(QWidget& window, const std::string& trace)
{
    // Dozens of windows fail at the same lines below, so the trace is what tells them apart.
    SCOPED_TRACE(trace);
    window.show();
    // show() leaves layout and resize events in the queue. They have to be delivered before the
    // sizes measured below are the final ones.
    QApplication::processEvents();
    // Comparing with an empty list, instead of asking whether the list is empty, puts the cut
    // texts into the failure message. These are EXPECTs, so one cut caption does not keep the
    // grids and boxes from being checked.
    EXPECT_EQ(CutCaptions(window), QStringList{});
    EXPECT_EQ(CutGridTexts(window), QStringList{});
    EXPECT_EQ(CutBoxTexts(window), QStringList{});
    window.hide();
}

// The window of type Window made of the arguments, checked as above under its name.
template <class Window, class... Arguments>
void ExpectWindowWhole(const char* name, Arguments&&... arguments)
{
    // The window lives on this stack frame only and is destroyed before the caller makes the next
    // one. Objects such as t.program are forwarded as references, so they have to outlive this
    // call.
    Window window(std::forward<Arguments>(arguments)...);
    ExpectEverythingWhole(window, name);
}

// The name becomes the suffix of a test name, so it must be unique and hold only letters and
// digits. The offset goes into Settings::LanguageOffset.
struct Language {
    const char* name;
    qint16 offset;
};
// Order and numbers both matter: languages[4] is used below as Chinese, and UseLanguage recognises
// Chinese by its offset of 400.
const Language languages[] = {{"English", 0},   {"Spanish", 100}, {"Portuguese", 200}, {"Italian", 300},
                              {"Chinese", 400}, {"Polish", 500},  {"Hungarian", 600},  {"French", 700}};

// Changes the settings in memory and writes no file. A window that already exists has to be
// arranged again afterwards, as the tests on a StartedWindow do.
void UseLanguage(Settings& s, const Language& language)
{
    s.LanguageOffset = language.offset;
    // The flag is a number and not a bool, with -1 for on: offset 400 gives -1, offset 700 gives
    // 0.
    s.ChineseMode = language.offset == 400 ? -1 : 0;
}

// The supervisor's windows, in English, with the long texts a site types into them.
TEST(CaptionsFit, EverySupervisorWindowShowsItsCaptionsAndTextsWhole)
{
    // All windows share this one program, and the objects passed to them are declared before them,
    // so these are still alive when each window is destroyed.
    TestProgram t;
    t.writeSettings([](Settings& s) {
        s.NamesDbConnect = QStringLiteral("DRIVER=PostgreSQL Unicode;Server=names.example.com;Port=5432;"
                                          "Database=esd_names;Uid=tolvane");
        s.NamesDbSqlRead = QStringLiteral("SELECT LASTNAME; FIRSTNAME; BADGE; EMPLOYEE_ID FROM ESD_EMP_BADGE WHERE ");
        s.LogDbSqlWrite = QStringLiteral("INSERT INTO ESD_RESULTS (TEST_DATE; LASTNAME; FIRSTNAME; WRIST_STAT) VALUES ");
        s.IdNotFoundMessage = QStringLiteral("Your badge is not known here: please see your supervisor before testing "
                                             "at this station");
    });
    // The long texts take the way of real settings, through the file and back, and this has to
    // happen before the first window is made from t.program.
    ReadSettingsFile(t.program);
    // The file must be in place before LoadNamesFile reads it. The windows are then made over a
    // filled names list and not an empty one.
    t.writeFile(QStringLiteral("NAMES.TXT"), ReadTestData(QStringLiteral("mainwindow/NAMES.TXT")));
    LoadNamesFile(t.program);
    FakeReportWindows reports(t.program);
    FakeSerialPort port(t.clock);
    LocalTester tester(t.program, port);
    ExpectWindowWhole<CertExForm>("CertExForm", t.program);
    ExpectWindowWhole<ConFigReaderForm>("ConFigReaderForm", t.program);
    ExpectWindowWhole<Configform>("Configform", t.program, tester, true);
    ExpectWindowWhole<DirForm>("DirForm", t.program);
    ExpectWindowWhole<LimitsForm>("LimitsForm", t.program);
    ExpectWindowWhole<ModForm>("ModForm", t.program, reports);
    ExpectWindowWhole<SelConfigForm>("SelConfigForm", t.program, reports);
    ExpectWindowWhole<SickForm>("SickForm", t.program, reports);
    ExpectWindowWhole<LogRepairForm>("LogRepairForm", t.program);
    ExpectWindowWhole<UnKnowFo>("UnKnowFo", t.program);
    // The last argument is a callback. An empty one will do, because the test only shows and
    // measures the window.
    ExpectWindowWhole<DbForm>("DbForm", t.program, reports, [] {});
    ExpectWindowWhole<DbLogFrm>("DbLogFrm", t.program, reports, [] {});
    ExpectWindowWhole<IndividualEmployeeSelectionForm>("IndividualEmployeeSelectionForm", t.program);
    ExpectWindowWhole<LogSortForm>("LogSortForm", t.program);
    ExpectWindowWhole<NamesForm>("NamesForm", t.program);
    ExpectWindowWhole<StationForm>("StationForm", t.program, reports);
    ExpectWindowWhole<PrinterCheckForm>("PrinterCheckForm");
    ReportScheduler scheduler(t.program);
    ExpectWindowWhole<AutoFrm>("AutoFrm", t.program, scheduler);
}

// The language list shows several languages, not the chosen one alone.
TEST(CaptionsFit, TheLanguageListShowsSeveralLanguagesAtOnce)
{
    TestProgram t;
    t.writeSettings([](Settings&) {});
    ReadSettingsFile(t.program);
    FakeSerialPort port(t.clock);
    LocalTester tester(t.program, port);
    Configform window(t.program, tester, true);
    window.show();
    QApplication::processEvents();
    // sizeHintForRow gives -1 when there is no such row, so the ASSERT catches an empty list and
    // also keeps zero out of the division below.
    const int row = window.LanguageList->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    // Integer division drops a row that is only partly visible: at 18 pixels a row, a viewport of
    // 72 gives 4 and passes, one of 70 gives 3 and fails.
    EXPECT_GE(window.LanguageList->viewport()->height() / row, 4);
}

// The leave summary's rows of 31 days show whole, without scrolling sideways.
TEST(CaptionsFit, TheViewerWidensToShowTheLeaveSummarysLongestLineWhole)
{
    TestProgram t;
    t.writeSettings([](Settings&) {});
    ReadSettingsFile(t.program);
    FakeReportWindows reports(t.program);
    DispForm viewer(t.program, reports);
    // Both lines grow by three characters a day, the header to 2 + 31 * 3 = 95 and the month to 4
    // + 31 * 3 = 97. The month starts two characters later, which puts each A under the second
    // digit of its day: day 1 in column 4, day 2 in column 7, counted from 0.
    QString days = QStringLiteral("Mo");
    QString january = QStringLiteral("01  ");
    for (int day = 1; day <= 31; ++day) {
        // Padded to two digits, so day 1 becomes "01" and the columns keep their width.
        days += QStringLiteral(" %1").arg(day, 2, 10, QChar(u'0'));
        january += QStringLiteral("A  ");
    }
    ViewerContent content;
    content.caption = QStringLiteral("Leave Status");
    content.text = days + QStringLiteral("\r\n") + january + QStringLiteral("\r\n");
    // The width of the line depends on the font, so the text is given the font name and size that
    // the settings hold for the printer.
    content.fontName = t.program.settings.PrinterFontName;
    content.fontSize = t.program.settings.PrinterFontSize;
    viewer.present(content);
    viewer.show();
    QApplication::processEvents();
    // The maximum is the distance the text can be scrolled sideways. Zero means that the longest
    // line fits into the box.
    EXPECT_EQ(viewer.TextBox->horizontalScrollBar()->maximum(), 0);
}

// The families a label's CJK characters are drawn in.
QStringList CjkFamiliesOf(const QLabel& label)
{
    // label.font() tells only which font was asked for. Laying the characters out and reading the
    // glyph runs back shows the fonts that were really used, including those Qt substitutes for
    // characters the first font lacks.
    QString cjk;
    // The limit is where the CJK blocks begin: U+4E2D is kept, while Latin letters and the Polish
    // U+0142 fall out.
    for (const QChar c : label.text())
        if (c.unicode() >= 0x2E80)
            cjk += c;
    if (cjk.isEmpty())
        return {};
    QTextLayout layout(cjk, label.font());
    // Glyph runs exist only for lines that were created between beginLayout and endLayout, so one
    // line is made, with no width set.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns())
        families.append(run.rawFont().familyName());
    // Several runs may share a family. Without duplicates, a text drawn in one font gives a list
    // of one entry, which the test can compare directly.
    families.removeDuplicates();
    return families;
}

// The Chinese texts are drawn in the CJK font of the package list, whatever other CJK
// fonts the machine has, so that what the captions tests measure is what users see.
TEST(CaptionsFit, TheChineseTextsAreDrawnInTheCjkFontOfThePackageList)
{
    // The window starts before the language is changed, so the main screen has to be arranged
    // again and the clock moved on a second before the labels are read.
    StartedWindow started([](Settings& s) { s.EmployeeSelectionType = 4; });
    UseLanguage(started.t.program.settings, languages[4]);
    NameForm& window = started.window;
    started.devices.ArrangeMainScreen();
    started.t.clock.advance(1000);
    QApplication::processEvents();
    // Counts the labels really checked. If none held Chinese text, the loop would expect nothing
    // and the test would pass without this count.
    int chineseLabels = 0;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        const QStringList families = CjkFamiliesOf(*label);
        if (families.isEmpty())
            continue;
        ++chineseLabels;
        EXPECT_EQ(families, QStringList{CjkFontFamily()}) << label->objectName().toStdString();
    }
    EXPECT_GT(chineseLabels, 0);
}

// The windows an employee sees, in each of the eight languages.
class CaptionsFitInEveryLanguage : public testing::TestWithParam<Language> {};

TEST_P(CaptionsFitInEveryLanguage, TheEmployeesWindowsShowTheirCaptionsWhole)
{
    // No settings file is read here. The language is put straight into the settings, before the
    // first window is made from them.
    TestProgram t;
    UseLanguage(t.program.settings, GetParam());
    ExpectWindowWhole<PressForm>("PressForm", t.program);
    ExpectWindowWhole<CartoonForm>("CartoonForm", t.program);
    ExpectWindowWhole<SimForm>("SimForm", t.program);
    ExpectWindowWhole<TitleForm>("TitleForm", t.program);
    ExpectWindowWhole<TitleOther>("TitleOther", t.program, QPixmap());
    ExpectWindowWhole<PassForm>("PassForm", t.ui);
    ExpectWindowWhole<ErrMsgFrm>("ErrMsgFrm", t.clock, 0, [] {});
}

// A test under way and after its judgment (a failed and a passed wrist), in the test window and its companions.
TEST_P(CaptionsFitInEveryLanguage, TheTestWindowShowsItsCaptionsWholeBeforeAndAfterTheJudgment)
{
    // The clock is not advanced in this test, so the 30 seconds do not run out while the windows
    // are being measured.
    StartedWindow started([](Settings& s) {
        s.Simulation = -1;
        s.GoodReadingSeconds = 30;
    });
    UseLanguage(started.t.program.settings, GetParam());
    // StartEmployeeTest takes no employee as an argument, so the one to be tested is chosen here
    // first.
    started.t.program.employees.CurrentEmployee = 1;
    TestWindows& windows = started.window.testWindows();
    StartEmployeeTest(started.t.program, windows);
    QApplication::processEvents();
    // The forms are of different types, and a braced list in a range loop needs a single one,
    // hence the casts to QWidget*.
    for (QWidget* window : {static_cast<QWidget*>(&windows.testWindow()), static_cast<QWidget*>(&windows.pressForm()),
                            static_cast<QWidget*>(&windows.simForm())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_EQ(CutCaptions(*window), QStringList{});
    }
    // The failing reading comes first, and the passing one is sent through the same simulation
    // form without starting a new test.
    for (const char* reading : {"0.3", "5.67"}) {
        SCOPED_TRACE(reading);
        windows.simForm().WristText->setText(QString::fromLatin1(reading));
        windows.simForm().SimulateBut_Click();
        QApplication::processEvents();
        for (QWidget* window :
             {static_cast<QWidget*>(&windows.testWindow()), static_cast<QWidget*>(&windows.cartoonForm())}) {
            SCOPED_TRACE(window->objectName().toStdString());
            // Either window may be closed after a reading, and only one that is on the screen has
            // a layout worth measuring.
            if (window->isVisible()) {
                EXPECT_EQ(CutCaptions(*window), QStringList{});
            }
        }
    }
    windows.closeTestWindow();
    started.t.ui.takeShownTexts();
}

// The main screen in each way of identifying, at both screen sizes.
TEST_P(CaptionsFitInEveryLanguage, TheMainScreenShowsItsCaptionsWholeAtBothScreenSizes)
{
    // Two modes, two reader settings and two sizes make eight checks for each language. Mode and
    // reader are start-up settings and need a new window each time, while the sizes are tried on
    // the same one.
    for (const qint16 mode : {0, 4}) {
        for (const qint16 reader : {0, 1}) {
            StartedWindow started([&](Settings& s) {
                s.EmployeeSelectionType = mode;
                s.BarCodeFlag = reader;
                s.ShowLastPerson = -1;
            });
            UseLanguage(started.t.program.settings, GetParam());
            NameForm& window = started.window;
            for (const QSize screen : {QSize(1024, 768), QSize(1280, 1024)}) {
                SCOPED_TRACE(QStringLiteral("mode %1, reader %2, %3x%4")
                                 .arg(mode)
                                 .arg(reader)
                                 .arg(screen.width())
                                 .arg(screen.height())
                                 .toStdString());
                // A maximized window has to return to its normal state before an exact size can be
                // given to it. The arranging follows the new geometry, so that it works on the
                // size being tested.
                window.showNormal();
                window.setGeometry(QRect(QPoint(0, 0), screen));
                started.devices.ArrangeMainScreen();
                started.t.clock.advance(1000);
                QApplication::processEvents();
                EXPECT_EQ(CutCaptions(window), QStringList{});
            }
        }
    }
}

// The function names each instance after its language, so a failure ends in "/Chinese" and not in
// the index "/4".
INSTANTIATE_TEST_SUITE_P(Languages, CaptionsFitInEveryLanguage, testing::ValuesIn(languages),
                         [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

} // namespace
