/*
 * Checks the decisions behind the main screen as plain values, without opening a window.
 * MainScreenArrangementFor turns the settings into the parts to show and their texts,
 * ResizeMainScreen turns a window size, a row height and a station count into positions in twips,
 * and MaximizeAgainAfterResize decides whether a reduced window comes back. Flags follow the
 * convention of -1 for on and 0 for off, which some tests rely on. The expected geometry is
 * written as sums, so that each margin and share can be followed.
 */
#include "mainwindow/MainScreen.h"

#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

// One combination of reader and selection type with the two prompt lines it must give.
struct PromptCase {
    qint16 barCodeFlag;
    qint16 selectionType;
    const char* typePrompt;
    const char* morePrompt; // nullptr: no second line
};

class EntryModePrompts : public testing::TestWithParam<PromptCase> {};

} // namespace

TEST_P(EntryModePrompts, FollowTheReaderAndTheSelectionType)
{
    const PromptCase& c = GetParam();
    TestProgram t;
    t.program.settings.DontShowNamesFlag = -1;
    t.program.settings.BarCodeFlag = c.barCodeFlag;
    t.program.settings.EmployeeSelectionType = c.selectionType;
    // The second argument tells whether the stations are ready: 0 for not yet, -1 for ready.
    const MainScreenArrangement a = MainScreenArrangementFor(t.program, 0);
    EXPECT_TRUE(a.entry);
    EXPECT_FALSE(a.namesList);
    EXPECT_EQ(a.typePrompt, QString::fromUtf8(c.typePrompt));
    EXPECT_EQ(a.morePrompt, c.morePrompt != nullptr);
    // Without a second line its text must be empty too, not left over from some default.
    EXPECT_EQ(a.morePromptText, QString::fromUtf8(c.morePrompt ? c.morePrompt : ""));
}

// A BarCodeFlag above zero asks for a scan, and the second line offers what may be typed instead.
// At zero or below the first line itself says what to type. Selection type 0 without a reader
// gives the same texts as type 4, but with a reader types 0 and 9 give no second line.
INSTANTIATE_TEST_SUITE_P(PromptTable, EntryModePrompts,
                         testing::Values(PromptCase{0, 1, "Please type your name", "or type badge#"},
                                         PromptCase{0, 2, "Please type your badge#", nullptr},
                                         PromptCase{0, 3, "Please type your ID#", "or type badge#"},
                                         PromptCase{0, 4, "Please type your badge#", "or type name (Doe, Jane) or ID#"},
                                         PromptCase{-1, 0, "Please type your badge#", "or type name (Doe, Jane) or ID#"},
                                         PromptCase{1, 1, "Please scan your badge", "or type name (Doe, Jane)"},
                                         PromptCase{3, 2, "Please scan your badge", "or type badge#"},
                                         PromptCase{6, 3, "Please scan your badge", "or type ID#"},
                                         PromptCase{2, 4, "Please scan your badge", "or type name (Doe, Jane) or ID#"},
                                         PromptCase{1, 0, "Please scan your badge", nullptr},
                                         PromptCase{5, 9, "Please scan your badge", nullptr}));

TEST(ArrangeMainScreen, ListModeShowsTheNamesListAndNothingOfEntryMode)
{
    TestProgram t;
    t.program.settings.DontShowNamesFlag = 0;
    // Switched on to show that list mode leaves the last person line out whatever this setting
    // says.
    t.program.settings.ShowLastPerson = -1;
    const MainScreenArrangement a = MainScreenArrangementFor(t.program, -1);
    EXPECT_TRUE(a.namesList);
    EXPECT_FALSE(a.entry);
    EXPECT_FALSE(a.lastPerson);
    EXPECT_FALSE(a.morePrompt);
    EXPECT_FALSE(a.stations);
}

TEST(ArrangeMainScreen, OwnMessagesReplaceOnlyTheWelcomeAndTheScanPrompt)
{
    TestProgram t;
    Settings& s = t.program.settings;
    s.DontShowNamesFlag = -1;
    s.EmployeeSelectionType = 2;
    s.ScanBadgeMessage = QStringLiteral("Badge here");
    EXPECT_EQ(MainScreenArrangementFor(t.program, 0).welcomeText, QStringLiteral("Welcome"));
    s.WelcomeMessage = QStringLiteral("Hello shift B");
    // Without a reader nothing is scanned, so the own scan message is ignored although it is set.
    // A flag of 3 brings it into use below.
    s.BarCodeFlag = 0;
    const MainScreenArrangement keyboard = MainScreenArrangementFor(t.program, 0);
    EXPECT_EQ(keyboard.welcomeText, QStringLiteral("Hello shift B"));
    EXPECT_EQ(keyboard.typePrompt, QStringLiteral("Please type your badge#"));
    s.BarCodeFlag = 3;
    EXPECT_EQ(MainScreenArrangementFor(t.program, 0).typePrompt, QStringLiteral("Badge here"));
}

