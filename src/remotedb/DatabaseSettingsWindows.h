#pragma once

#include "core/Settings.h"

#include <QString>

#include <array>
#include <functional>
#include <span>
#include <vector>

class UserInterface;

// What the two database settings windows edit, and how their OK stores it.

// A text box of a window and the setting it edits.
struct DatabaseTextField {
    const char* control;
    const char* label;
    QString Settings::*setting;
    // Shown when the text holds a comma, whose commas become ";"; none: replaced unannounced.
    const char* commaMessage;
    int row; // the box's place in the window, from the top
    // The box runs across the window (the connect string and the statement
    // prefixes, long texts); the others stand in two columns.
    bool across = false;
};

struct DatabaseWindowDesign {
    // In the order OK stores them, the connect string first.
    std::span<const DatabaseTextField> fields;
    qint32 Settings::*usage;
    std::array<const char*, 4> usageCaptions; // usage 1 to 4
    const char* connectNote;                  // under the connect string; none: nullptr
    // Usage 3 is taken at start-up only, so the person is asked to restart.
    bool rebootNoticeForUsage3;
};

const DatabaseWindowDesign& NamesDatabaseWindow();
const DatabaseWindowDesign& ResultsDatabaseWindow();

// The usage option a window shows for a stored usage: 1, 2 or 3, else 4.
int ShownDatabaseUsage(qint32 usage);

// OK: the texts (in the order of the design's fields) and the usage chosen
// (0: no option selected) stored into the settings with their messages. Only
// the connect string is trimmed; a connect string shorter than 3 characters
// leaves the database unused. enableMenus then sets the menus for the usage
// stored, before the notice that the names usage 3 needs a restart.
void StoreDatabaseSettings(Settings& settings, UserInterface& ui, const DatabaseWindowDesign& design,
                           const std::vector<QString>& texts, int chosenUsage, const std::function<void()>& enableMenus);

// The question of the names window's import button.
QString ImportNamesQuestion();

// The export's question, by the delete prefix in use. The menu and the names
// window have always worded the append question apart; users know both.
enum class ExportQuestionWording { Menu, NamesWindow };
QString ExportNamesQuestion(const Settings& settings, ExportQuestionWording wording);
