#pragma once

#include <QString>

#include <array>

class LocalTester;
struct Program;
struct Settings;

// What the general configuration window's controls hold, in the order its OK stores them.
struct GeneralConfiguration {
    QString CompanyName;
    QString ComPort;
    QString PrinterFontSize;
    QString PrinterFontName; // the caption of the font name label
    QString IgnoreWorkGroup;
    QString TagType;
    QString PasswordExpirationTime;
    QString RetestTime;
    QString TestTime;
    QString GoodReadingStayOnTime;
    bool RecordExitTimes = false;
    QString AltViewer;
    QString WelcomeMessage;
    QString ScanBadgeMessage;
    bool AllowOfflineTesting = false;
    bool ShowFailuresOnly = false;
    bool DisableScreenSaver = false;
    // The selected and the top visible position of the language list; -1: none selected.
    int LanguageSelected = -1;
    int LanguageTop = 0;
    bool AllowMinimizing = false;
    bool AllowReducing = false;
    QString StationId;
};

// The language list: its positions and the language identifier of each.
inline constexpr std::array<qint16, 9> LanguageIdentifiers{0, 1033, 1034, 1046, 1040, 1028, 1045, 1038, 1036};

// The list position of an identifier; 0 (automatic) for one not in the list.
int LanguagePosition(qint16 languageSetting);

GeneralConfiguration LoadGeneralConfiguration(const Settings& settings);

// The window's OK: every field stored with its checks and clamps, the messages in
// their order; then the tester's DTR follows offline testing when its port is
// open, and the screen saver follows the check box.
void StoreGeneralConfiguration(Program& program, const GeneralConfiguration& values, LocalTester& tester,
                               bool screenSaverWasActive);

// The font dialog's steps around the dialog itself: the request shown before it
// opens, and the notice after a cancel.
void ShowPrinterFontRequest(Program& program);
void ShowFontDialogCancelled(Program& program);