TEST(ArrangeMainScreen, PromptsAreInTheEmployeesLanguage)
{
    TestProgram t;
    Settings& s = t.program.settings;
    s.DontShowNamesFlag = -1;
    s.EmployeeSelectionType = 1;
    s.LanguageOffset = 100;
    const MainScreenArrangement a = MainScreenArrangementFor(t.program, 0);
    EXPECT_EQ(a.typePrompt, t.program.strings.text(262));
    EXPECT_EQ(a.welcomeText, t.program.strings.text(259));
    // The two comparisons above would also hold if both sides fell back to English; this one rules
    // that out.
    EXPECT_NE(a.typePrompt, QStringLiteral("Please type your name"));
}

TEST(ArrangeMainScreen, RemoteNamesDatabaseUsageTwoOrThreeHidesTheSecondLine)
{
    TestProgram t;
    Settings& s = t.program.settings;
    s.DontShowNamesFlag = -1;
    // Type 4 has a second line both with and without a reader, so when it is missing below, the
    // usage mode is the reason.
    s.EmployeeSelectionType = 4;
    for (const qint32 usage : {1, 2, 3, 4}) {
        s.NamesDbUsage = usage;
        EXPECT_EQ(MainScreenArrangementFor(t.program, 0).morePrompt, usage == 1 || usage == 4) << usage;
    }
}

TEST(ArrangeMainScreen, ShowsLastPersonAndHidesTypedCharactersAsSet)
{
    TestProgram t;
    Settings& s = t.program.settings;
    s.DontShowNamesFlag = -1;
    s.ShowLastPerson = -1;
    s.HideCardNumbers = -1;
    MainScreenArrangement a = MainScreenArrangementFor(t.program, 0);
    EXPECT_TRUE(a.lastPerson);
    EXPECT_TRUE(a.hideTypedCharacters);
    // Only -1 hides the characters here. A test for any value other than zero would wrongly take 1
    // as on.
    s.HideCardNumbers = 1;
    a = MainScreenArrangementFor(t.program, 0);
    EXPECT_FALSE(a.hideTypedCharacters);
}

TEST(ArrangeMainScreen, MoreThanOneStationShowsTheGridsOnceTheStationsAreReady)
{
    TestProgram t;
    t.program.settings.DontShowNamesFlag = -1;
    t.program.settings.RemoteMeterCount = 2;
    // Two stations already displace the entry prompts while the stations are not ready; only
    // opening them waits for the second argument to become -1.
    MainScreenArrangement a = MainScreenArrangementFor(t.program, 0);
    EXPECT_TRUE(a.stations);
    EXPECT_FALSE(a.openRemoteStations);
    EXPECT_FALSE(a.entry);
    a = MainScreenArrangementFor(t.program, -1);
    EXPECT_TRUE(a.openRemoteStations);
    // A single station does not count as station mode, even when it is ready.
    t.program.settings.RemoteMeterCount = 1;
    EXPECT_FALSE(MainScreenArrangementFor(t.program, -1).stations);
}

TEST(ResizeMainScreen, ListAndPromptFollowTheWindowAboveTheirMargins)
{
    const MainScreenGeometry designed;
    MainScreenGeometry g = ResizeMainScreen(designed, QSize(15000, 9000), 240, 0);
    // The corner stays at 120, 360 while the size follows the window: 15000 - 370 = 14630 wide and
    // 9000 - 1120 = 7880 high.
    EXPECT_EQ(g.List1N, QRect(120, 360, 15000 - 370, 9000 - 1120));
    EXPECT_EQ(g.SelectYourNameLabel.width(), 14900);
    EXPECT_EQ(g.StationStatusGrid.width(), qRound(0.985 * 14900));

    // A window 370 twips wide or less leaves the list width alone, 1120 high or less its height.
    g = ResizeMainScreen(designed, QSize(370, 1120), 240, 0);
    // At exactly these sizes the subtraction would leave 0, so the designed size is kept. The
    // prompt has its own margin of 100 and still gets 370 - 100 = 270.
    EXPECT_EQ(g.List1N.size(), designed.List1N.size());
    EXPECT_EQ(g.SelectYourNameLabel.width(), 270);
}

