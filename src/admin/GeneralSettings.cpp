/*
 * Converts the stored settings into the texts and check states of a configuration form, and writes
 * an edited form back. LoadGeneralConfiguration only reads the settings and fills the form values.
 * StoreGeneralConfiguration takes those values, filters or limits most of the texts, and assigns
 * them to program.settings one at a time, showing messages as it goes. Settings that drive
 * hardware or the screen saver are assigned before the calls that act on them, so the order of the
 * statements matters. LanguagePosition and the LanguageIdentifiers table tie the two directions
 * together for the language list.
 */
#include "admin/GeneralSettings.h"

#include "admin/SettingsFieldText.h"
#include "core/Program.h"
#include "platform/SystemInfo.h"
#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"
#include "teststation/LocalTester.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int stationIdLength = 5;

QString WholeText(qint32 value)
{
    return QString::number(value);
}

// A numeric text that fits a 16-bit setting, rounded; a numeric text that does not
// fit is refused with a notice and counts as no number.
std::optional<qint16> WholeShort(UserInterface& ui, const QString& text, const QString& label)
{
    // This first reading only filters: text that is no number leaves here without reaching
    // ReadShortBox, which reads the text again for the 16-bit value.
    const std::optional<double> value = ReadNumericText(text);
    if (!value)
        return std::nullopt;
    return ReadShortBox(ui, text, label);
}

// A numeric text kept between 0 and 30; no number gives 0.
double SecondsInRange(const QString& text)
{
    const std::optional<double> value = ReadNumericText(text);
    // A text of 45 gives 30 and one of -2 gives 0, so callers can narrow the result without a
    // range check of their own.
    return value ? std::clamp(*value, 0.0, 30.0) : 0.0;
}

} // namespace

int LanguagePosition(qint16 languageSetting)
{
    // 1034 gives position 2. An identifier outside the table shows as position 0, and storing the
    // form unchanged then replaces it with 0.
    const auto found = std::find(LanguageIdentifiers.begin(), LanguageIdentifiers.end(), languageSetting);
    return found == LanguageIdentifiers.end() ? 0 : int(found - LanguageIdentifiers.begin());
}

GeneralConfiguration LoadGeneralConfiguration(const Settings& s)
{
    GeneralConfiguration v;
    v.CompanyName = s.CompanyName;
    v.ComPort = WholeText(s.ComboComport);
    v.PrinterFontSize = PlainNumberText(s.PrinterFontSize);
    v.PrinterFontName = s.PrinterFontName;
    v.IgnoreWorkGroup = s.IgnoreWorkGroup;
    v.TagType = WholeText(s.TagType);
    v.PasswordExpirationTime = WholeText(s.PasswordMinutes);
    v.RetestTime = WholeText(s.SecondsToRetest);
    v.TestTime = WholeText(s.TestTimeoutSecs);
    v.GoodReadingStayOnTime = PlainNumberText(s.GoodReadingSeconds);
    // Any nonzero flag counts as ticked, while storing writes -1, so a stored 1 becomes -1 after a
    // load and a store.
    v.RecordExitTimes = s.LogExitTime != 0;
    v.AltViewer = s.AltViewerPath;
    v.WelcomeMessage = s.WelcomeMessage;
    v.ScanBadgeMessage = s.ScanBadgeMessage;
    v.AllowOfflineTesting = s.AllowOfflineTesting != 0;
    v.ShowFailuresOnly = s.ShowFailuresOnly != 0;
    v.DisableScreenSaver = s.DisableScreenSaver != 0;
    v.LanguageSelected = LanguagePosition(s.LanguageSetting);
    // Both positions start equal, so a list left alone does not bring up the language message when
    // the form is stored.
    v.LanguageTop = v.LanguageSelected;
    v.AllowMinimizing = s.AllowMinimize != 0;
    v.AllowReducing = s.AllowReduce != 0;
    v.StationId = s.TestStationId;
    return v;
}

