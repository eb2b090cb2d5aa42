#pragma once

#include <QtCore/qnamespace.h>
#include <QRect>
#include <QSize>
#include <QString>

struct Program;
struct Settings;

// The main window as designed, in twips, with colours as &H00BBGGRR&.
namespace NameFormDesign {
inline constexpr QRect Window{255, 825, 9060, 5910};
inline constexpr quint32 BackColor = 0x00FFFF80; // light cyan
inline constexpr QRect SelectYourNameLabel{0, 75, 9015, 375};
inline constexpr quint32 SelectYourNameLabelForeColor = 0x00000080;
inline constexpr QRect List1N{120, 360, 8895, 375};
inline constexpr QRect TimeLabel{0, 720, 8895, 615};
inline constexpr QRect WelcomeLabel{0, 1680, 8895, 615};
inline constexpr QRect TypeYourNameLabel{0, 2520, 8895, 1215};
inline constexpr quint32 TypeYourNameLabelForeColor = 0x00800000; // dark blue
inline constexpr QRect MoreNameLabel{0, 3840, 8895, 495};
inline constexpr QRect NameOrIDTextN{1800, 4680, 5175, 375};
inline constexpr QRect LastPersonLabel{0, 5400, 8895, 495};
// As high as its 12-point caption needs.
inline constexpr QRect StationStatusLabel{3240, 0, 1455, 300};
inline constexpr QRect StationStatusGrid{120, 360, 1095, 375};
inline constexpr QRect LogLabel{120, 3600, 2175, 375};
inline constexpr QRect LogGrid{120, 4200, 1215, 375};
inline constexpr quint32 PromptBlinkColor = 208; // &HD0, a dark red
inline constexpr int Timer2Interval = 1000;
} // namespace NameFormDesign

// What the main screen shows for the current settings; the window applies it
// after hiding every control and clearing the last-person line.
struct MainScreenArrangement {
    // More than one remote station: the station grids instead of the rest.
    bool stations = false;
    // The station grids are (re)built now, once start-up has made the stations ready.
    bool openRemoteStations = false;
    // List mode: the names list and its prompt.
    bool namesList = false;
    // Entry mode: clock, welcome text, prompt and the entry box.
    bool entry = false;
    bool lastPerson = false;
    bool morePrompt = false;
    QString welcomeText;
    QString typePrompt;
    QString morePromptText;
    // Typed and scanned characters in the entry box are drawn in its back colour.
    bool hideTypedCharacters = false;

    bool operator==(const MainScreenArrangement&) const = default;
};

MainScreenArrangement MainScreenArrangementFor(const Program& program, qint16 stationsReady);

// Where the controls that follow the window's size are, in twips.
struct MainScreenGeometry {
    QRect List1N = NameFormDesign::List1N;
    QRect SelectYourNameLabel = NameFormDesign::SelectYourNameLabel;
    QRect StationStatusGrid = NameFormDesign::StationStatusGrid;
    QRect LogGrid = NameFormDesign::LogGrid;
    QRect StationStatusLabel = NameFormDesign::StationStatusLabel;
    QRect LogLabel = NameFormDesign::LogLabel;

    bool operator==(const MainScreenGeometry&) const = default;
};

// The Resize rules: the geometry after the window took the given size (twips);
// each size only changes when its rule's condition holds.
MainScreenGeometry ResizeMainScreen(MainScreenGeometry geometry, QSize window, int gridRowHeight,
                                    qint32 remoteMeterCount);

// Whether a resized window is maximised again: it stays as it is only while the
// administrator password is in force, or as far as the settings allow. A window
// minimised from maximised keeps Qt's maximised flag; it counts as minimised.
bool MaximizeAgainAfterResize(bool passwordOK, Qt::WindowStates state, const Settings& settings);
