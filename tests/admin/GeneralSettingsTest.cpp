/*
 * Checks how text and boxes from the general settings window turn into stored settings, and what
 * the user is told on the way. Each test goes through store(), which loads the window's values
 * from the current settings, lets the test overwrite some of them and stores the lot. The test
 * then looks at the settings, the notices shown, the serial port or the screen saver. What one
 * store leaves in the settings is what the next store in the same test loads. Where the file
 * reader changes values too, the test writes the settings file and reads it back before comparing
 * again.
 */
#include "admin/GeneralSettings.h"

#include "settings/SettingsFile.h"
#include "support/TestProgram.h"
#include "teststation/LocalTester.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class GeneralSettingsTest : public testing::Test {
protected:
    // Members are built in this order: s, port and tester all refer to parts of t, so t has to
    // stay first, and port has to come before tester.
    TestProgram t;
    Settings& s = t.program.settings;
    FakeSerialPort port{t.clock};
    LocalTester tester{t.program, port};

    GeneralSettingsTest()
    {
        // The settings file is written without changes and read at once, so each test starts from
        // values that have passed through the reader, its defaults included.
        t.writeSettings([](Settings&) {});
        ReadSettingsFile(t.program);
    }

    // OK on the window as loaded, after the test's typing.
    void store(const std::function<void(GeneralConfiguration&)>& type, bool screenSaverWasActive = true)
    {
        // Fields the test doesn't type into keep what was loaded, so a store exercises them as an
        // untouched window would.
        GeneralConfiguration values = LoadGeneralConfiguration(s);
        type(values);
        StoreGeneralConfiguration(t.program, values, tester, screenSaverWasActive);
    }
};

TEST_F(GeneralSettingsTest, TimesAreKeptBetweenZeroAndThirtyAndTheReaderMakesZeroItsDefault)
{
    // The same text goes into both time fields. stored is the value straight after OK,
    // afterReading the value once the file has been written and read again.
    struct Case {
        const char* typed;
        qint16 stored;
        qint16 afterReading;
    };
    // Values are clamped to 0 to 30 and rounded to whole seconds, a half going to the even
    // neighbour: 2.5 gives 2 but 3.5 gives 4. Text that is no number counts as 0, while
    // surrounding blanks and an exponent are accepted, so "1e1" gives 10.
    for (const Case c : std::initializer_list<Case>{Case{"45", 30, 30},
                                                    {"-3", 0, 30},
                                                    {"ten", 0, 30},
                                                    {"12", 12, 12},
                                                    {" 7 ", 7, 7},
                                                    {"2.5", 2, 2},
                                                    {"3.5", 4, 4},
                                                    {"1e1", 10, 10},
                                                    {"99999999", 30, 30}}) {
        store([&](GeneralConfiguration& v) {
            v.RetestTime = QString::fromLatin1(c.typed);
            v.TestTime = QString::fromLatin1(c.typed);
        });
        EXPECT_EQ(s.SecondsToRetest, c.stored) << c.typed;
        EXPECT_EQ(s.TestTimeoutSecs, c.stored) << c.typed;
        // Storing leaves a 0 as it is; only the trip through the file turns it into 30, which is
        // why both moments are checked.
        WriteSettingsFile(t.program);
        ReadSettingsFile(t.program);
        EXPECT_EQ(s.SecondsToRetest, c.afterReading) << c.typed;
        EXPECT_EQ(s.TestTimeoutSecs, c.afterReading) << c.typed;
    }
}

TEST_F(GeneralSettingsTest, GoodReadingTimeKeepsItsFractionAndComesBackAsFiveWhenZero)
{
    struct Case {
        const char* typed;
        float stored;
        float afterReading;
    };
    // The same limits of 0 and 30 apply here, but without rounding. 2.5 has an exact float value,
    // so comparing with EXPECT_EQ is sound.
    for (const Case c :
         std::initializer_list<Case>{Case{"2.5", 2.5f, 2.5f}, {"45", 30, 30}, {"-1", 0, 5}, {"soon", 0, 5}}) {
        store([&](GeneralConfiguration& v) { v.GoodReadingStayOnTime = QString::fromLatin1(c.typed); });
        EXPECT_EQ(s.GoodReadingSeconds, c.stored) << c.typed;
        WriteSettingsFile(t.program);
        ReadSettingsFile(t.program);
        EXPECT_EQ(s.GoodReadingSeconds, c.afterReading) << c.typed;
    }
}

