/*
 * Translates the reader and employee selection settings into what two Setup windows show, and
 * back. The badge cut is held in two signed numbers whose signs say which end of the text is
 * meant, and the load and store for it must stay exact mirrors of each other. The reader type
 * decides which parts of the parameters window apply, and choosing USB resets the cut. The stores
 * change the settings in memory only; writing the file is left to the caller.
 */
#include "admin/ReaderSettings.h"

#include "admin/SettingsFieldText.h"
#include "core/Program.h"
#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"
#include "reports/ReportViewer.h"
#include "settings/SettingsFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

qint16 Flag(bool ticked)
{
    return ticked ? -1 : 0;
}

// A character count: the leading number, without its sign, rounded; a count
// beyond the setting's range means more characters than any badge has.
qint16 CharacterCount(const QString& text)
{
    // "-4" and "4" both give 4, since the direction comes from the window's options and not from a
    // typed sign.
    const double count = RoundHalfEven(std::fabs(ReadLeadingNumber(text)));
    // The cap of 32767 also lets the callers negate the count without leaving the qint16 range.
    return qint16(std::min(count, double(std::numeric_limits<qint16>::max())));
}

} // namespace

SelectionConfiguration LoadSelectionConfiguration(Settings& s)
{
    // The settings themselves are corrected here, so an invalid type is gone even when the window
    // is cancelled.
    if (s.BarCodeFlag < 1 || s.BarCodeFlag > UsbReaderType)
        s.BarCodeFlag = 0;
    SelectionConfiguration v;
    v.readerType = s.BarCodeFlag;
    v.identify = s.EmployeeSelectionType >= 0 && s.EmployeeSelectionType <= 4 ? s.EmployeeSelectionType : -1;
    v.NoNumbers = s.HideCardNumbers != 0;
    v.NoMonitor = s.NoMonitorFlag != 0;
    v.NoKeyboard = s.NoKeyboardFlag != 0;
    v.SimulateMode = s.Simulation != 0;
    v.EmployeeSelfChange = s.AllowVacationChange != 0;
    v.ShowNonRequiredStrap = s.ShowNonRequiredStrapResults != 0;
    v.ShowLastPerson = s.ShowLastPerson != 0;
    v.TestPassword = s.AskPasswordEachTest != 0;
    v.BlinkIfOkToTest = s.BlinkLedIfOkToTest != 0;
    return v;
}

void StoreSelectionConfiguration(Settings& s, const SelectionConfiguration& v)
{
    s.NoMonitorFlag = Flag(v.NoMonitor);
    s.NoKeyboardFlag = Flag(v.NoKeyboard);
    s.Simulation = Flag(v.SimulateMode);
    s.BarCodeFlag = v.readerType >= 0 && v.readerType <= UsbReaderType ? qint16(v.readerType) : 0;
    // The cut is cleared because the parameters window, the place to change it, is not offered for
    // USB; an old cut would otherwise go on shortening the badge text.
    if (s.BarCodeFlag == UsbReaderType) {
        s.BarcodeUseLastChars = 0;
        s.BarcodeSkipChars = 0;
    }
    s.ShowNonRequiredStrapResults = Flag(v.ShowNonRequiredStrap);
    s.ShowLastPerson = Flag(v.ShowLastPerson);
    s.AllowVacationChange = Flag(v.EmployeeSelfChange);
    s.HideCardNumbers = Flag(v.NoNumbers);
    s.AskPasswordEachTest = Flag(v.TestPassword);
    s.BlinkLedIfOkToTest = Flag(v.BlinkIfOkToTest);
    // No selection (-1) is stored as 4, as is 4 itself, so the setting ends up within 0 to 4
    // before ApplySelectionType receives it.
    s.EmployeeSelectionType = v.identify >= 0 && v.identify <= 3 ? qint16(v.identify) : 4;
    ApplySelectionType(s, s.EmployeeSelectionType);
}