TEST(ResizeMainScreen, StationGridFitsItsRowsWithinItsShareOfTheHeightAndTheLogGridTakesTheRest)
{
    // 3 stations and a tall window: its heading and 3 station rows and 80 more.
    MainScreenGeometry g = ResizeMainScreen(MainScreenGeometry{}, QSize(12000, 9000), 300, 3);
    // The heading counts as a row, so 3 stations need 4 rows: 80 + 1200 = 1280. That is below the
    // share of 5700 for a height of 9000, so the grid shrinks to its rows.
    EXPECT_EQ(g.StationStatusGrid.height(), 80 + 4 * 300);
    // The log grid takes 85 percent of what the station grid leaves: 7720 * 0.85 = 6562. Its top
    // is 1280 + 360 + 360 = 2000, which puts its label at 1650.
    EXPECT_EQ(g.LogGrid.height(), qRound((9000 - 1280) * 0.85));
    EXPECT_EQ(g.LogGrid.top(), 1280 + 360 + qRound(0.04 * 9000));
    EXPECT_EQ(g.LogLabel.top(), g.LogGrid.top() - 350);
    // Both labels are centred over the usable width of 12000 - 100 = 11900. For this one 5950 -
    // 727.5 = 5222.5, which rounds to 5223.
    EXPECT_EQ(g.StationStatusLabel.left(), qRound(11900 / 2.0 - 1455 / 2.0));
    EXPECT_EQ(g.LogLabel.left(), qRound(11900 / 2.0 - 2175 / 2.0));

    // Screens of 1024 x 768 and 1280 x 1024 pixels with rows of 29 pixels (435 twips):
    // the share is 1.9 / 3 of the height, 7296 and 9728 twips.
    const struct {
        QSize screen;
        qint32 stations;
        int gridHeight;
        // Written as the grid's height, a gap of 360 and 4 percent of the window height, for
        // example 0.04 * 11520 = 460.8, rounded to 461.
        int logGridTop;
        int logGridHeight;
    } screens[] = {
        {QSize(1024, 768), 2, 80 + 3 * 435, 1385 + 360 + 461, 8615},
        {QSize(1024, 768), 16, 7296, 7296 + 360 + 461, 3590}, // 17 rows need more: the share
        {QSize(1280, 1024), 2, 80 + 3 * 435, 1385 + 360 + 614, 11879},
        {QSize(1280, 1024), 16, 80 + 17 * 435, 7475 + 360 + 614, 6702},
    };
    for (const auto& c : screens) {
        // 15 twips make a pixel at 96 dots per inch, so 1024 x 768 becomes 15360 x 11520.
        g = ResizeMainScreen(MainScreenGeometry{}, c.screen * 15, 435, c.stations);
        const std::string name = std::to_string(c.screen.height()) + " high, stations " + std::to_string(c.stations);
        EXPECT_EQ(g.StationStatusGrid.height(), c.gridHeight) << name;
        EXPECT_EQ(g.LogGrid.top(), c.logGridTop) << name;
        EXPECT_EQ(g.LogGrid.height(), c.logGridHeight) << name;
    }

    // 17 rows that just fill the share of 1938 leave it; a share a twip larger shrinks to them.
    g = ResizeMainScreen(MainScreenGeometry{}, QSize(12000, 3060), 114, 16);
    EXPECT_EQ(g.StationStatusGrid.height(), 1938);
    // The 80 is left out of the comparison. For 3060 the share is 1938, equal to 17 * 114, and
    // stays. For 3062 it is 1939, which is above 1938, so the height becomes 1938 + 80 = 2018.
    g = ResizeMainScreen(MainScreenGeometry{}, QSize(12000, 3062), 114, 16);
    EXPECT_EQ(g.StationStatusGrid.height(), 80 + 17 * 114);
}

// A window minimised from maximised holds both of Qt's flags: it is minimised
// all the same, and comes back unless minimising is allowed.
TEST(MaximizeAgainAfterResize, OnlyThePasswordOrTheSettingsKeepAReducedWindow)
{
    const Qt::WindowStates minimizedFromMaximized = Qt::WindowMinimized | Qt::WindowMaximized;
    // passwordOK keeps the window in whatever state it is. Without it, AllowMinimize spares only
    // minimised windows, so a window at normal size still comes back, while AllowReduce spares
    // normal and minimised ones alike. An already maximised window needs nothing.
    const struct {
        Qt::WindowStates state;
        bool passwordOK;
        qint16 allowMinimize;
        qint16 allowReduce;
        bool maximizeAgain;
    } cases[] = {
        {Qt::WindowMaximized, false, 0, 0, false},
        {Qt::WindowNoState, false, 0, 0, true},
        {Qt::WindowMinimized, false, 0, 0, true},
        {minimizedFromMaximized, false, 0, 0, true},
        {Qt::WindowMinimized, false, -1, 0, false},
        {minimizedFromMaximized, false, -1, 0, false},
        {Qt::WindowNoState, false, -1, 0, true},
        {Qt::WindowNoState, false, 0, -1, false},
        // Not maximised and reducing allowed: a minimised window counts as reduced.
        {minimizedFromMaximized, false, 0, -1, false},
        {Qt::WindowMinimized, true, 0, 0, false},
        {minimizedFromMaximized, true, 0, 0, false},
        {Qt::WindowNoState, true, 0, 0, false},
    };
    for (const auto& c : cases) {
        // Fresh settings for each row, so no permission carries over from the row before.
        Settings s;
        s.AllowMinimize = c.allowMinimize;
        s.AllowReduce = c.allowReduce;
        EXPECT_EQ(MaximizeAgainAfterResize(c.passwordOK, c.state, s), c.maximizeAgain)
            << "state " << c.state.toInt() << " password " << c.passwordOK << " minimize " << c.allowMinimize
            << " reduce " << c.allowReduce;
    }
}