TEST_F(GeneralSettingsTest, TextThatIsNoNumberLeavesThePortAndFontSizeButZeroesTagTypeAndPasswordTime)
{
    // All four start from values other than 0, so a field that was kept can be told from one that
    // was zeroed.
    s.ComboComport = 3;
    s.PrinterFontSize = 8.5f;
    s.TagType = 2;
    s.PasswordMinutes = 15;
    store([](GeneralConfiguration& v) {
        v.ComPort = QStringLiteral("COM1");
        v.PrinterFontSize = QStringLiteral("big");
        v.TagType = QStringLiteral("zebra");
        v.PasswordExpirationTime = QStringLiteral("");
    });
    EXPECT_EQ(s.ComboComport, 3);
    EXPECT_EQ(s.PrinterFontSize, 8.5f);
    EXPECT_EQ(s.TagType, 0);
    EXPECT_EQ(s.PasswordMinutes, 0);
    EXPECT_TRUE(t.ui.nothingShown());

    // Blanks around a number and a leading plus sign are accepted, and the font size keeps its
    // fraction where the port is rounded.
    store([](GeneralConfiguration& v) {
        v.ComPort = QStringLiteral(" 4.5 ");
        v.PrinterFontSize = QStringLiteral("7.25");
        v.TagType = QStringLiteral("1");
        v.PasswordExpirationTime = QStringLiteral("+20");
    });
    EXPECT_EQ(s.ComboComport, 4); // a half goes to the even neighbour
    EXPECT_EQ(s.PrinterFontSize, 7.25f);
    EXPECT_EQ(s.TagType, 1);
    EXPECT_EQ(s.PasswordMinutes, 20);
}

TEST_F(GeneralSettingsTest, ANumberBeyondSixteenBitsIsRefusedWithANoticeAndNotStored)
{
    // Both numbers lie outside the qint16 range. Cut to sixteen bits, 70000 would become 4464, a
    // plausible but wrong port, so the 3 set here has to survive.
    s.ComboComport = 3;
    store([](GeneralConfiguration& v) {
        v.ComPort = QStringLiteral("70000");
        v.PasswordExpirationTime = QStringLiteral("-40000");
    });
    EXPECT_EQ(s.ComboComport, 3);
    EXPECT_EQ(s.PasswordMinutes, 0);
    // The notices come in the order in which the fields are checked, the port before the password
    // time.
    EXPECT_EQ(t.ui.takeShownTexts(),
              (QStringList{"The Comm Port must be a whole number from -32768 to 32767.",
                           "The password expire time must be a whole number from -32768 to 32767."}));
}

TEST_F(GeneralSettingsTest, CommasInTextFieldsAreReportedFieldByFieldAndBecomeBlanks)
{
    // Each comma is replaced by one blank and nothing is trimmed: "Harrow, Inc" ends up with two
    // blanks, and "M," keeps one at its end. "A,1" is short enough that the station ID adds no
    // notice about its length.
    store([](GeneralConfiguration& v) {
        v.CompanyName = QStringLiteral("Harrow, Inc");
        v.PrinterFontName = QStringLiteral("Mono,Bold");
        v.IgnoreWorkGroup = QStringLiteral("M,");
        v.AltViewer = QStringLiteral("/usr/bin/view,x");
        v.WelcomeMessage = QStringLiteral("Hello, you");
        v.ScanBadgeMessage = QStringLiteral("Scan, please");
        v.StationId = QStringLiteral("A,1");
    });
    EXPECT_EQ(s.CompanyName, QStringLiteral("Harrow  Inc"));
    EXPECT_EQ(s.PrinterFontName, QStringLiteral("Mono Bold"));
    EXPECT_EQ(s.IgnoreWorkGroup, QStringLiteral("M "));
    EXPECT_EQ(s.AltViewerPath, QStringLiteral("/usr/bin/view x"));
    EXPECT_EQ(s.WelcomeMessage, QStringLiteral("Hello  you"));
    EXPECT_EQ(s.ScanBadgeMessage, QStringLiteral("Scan  please"));
    EXPECT_EQ(s.TestStationId, QStringLiteral("A 1"));
    EXPECT_EQ(t.ui.takeShownTexts(), (QStringList{
                                         "Sorry, commas are not allowed in the company name.",
                                         "Sorry, commas are not allowed in the printer font name.",
                                         "Sorry, commas are not allowed in the ignore workgroup name.",
                                         "Sorry, commas are not allowed in the alt viewer path.",
                                         "Sorry, commas are not allowed in the welcome message.",
                                         "Sorry, commas are not allowed in the scan badge message.",
                                         "Sorry, commas are not allowed in the station ID.",
                                     }));
}

TEST_F(GeneralSettingsTest, AnEmptyFontCaptionKeepsTheFontName)
{
    s.PrinterFontName = QStringLiteral("Courier");
    store([](GeneralConfiguration& v) { v.PrinterFontName.clear(); });
    EXPECT_EQ(s.PrinterFontName, QStringLiteral("Courier"));
}

TEST_F(GeneralSettingsTest, AStationIdOfMoreThanFiveCharactersIsCutWithANotice)
{
    // Five characters are the longest ID that passes silently; from seven, the first five are
    // kept.
    store([](GeneralConfiguration& v) { v.StationId = QStringLiteral("ABCDE"); });
    EXPECT_EQ(s.TestStationId, QStringLiteral("ABCDE"));
    EXPECT_TRUE(t.ui.nothingShown());
    store([](GeneralConfiguration& v) { v.StationId = QStringLiteral("ABCDEFG"); });
    EXPECT_EQ(s.TestStationId, QStringLiteral("ABCDE"));
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"The Station ID will be truncated to 5 characters."});
}

