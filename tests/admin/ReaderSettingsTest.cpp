/*
 * Checks how the card reader and identification settings are translated to window choices and
 * back, and how the reader help reaches the viewer. The part of a badge to use is held in two
 * signed numbers, whose signs select an end of the text and whose sizes are character counts. Most
 * tests set values in the program's settings, load a configuration, change it, store it and
 * compare. Some calls act beyond plain copying: loading can correct an unknown reader type, and
 * storing can clear the badge cut. Notices are checked through the scripted user interface.
 */
#include "admin/ReaderSettings.h"

#include "reports/ReportWindows.h"
#include "settings/SettingsFile.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ReaderSettingsTest : public testing::Test {
protected:
    TestProgram t;
    // Tests write through this reference to prepare a case, and the load functions read the same
    // object, so no file is involved.
    Settings& s = t.program.settings;

    ReaderSettingsTest() { SetStartupValues(t.program); }
};

TEST_F(ReaderSettingsTest, TheBadgeCutShowsAsTheChoiceItEncodes)
{
    struct Case {
        qint16 u, k;
        UseChars use;
        SkipChars skip;
        const char* useCount;
        const char* skipCount;
    };
    // With no skip, a positive use number means the last characters and a negative one the first,
    // so -4 opens as first 4. Any skip number means the middle: -2 skips the last two, 3 skips the
    // first three. Both zero means the whole badge, while zero with a skip of 3 still opens as
    // middle.
    for (const Case c : std::initializer_list<Case>{Case{0, 0, UseChars::All, SkipChars::None, "0", "0"},
                                                    Case{6, 0, UseChars::Last, SkipChars::None, "6", "0"},
                                                    Case{-4, 0, UseChars::First, SkipChars::None, "4", "0"},
                                                    Case{5, -2, UseChars::Middle, SkipChars::Last, "5", "2"},
                                                    Case{5, 3, UseChars::Middle, SkipChars::First, "5", "3"},
                                                    Case{0, 3, UseChars::Middle, SkipChars::First, "0", "3"}}) {
        s.BarcodeUseLastChars = c.u;
        s.BarcodeSkipChars = c.k;
        const ReaderConfiguration v = LoadReaderConfiguration(s);
        EXPECT_EQ(v.use, c.use) << c.u << " " << c.k;
        EXPECT_EQ(v.skip, c.skip) << c.u << " " << c.k;
        EXPECT_EQ(v.useCount, QString::fromLatin1(c.useCount));
        EXPECT_EQ(v.skipCount, QString::fromLatin1(c.skipCount));
    }
}

TEST_F(ReaderSettingsTest, TheChoiceIsStoredAsTheBadgeCutPair)
{
    struct Case {
        UseChars use;
        const char* useCount;
        SkipChars skip;
        const char* skipCount;
        qint16 u, k;
    };
    // A count is read from the leading number, so "4.5 chars" gives 4 and "many" gives 0, and it
    // is capped at 32767. The choice then sets the sign: First with 4 becomes -4, and Middle with
    // the last 2 skipped becomes 5 and -2. For All both counts are ignored.
    for (const Case c : {
             Case{UseChars::First, "4", SkipChars::Last, "3", -4, 0}, // skips count only in the middle
             Case{UseChars::All, "9", SkipChars::First, "2", 0, 0},
             Case{UseChars::Last, "-6", SkipChars::None, "0", 6, 0}, // the sign of a count is dropped
             Case{UseChars::Middle, "5", SkipChars::Last, "2", 5, -2},
             Case{UseChars::Middle, "5", SkipChars::First, "0", 5, 0}, // opens next time as "last" 5
             Case{UseChars::Middle, "5", SkipChars::None, "2", 5, 2},  // no skip option: the first ones
             Case{UseChars::Last, "4.5 chars", SkipChars::None, "", 4, 0},
             Case{UseChars::Last, "many", SkipChars::None, "", 0, 0},
             Case{UseChars::Last, "99999", SkipChars::None, "", 32767, 0},
         }) {
        ReaderConfiguration v = LoadReaderConfiguration(s);
        v.use = c.use;
        v.useCount = QString::fromLatin1(c.useCount);
        v.skip = c.skip;
        v.skipCount = QString::fromLatin1(c.skipCount);
        StoreReaderConfiguration(t.program, v);
        EXPECT_EQ(s.BarcodeUseLastChars, c.u) << c.useCount;
        EXPECT_EQ(s.BarcodeSkipChars, c.k) << c.useCount;
    }
    // Odd counts are adjusted silently, unlike the port and bit fields, which refuse them with a
    // notice.
    EXPECT_TRUE(t.ui.nothingShown());
}

