#pragma once

// The main window's entry box for typed and scanned badges, and the focus that
// start-up and the scheduler give back to it from the windows they open.
class MainScreenFocus {
public:
    virtual ~MainScreenFocus() = default;

    virtual bool isEntryBoxVisible() const = 0;
    virtual void focusMainWindow() = 0;
    virtual void focusEntryBox() = 0;
};
