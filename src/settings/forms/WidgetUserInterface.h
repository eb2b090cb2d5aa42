/*
 * Declares the widget-based implementation of UserInterface, through which callers holding the
 * base type reach windows and dialogs. Its only state is a reference to a clock.
 */
#pragma once

#include "platform/UserInterface.h"

class Clock;

// The person at the screen, through the program's own windows and Qt's dialogs.
class WidgetUserInterface final : public UserInterface {
public:
    explicit WidgetUserInterface(Clock& clock);

    void showErrorWindow(const ErrorWindowRequest& request) override;
    MessageResult messageBox(const QString& text, MessageButtons buttons, MessageIcon icon,
                             const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    std::optional<QString> passwordPrompt(const QString& question) override;
    void setBusy(bool busy) override;
    void beep() override;

private:
    // Held by reference and not owned, so the clock must outlive this object.
    Clock& clock_;
};
