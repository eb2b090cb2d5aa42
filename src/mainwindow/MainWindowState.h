#pragma once

#include "mainwindow/MainScreen.h"

#include <QString>

// The main window's own values, apart from its controls, so that start-up,
// shut-down and the idle tick run and are tested without a window.
struct MainWindowState {
    // Set once the stations (or, on the single-station road, the local ports) are ready.
    qint16 StationsReady = 0;
    // The prompts' own colours and the colour they blink to.
    quint32 SelectLabelColor = NameFormDesign::SelectYourNameLabelForeColor;
    quint32 TypeLabelColor = NameFormDesign::TypeYourNameLabelForeColor;
    quint32 PromptBlinkColor = NameFormDesign::PromptBlinkColor;
    // -1 while the prompt shows the blink colour.
    qint16 PromptBlinkPhase = 0;
    // Idle ticks since the last names-file poll, 0 to 15.
    qint16 Timer2Ticks = 0;
    // The screen saver's state found at start-up, given back at shut-down.
    bool ScreenSaverWasActive = false;
    // What was typed into the names list since it was last cleared: the beginning of
    // a name, and a line number (0: none).
    QString TypedNameText;
    qint32 TypedLineNumber = 0;
};