TEST_F(ReaderSettingsTest, PortAndBitsTakeWholeNumbersAndRefuseOthersWithANotice)
{
    // The tester is put on port 1 so that reader port 3 does not raise the warning about equal
    // ports.
    s.ComboComport = 1;
    ReaderConfiguration v = LoadReaderConfiguration(s);
    v.proxComPort = QStringLiteral("3");
    // A fraction is accepted and rounded, so 1.5 is stored as 2.
    v.proxSkipBits = QStringLiteral("1.5");
    v.proxUseBits = QStringLiteral("26");
    StoreReaderConfiguration(t.program, v);
    EXPECT_EQ(s.ProximityComport, 3);
    EXPECT_EQ(s.SkipProxBits, 2);
    EXPECT_EQ(s.UseProxMiddleBits, 26);
    EXPECT_TRUE(t.ui.nothingShown());

    // One text is not a number and the other is above 32767. Both settings must keep the values
    // from the first store, and the bits to skip, still "1.5", must add no notice.
    v.proxComPort = QStringLiteral("COM2");
    v.proxUseBits = QStringLiteral("40000");
    StoreReaderConfiguration(t.program, v);
    EXPECT_EQ(s.ProximityComport, 3);
    EXPECT_EQ(s.UseProxMiddleBits, 26);
    EXPECT_EQ(t.ui.takeShownTexts(),
              (QStringList{"The reader Comm Port must be a whole number from -32768 to 32767.",
                           "The number of bits to use must be a whole number from -32768 to 32767."}));
}

TEST_F(ReaderSettingsTest, AReaderPortEqualToTheTesterPortIsStoredWithAWarning)
{
    s.ComboComport = 2;
    ReaderConfiguration v = LoadReaderConfiguration(s);
    v.proxComPort = QStringLiteral("2");
    StoreReaderConfiguration(t.program, v);
    // The warning does not block the change: the port is stored even though the tester already
    // uses it.
    EXPECT_EQ(s.ProximityComport, 2);
    EXPECT_EQ(t.ui.takeShownTexts(),
              QStringList{"The proximity reader com port must be different than the combo meter com port."});
}

TEST_F(ReaderSettingsTest, EachReaderTypeShowsItsOwnParameters)
{
    struct Case {
        int type;
        bool barCode, hid, port;
    };
    // Each type shows either the bar code or the HID frame, never both, and types 2 to 5 also show
    // the port. Type 6 has the bar code frame set but offers no parameters at all.
    for (const Case c :
         std::initializer_list<Case>{Case{0, true, false, false}, Case{1, true, false, false},
                                     Case{2, false, true, true}, Case{3, false, true, true}, Case{4, true, false, true},
                                     Case{5, false, true, true}, Case{6, true, false, false}}) {
        const ReaderFrames frames = ReaderFramesFor(c.type);
        EXPECT_EQ(frames.barCode, c.barCode) << c.type;
        EXPECT_EQ(frames.hid, c.hid) << c.type;
        EXPECT_EQ(frames.port, c.port) << c.type;
        EXPECT_EQ(OffersReaderParameters(c.type), c.type != 6);
    }
}

TEST_F(ReaderSettingsTest, AnUnknownReaderTypeOpensAsKeyboardAndIsZeroAtOnce)
{
    s.BarCodeFlag = 9;
    EXPECT_EQ(LoadSelectionConfiguration(s).readerType, 0);
    // The load itself writes the 0 back, so the setting is corrected even if the window is closed
    // without storing. A known type such as 5 is left alone.
    EXPECT_EQ(s.BarCodeFlag, 0);
    s.BarCodeFlag = 5;
    EXPECT_EQ(LoadSelectionConfiguration(s).readerType, 5);
}

TEST_F(ReaderSettingsTest, AUsbReaderUsesTheWholeBadgeText)
{
    s.BarcodeUseLastChars = 6;
    s.BarcodeSkipChars = -2;
    SelectionConfiguration v = LoadSelectionConfiguration(s);
    // Type 4 keeps the badge cut, which shows that the clearing below belongs to the USB type and
    // not to every store.
    v.readerType = 4;
    StoreSelectionConfiguration(s, v);
    EXPECT_EQ(s.BarcodeUseLastChars, 6);
    v.readerType = UsbReaderType;
    StoreSelectionConfiguration(s, v);
    EXPECT_EQ(s.BarCodeFlag, 6);
    // Both numbers must be cleared, because a remaining skip would still mean a cut from the
    // middle. Type 6 offers no parameters through which the user could undo it.
    EXPECT_EQ(s.BarcodeUseLastChars, 0);
    EXPECT_EQ(s.BarcodeSkipChars, 0);
}