// Nothing is rolled back or reported to the caller: a refused field is skipped or zeroed while the
// remaining ones are still stored.
void StoreGeneralConfiguration(Program& program, const GeneralConfiguration& v, LocalTester& tester,
                               bool screenSaverWasActive)
{
    Settings& s = program.settings;
    UserInterface& ui = program.platform.ui;
    const auto flag = [](bool ticked) { return qint16(ticked ? -1 : 0); };

    s.CompanyName = ReplaceCommas(ui, v.CompanyName, QStringLiteral("company name"));
    // A port that is refused or no number keeps the previous setting, unlike the tag type and
    // password time below, which fall back to 0.
    if (const std::optional<qint16> port = WholeShort(ui, v.ComPort, QStringLiteral("Comm Port")))
        s.ComboComport = *port;
    if (const std::optional<double> size = ReadNumericText(v.PrinterFontSize)) {
        // The limit is tested on the double, because converting a value beyond the float range is
        // undefined. The absolute value covers large negative sizes too.
        if (std::fabs(*size) <= double(std::numeric_limits<float>::max()))
            s.PrinterFontSize = float(*size);
        else
            ui.messageBox(QStringLiteral("The Printer Font Size is too large."), MessageButtons::Ok,
                          MessageIcon::Warning);
    }
    if (!v.PrinterFontName.isEmpty())
        s.PrinterFontName = v.PrinterFontName;
    // Runs on whichever name now stands, so a stored name kept because the caption was empty also
    // has its commas replaced.
    s.PrinterFontName = ReplaceCommas(ui, s.PrinterFontName, QStringLiteral("printer font name"));
    s.IgnoreWorkGroup = ReplaceCommas(ui, v.IgnoreWorkGroup, QStringLiteral("ignore workgroup name"));
    s.TagType = WholeShort(ui, v.TagType, QStringLiteral("tag type")).value_or(0);
    s.PasswordMinutes = WholeShort(ui, v.PasswordExpirationTime, QStringLiteral("password expire time")).value_or(0);
    // The clamp comes before the cast, so the rounded seconds always fit a qint16.
    s.SecondsToRetest = qint16(RoundHalfEven(SecondsInRange(v.RetestTime)));
    s.TestTimeoutSecs = qint16(RoundHalfEven(SecondsInRange(v.TestTime)));
    // Not rounded, unlike the two times above: 2.5 seconds stays 2.5.
    s.GoodReadingSeconds = float(SecondsInRange(v.GoodReadingStayOnTime));
    s.LogExitTime = flag(v.RecordExitTimes);
    s.AltViewerPath = ReplaceCommas(ui, v.AltViewer, QStringLiteral("alt viewer path"));
    s.WelcomeMessage = v.WelcomeMessage;
    s.ScanBadgeMessage = v.ScanBadgeMessage;
    s.WelcomeMessage = ReplaceCommas(ui, s.WelcomeMessage, QStringLiteral("welcome message"));
    s.ScanBadgeMessage = ReplaceCommas(ui, s.ScanBadgeMessage, QStringLiteral("scan badge message"));
    s.AllowOfflineTesting = flag(v.AllowOfflineTesting);
    s.ShowFailuresOnly = flag(v.ShowFailuresOnly);
    // The old value must be read before the next line overwrites it. It separates a box just
    // cleared, which puts screenSaverWasActive back, from one that was already clear, which leaves
    // the screen saver alone.
    const bool screenSaverSettingWasOn = s.DisableScreenSaver != 0;
    s.DisableScreenSaver = flag(v.DisableScreenSaver);
    s.AllowMinimize = flag(v.AllowMinimizing);
    s.AllowReduce = flag(v.AllowReducing);
    QString stationId = ReplaceCommas(ui, v.StationId, QStringLiteral("station ID"));

    // Must follow the assignment of AllowOfflineTesting, since the tester acts on the new choice.
    tester.FollowOfflineTesting();

    // Ticking always switches the screen saver off, even when the setting was on already.
    if (v.DisableScreenSaver)
        program.platform.system.setScreenSaverActive(false);
    else if (screenSaverSettingWasOn)
        program.platform.system.setScreenSaverActive(screenSaverWasActive);

    // The message is only a hint; the selected position is stored either way.
    if (v.LanguageSelected != v.LanguageTop)
        ui.messageBox(QStringLiteral("If you want to change the Language, make sure you click on the language to "
                                     "highlight it."),
                      MessageButtons::Ok);
    // Position 3 stores 1046. The lower bound catches -1, no selection, which would otherwise turn
    // into a huge index; it stores 0.
    s.LanguageSetting = v.LanguageSelected >= 0 && v.LanguageSelected < int(LanguageIdentifiers.size())
                            ? LanguageIdentifiers[size_t(v.LanguageSelected)]
                            : 0;

    // Measured after the comma replacement, so the limit applies to the text that is really
    // stored: "ABC1234" becomes "ABC12", and exactly five characters pass without a message.
    if (stationId.size() > stationIdLength) {
        ui.messageBox(QStringLiteral("The Station ID will be truncated to 5 characters."), MessageButtons::Ok);
        stationId.truncate(stationIdLength);
    }
    s.TestStationId = stationId;
}

void ShowPrinterFontRequest(Program& program)
{
    program.platform.ui.messageBox(QStringLiteral("Please enter the printer Font Name (Courier or fixed width font) for "
                                                  "the report. Setup printer for landscape mode."),
                                   MessageButtons::Ok);
}

void ShowFontDialogCancelled(Program& program)
{
    program.platform.ui.messageBox(QStringLiteral(" Cancel pressed or error"), MessageButtons::Ok);
}
