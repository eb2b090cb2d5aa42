#pragma once

#include "platform/UserInterface.h"

// The hourglass pointer for the length of a scope.
class BusyPointer {
public:
    explicit BusyPointer(UserInterface& ui) : ui_(ui) { ui_.setBusy(true); }
    ~BusyPointer() { release(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

    // The default pointer back before the scope ends, as before a failure's message box.
    void release()
    {
        if (busy_)
            ui_.setBusy(false);
        busy_ = false;
    }

private:
    UserInterface& ui_;
    bool busy_ = true;
};
