#include "mainwindow/MainScreen.h"

#include "core/Program.h"

#include <cmath>

namespace {

constexpr int welcomeText = 159;
constexpr int scanBadgePrompt = 161;

// The entry-mode prompt and its second line, as English text ids; 0: no second line.
struct EntryPrompts {
    int typePrompt;
    int morePrompt;
};

EntryPrompts EntryPromptsFor(qint16 barCodeFlag, qint16 selectionType)
{
    if (barCodeFlag <= 0) {
        switch (selectionType) {
        case 1: return {162, 179};  // "Please type your name", "or type badge#"
        case 2: return {164, 0};    // "Please type your badge#"
        case 3: return {163, 179};  // "Please type your ID#", "or type badge#"
        default: return {164, 180}; // "Please type your badge#", "or type name (Doe, Jane) or ID#"
        }
    }
    switch (selectionType) {
    case 1: return {scanBadgePrompt, 177}; // "or type name (Doe, Jane)"
    case 2: return {scanBadgePrompt, 179}; // "or type badge#"
    case 3: return {scanBadgePrompt, 178}; // "or type ID#"
    case 4: return {scanBadgePrompt, 180}; // "or type name (Doe, Jane) or ID#"
    default: return {scanBadgePrompt, 0};
    }
}

int Rounded(double twips)
{
    return int(std::lround(twips));
}

} // namespace

MainScreenArrangement MainScreenArrangementFor(const Program& program, qint16 stationsReady)
{
    const Settings& s = program.settings;
    MainScreenArrangement arrangement;
    if (s.RemoteMeterCount > 1) {
        arrangement.stations = true;
        arrangement.openRemoteStations = stationsReady != 0;
        return arrangement;
    }
    if (s.DontShowNamesFlag == 0) {
        arrangement.namesList = true;
    } else {
        arrangement.entry = true;
        arrangement.welcomeText = s.WelcomeMessage.isEmpty() ? program.text(welcomeText) : s.WelcomeMessage;
        arrangement.lastPerson = s.ShowLastPerson != 0;
        const EntryPrompts prompts = EntryPromptsFor(s.BarCodeFlag, s.EmployeeSelectionType);
        arrangement.typePrompt = prompts.typePrompt == scanBadgePrompt && !s.ScanBadgeMessage.isEmpty()
                                     ? s.ScanBadgeMessage
                                     : program.text(prompts.typePrompt);
        if (prompts.morePrompt != 0) {
            arrangement.morePrompt = true;
            arrangement.morePromptText = program.text(prompts.morePrompt);
        }
    }
    // The remote names database identifies by badge or ID only.
    if (s.NamesDbUsage == 2 || s.NamesDbUsage == 3)
        arrangement.morePrompt = false;
    arrangement.hideTypedCharacters = s.HideCardNumbers == -1;
    return arrangement;
}

MainScreenGeometry ResizeMainScreen(MainScreenGeometry g, QSize window, int gridRowHeight, qint32 remoteMeterCount)
{
    const int w = window.width();
    const int h = window.height();
    if (w - 370 > 0)
        g.List1N.setWidth(w - 370);
    if (h - 1120 > 0)
        g.List1N.setHeight(h - 1120);
    const int w2 = w - 100;
    if (w2 > 0) {
        g.SelectYourNameLabel.setWidth(w2);
        g.StationStatusGrid.setWidth(Rounded(0.985 * w2));
        g.LogGrid.setWidth(Rounded(0.985 * w2));
    }
    if (h > 100) {
        int gridHeight = Rounded(h * 1.9 / 3);
        // Its share of the height, or just its heading and station rows when they
        // need less, so the measurement log below gets the rest.
        const qint64 rowsHeight = qint64(1 + remoteMeterCount) * gridRowHeight;
        if (rowsHeight < gridHeight)
            gridHeight = int(80 + rowsHeight);
        g.StationStatusGrid.setHeight(gridHeight);
        const int h3 = Rounded((h - gridHeight) * 0.85);
        if (h3 > 0) {
            g.LogGrid.setHeight(h3);
            g.LogGrid.moveTop(gridHeight + g.StationStatusGrid.top() + Rounded(0.04 * h));
        }
    }
    g.StationStatusLabel.moveLeft(Rounded(w2 / 2.0 - g.StationStatusLabel.width() / 2.0));
    g.LogLabel.moveLeft(Rounded(w2 / 2.0 - g.LogLabel.width() / 2.0));
    if (g.LogGrid.top() - 200 > 0)
        g.LogLabel.moveTop(g.LogGrid.top() - 350);
    return g;
}

bool MaximizeAgainAfterResize(bool passwordOK, Qt::WindowStates state, const Settings& settings)
{
    if (passwordOK)
        return false;
    const bool minimized = state.testFlag(Qt::WindowMinimized);
    const bool maximized = state.testFlag(Qt::WindowMaximized) && !minimized;
    const bool allowedMinimized = minimized && settings.AllowMinimize != 0;
    const bool allowedReduced = !maximized && settings.AllowReduce != 0;
    return !allowedMinimized && !allowedReduced && !maximized;
}
