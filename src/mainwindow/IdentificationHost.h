#pragma once

#include <QString>

// What identification asks of the main window: its entry box, and the test window
// that every identification ends in.
class IdentificationHost {
public:
    virtual ~IdentificationHost() = default;

    // The text of the entry box NameOrIDTextN.
    virtual QString entryText() const = 0;
    virtual void setEntryText(const QString& text) = 0;

    // Starts the test of CurrentEmployee and returns at once.
    virtual void StartEmployeeTest() = 0;
    // Ends the test under way: the test window RS232Form is unloaded.
    virtual void UnloadTestWindow() = 0;
};