TEST_F(GeneralSettingsTest, TheLanguageListPositionsGiveTheirLanguageIdentifiers)
{
    // Entry i belongs to name i in LanguageNames, so the two lists must keep the same order and
    // length. The assertion stops the test before the loop if the names have moved.
    const qint16 identifiers[] = {0, 1033, 1034, 1046, 1040, 1028, 1045, 1038, 1036};
    ASSERT_EQ(s.LanguageNames, (QStringList{"Auto", "English", "Spanish", "Portuguese", "Italian", "Chinese-Taiwan",
                                            "Polish", "Hungarian", "French"}));
    for (int position = 0; position < 9; ++position) {
        // Selection and top of the list move together, so the notice about scrolling without
        // clicking stays away.
        store([&](GeneralConfiguration& v) {
            v.LanguageSelected = position;
            v.LanguageTop = position;
        });
        EXPECT_EQ(s.LanguageSetting, identifiers[position]) << position;
        EXPECT_EQ(LanguagePosition(identifiers[position]), position);
        EXPECT_EQ(LoadGeneralConfiguration(s).LanguageSelected, position);
    }
    EXPECT_TRUE(t.ui.nothingShown());
    // Mexico's Spanish is no entry of the list.
    EXPECT_EQ(LanguagePosition(2058), 0);
}

TEST_F(GeneralSettingsTest, ALanguageScrolledToButNotClickedGivesTheNoticeAndKeepsTheSelectedOne)
{
    s.LanguageSetting = 1034;
    // Only the top of the list moves, to position 6, while the selection stays on Spanish at
    // position 2. The difference between the two brings the notice.
    store([](GeneralConfiguration& v) { v.LanguageTop = 6; });
    EXPECT_EQ(s.LanguageSetting, 1034);
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{"If you want to change the Language, make sure you click on the language to highlight it."});
    // A selection of -1 means no entry is highlighted: the setting falls back to 0, the identifier
    // of "Auto", again with a notice.
    store([](GeneralConfiguration& v) { v.LanguageSelected = -1; });
    EXPECT_EQ(s.LanguageSetting, 0);
    EXPECT_EQ(t.ui.takeShownTexts().size(), 1);
}

TEST_F(GeneralSettingsTest, AnOpenTesterPortDropsDtrWhileOfflineTestingIsAllowedAndAClosedOneIsLeftAlone)
{
    ASSERT_TRUE(port.open());
    // DTR is raised first so that its drop can be seen. Turning offline testing off again raises
    // it.
    port.setDtr(true);
    store([](GeneralConfiguration& v) { v.AllowOfflineTesting = true; });
    EXPECT_EQ(s.AllowOfflineTesting, -1);
    EXPECT_FALSE(port.dtr());
    store([](GeneralConfiguration& v) { v.AllowOfflineTesting = false; });
    EXPECT_EQ(s.AllowOfflineTesting, 0);
    EXPECT_TRUE(port.dtr());

    port.close();
    // Cleared after closing, so that whatever appears in the timeline can only come from the store
    // that follows.
    port.clearTimeline();
    store([](GeneralConfiguration& v) { v.AllowOfflineTesting = true; });
    EXPECT_TRUE(port.timeline().empty());
}

TEST_F(GeneralSettingsTest, TheScreenSaverFollowsTheBoxAndGetsItsStartUpStateBack)
{
    struct Case {
        bool settingOn;
        bool ticked;
        bool wasActive;
        bool activeBefore;
        bool activeAfter;
    };
    // A ticked box turns the saver off, even if the setting was already on. Unticking a box that
    // was on restores wasActive, whether that turns the saver on (third case) or off (fourth). In
    // the last case the box was off and stays off, so the saver is left alone although wasActive
    // is true.
    for (const Case c :
         std::initializer_list<Case>{Case{false, true, true, true, false}, Case{true, true, true, true, false},
                                     Case{true, false, true, false, true}, Case{true, false, false, true, false},
                                     Case{false, false, true, false, false}}) {
        s.DisableScreenSaver = c.settingOn ? -1 : 0;
        t.system.setScreenSaverActive(c.activeBefore);
        store([&](GeneralConfiguration& v) { v.DisableScreenSaver = c.ticked; }, c.wasActive);
        EXPECT_EQ(t.system.isScreenSaverActive(), c.activeAfter)
            << c.settingOn << c.ticked << c.wasActive << c.activeBefore;
        EXPECT_EQ(s.DisableScreenSaver, c.ticked ? -1 : 0);
    }
}

TEST_F(GeneralSettingsTest, FlagsAreStoredAsMinusOneOrZero)
{
    // A set flag is stored as -1, so code that reads these settings has to test for non-zero and
    // not compare with 1.
    store([](GeneralConfiguration& v) {
        v.RecordExitTimes = true;
        v.ShowFailuresOnly = true;
        v.AllowMinimizing = true;
        v.AllowReducing = false;
    });
    EXPECT_EQ(s.LogExitTime, -1);
    EXPECT_EQ(s.ShowFailuresOnly, -1);
    EXPECT_EQ(s.AllowMinimize, -1);
    EXPECT_EQ(s.AllowReduce, 0);
}

} // namespace
