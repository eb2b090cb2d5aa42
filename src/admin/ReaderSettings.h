#pragma once

#include <QString>

#include <array>

class ReportWindows;
struct Program;
struct Settings;

// The identification and reader settings: the reader type, the identification
// method and the test display options, and the badge cut and proximity bit field.

// What the employee selection window's controls hold.
struct SelectionConfiguration {
    // The reader option selected (its BarCodeFlag, 0 to 6); -1: none.
    int readerType = -1;
    // Identify(0) to Identify(4); -1: none.
    int identify = -1;
    bool NoNumbers = false;
    bool NoMonitor = false;
    bool NoKeyboard = false;
    bool SimulateMode = false;
    bool EmployeeSelfChange = false;
    bool ShowNonRequiredStrap = false;
    bool ShowLastPerson = false;
    bool TestPassword = false;
    bool BlinkIfOkToTest = false;
};

inline constexpr int UsbReaderType = 6;

// The window's load; a reader type outside 1 to 6 becomes 0 (keyboard) in the settings.
SelectionConfiguration LoadSelectionConfiguration(Settings& settings);
// OK: the options, the reader type and the identification method stored; a USB
// reader's text is used whole.
void StoreSelectionConfiguration(Settings& settings, const SelectionConfiguration& values);
// "Edit reader params" is offered for every reader type but USB.
bool OffersReaderParameters(int readerType);

// How many characters of a badge text are used, and which are skipped.
enum class UseChars { All, First, Middle, Last };
enum class SkipChars { None, First, Last };

// What the reader parameters window's controls hold.
struct ReaderConfiguration {
    UseChars use = UseChars::All;
    QString useCount;
    SkipChars skip = SkipChars::None;
    QString skipCount;
    QString proxComPort;
    QString proxSkipBits;
    QString proxUseBits;
};

// Which parts of the reader parameters window a reader type shows.
struct ReaderFrames {
    bool barCode = false; // keyboard wedge, bar code, general RS232 and USB: the character cut
    bool hid = false;     // proximity readers: the bit field
    bool port = false;    // the serial readers' port
};
ReaderFrames ReaderFramesFor(int readerType);

// The badge cut (BarcodeUseLastChars, BarcodeSkipChars) as the window shows it, and back.
ReaderConfiguration LoadReaderConfiguration(const Settings& settings);
// OK: the cut, the port and the bit field stored; a reader port equal to the
// tester's gives a warning, and stays.
void StoreReaderConfiguration(Program& program, const ReaderConfiguration& values);

// "Help": HelpReader.TXT of the program directory in the viewer; " Error opening "
// and the path, with nothing shown, when it cannot be read.
void ShowReaderHelp(Program& program, ReportWindows& windows);