TEST_F(ReaderSettingsTest, TheIdentificationMethodSetsItsFourFlagsAndNoneSelectedIsFour)
{
    struct Case {
        int identify;
        qint16 type, dontShowNames, useBadge, acceptId, acceptName;
    };
    // Method 0 turns all four flags off. Methods 1 to 4 hide the names and use the badge, and
    // differ in what may be typed: 1 a name, 2 nothing, 3 an ID, 4 both. No selection, -1, is
    // stored as method 4.
    for (const Case c : std::initializer_list<Case>{Case{0, 0, 0, 0, 0, 0}, Case{1, 1, -1, -1, 0, -1},
                                                    Case{2, 2, -1, -1, 0, 0}, Case{3, 3, -1, -1, -1, 0},
                                                    Case{4, 4, -1, -1, -1, -1}, Case{-1, 4, -1, -1, -1, -1}}) {
        SelectionConfiguration v = LoadSelectionConfiguration(s);
        v.identify = c.identify;
        StoreSelectionConfiguration(s, v);
        EXPECT_EQ(s.EmployeeSelectionType, c.type) << c.identify;
        EXPECT_EQ(s.DontShowNamesFlag, c.dontShowNames) << c.identify;
        EXPECT_EQ(s.UseBadgeToIdentifyFlag, c.useBadge) << c.identify;
        EXPECT_EQ(s.AcceptIdEntry, c.acceptId) << c.identify;
        EXPECT_EQ(s.AcceptNameEntry, c.acceptName) << c.identify;
    }
}

TEST_F(ReaderSettingsTest, TheOptionsAreStoredFromTheirBoxes)
{
    SelectionConfiguration v = LoadSelectionConfiguration(s);
    v.readerType = 1;
    v.NoNumbers = v.NoMonitor = v.NoKeyboard = v.SimulateMode = v.EmployeeSelfChange = true;
    v.ShowNonRequiredStrap = v.ShowLastPerson = v.TestPassword = v.BlinkIfOkToTest = true;
    StoreSelectionConfiguration(s, v);
    // A ticked box is stored as -1 rather than 1, so code that compares these flags with 1 would
    // miss it.
    for (const qint16 flag :
         {s.HideCardNumbers, s.NoMonitorFlag, s.NoKeyboardFlag, s.Simulation, s.AllowVacationChange,
          s.ShowNonRequiredStrapResults, s.ShowLastPerson, s.AskPasswordEachTest, s.BlinkLedIfOkToTest})
        EXPECT_EQ(flag, -1);
    // Loading must turn each -1 back into a ticked box, which completes the round trip.
    const SelectionConfiguration loaded = LoadSelectionConfiguration(s);
    EXPECT_TRUE(loaded.NoNumbers && loaded.NoMonitor && loaded.NoKeyboard && loaded.SimulateMode
                && loaded.EmployeeSelfChange && loaded.ShowNonRequiredStrap && loaded.ShowLastPerson
                && loaded.TestPassword && loaded.BlinkIfOkToTest);
}

// Takes the place of the report windows and keeps what it is asked to show. It holds a reference
// to the settings, which therefore must outlive it.
class RecordingViewer final : public ReportWindows {
public:
    explicit RecordingViewer(const Settings& settings) : settings_(settings) {}
    void showViewer(const ViewerContent& content) override
    {
        shown.push_back(content);
        // The macro name is set only while the viewer is being shown and is empty once the help
        // call returns, so it has to be captured here.
        macros.push_back(settings_.PrintMacroName);
    }
    // Showing the help must not open the name picker, so a call here fails the test.
    void GetIndividualName(const PickerPreparation&) override { ADD_FAILURE() << "no picker here"; }
    std::optional<PrintChoice> askPrintCopies(PrintOrientation) override { return std::nullopt; }

    std::vector<ViewerContent> shown;
    QStringList macros;

private:
    const Settings& settings_;
};

TEST_F(ReaderSettingsTest, TheReaderHelpShowsHelpReaderTxtInTheViewerOneSizeUp)
{
    RecordingViewer viewer(s);
    ShowReaderHelp(t.program, viewer);
    // Without a help file the viewer must stay closed, and the error names the full path that was
    // tried.
    EXPECT_TRUE(viewer.shown.empty());
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{QStringLiteral(" Error opening ") + t.path("HelpReader.TXT")});

    // The name is in small letters while the error above spelled it HelpReader.TXT, so the file
    // must be found regardless of capitals.
    t.writeFile(QStringLiteral("helpreader.txt"), "Set the reader to 9600 baud.\r\n");
    t.writeFile(QStringLiteral("Help.bat"), "echo\n");
    // The viewer gets one size more than this setting, 8 + 1 = 9.
    s.PrinterFontSize = 8;
    ShowReaderHelp(t.program, viewer);
    ASSERT_EQ(viewer.shown.size(), 1u);
    EXPECT_EQ(viewer.shown[0].caption, QStringLiteral("Reader Help"));
    EXPECT_EQ(viewer.shown[0].text, QStringLiteral("Set the reader to 9600 baud.\r\n"));
    EXPECT_EQ(viewer.shown[0].fontSize, 9);
    EXPECT_TRUE(viewer.shown[0].printViaMacro);
    EXPECT_EQ(viewer.macros, QStringList{"Help.bat"});
    // The macro name seen by the viewer must not remain in the settings, where later printing
    // could pick it up.
    EXPECT_TRUE(s.PrintMacroName.isEmpty());
    EXPECT_EQ(t.printer.fontSize(), 10);
}

} // namespace