bool OffersReaderParameters(int readerType)
{
    return readerType != UsbReaderType;
}

// Type 4 shows the character cut and the port, type 5 the bit field and the port, type 6 the cut
// alone; -1 shows nothing.
ReaderFrames ReaderFramesFor(int readerType)
{
    ReaderFrames frames;
    frames.barCode = readerType == 0 || readerType == 1 || readerType == 4 || readerType == UsbReaderType;
    frames.hid = readerType == 2 || readerType == 3 || readerType == 5;
    frames.port = readerType >= 2 && readerType <= 5;
    return frames;
}

ReaderConfiguration LoadReaderConfiguration(const Settings& s)
{
    const qint16 u = s.BarcodeUseLastChars;
    const qint16 k = s.BarcodeSkipChars;
    ReaderConfiguration v;
    // The skip count is tested first, because a middle cut also has a positive use count and would
    // pass for Last. Use 4 with skip -2 reads as Middle, 4 characters, skipping the last 2.
    if (k != 0)
        v.use = UseChars::Middle;
    else if (u > 0)
        v.use = UseChars::Last;
    else if (u < 0)
        v.use = UseChars::First;
    else
        v.use = UseChars::All;
    v.skip = k > 0 ? SkipChars::First : k < 0 ? SkipChars::Last : SkipChars::None;
    // Widened to int first, since the positive of -32768 does not fit a qint16.
    v.useCount = QString::number(std::abs(int(u)));
    v.skipCount = QString::number(std::abs(int(k)));
    v.proxComPort = QString::number(s.ProximityComport);
    v.proxSkipBits = QString::number(std::abs(int(s.SkipProxBits)));
    v.proxUseBits = QString::number(std::abs(int(s.UseProxMiddleBits)));
    return v;
}

void StoreReaderConfiguration(Program& program, const ReaderConfiguration& v)
{
    Settings& s = program.settings;
    UserInterface& ui = program.platform.ui;
    const qint16 n = CharacterCount(v.useCount);
    const qint16 k = CharacterCount(v.skipCount);
    switch (v.use) {
    case UseChars::First:
        s.BarcodeUseLastChars = qint16(-n);
        s.BarcodeSkipChars = 0;
        break;
    case UseChars::All:
        s.BarcodeUseLastChars = 0;
        s.BarcodeSkipChars = 0;
        break;
    case UseChars::Last:
        s.BarcodeUseLastChars = n;
        s.BarcodeSkipChars = 0;
        break;
    case UseChars::Middle:
        // With a skip count of 0 this is the same pair as Last, so the window shows Last when it
        // is next loaded.
        s.BarcodeUseLastChars = n;
        s.BarcodeSkipChars = k;
        break;
    }
    // Has to follow the switch, which sets the count being negated; outside Middle that count is 0
    // and nothing changes.
    if (v.skip == SkipChars::Last)
        s.BarcodeSkipChars = qint16(-s.BarcodeSkipChars);

    if (const std::optional<qint16> port = ReadShortBox(ui, v.proxComPort, QStringLiteral("reader Comm Port")))
        s.ProximityComport = *port;
    if (const std::optional<qint16> skip = ReadShortBox(ui, v.proxSkipBits, QStringLiteral("number of bits to skip")))
        s.SkipProxBits = *skip;
    if (const std::optional<qint16> use = ReadShortBox(ui, v.proxUseBits, QStringLiteral("number of bits to use")))
        s.UseProxMiddleBits = *use;
    // Compares the setting and not the box, so the warning also comes when a refused entry left an
    // old port that clashes.
    if (s.ProximityComport == s.ComboComport)
        ui.messageBox(QStringLiteral("The proximity reader com port must be different than the combo meter com port."),
                      MessageButtons::Ok, MessageIcon::Warning);
}

void ShowReaderHelp(Program& program, ReportWindows& windows)
{
    ShowHelpFile(program, windows, program.settings.ReaderHelpPath, QStringLiteral("Reader Help"));
}
