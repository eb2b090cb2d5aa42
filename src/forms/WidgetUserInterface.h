#pragma once

#include "platform/UserInterface.h"

class Clock;
class ErrMsgFrm;
struct Settings;

// The person at the screen, through the program's own windows and Qt's dialogs.
class WidgetUserInterface final : public UserInterface {
public:
    explicit WidgetUserInterface(Clock& clock);

    // The error window offers OK only when BarCodeFlag of these settings is 0 (keyboard
    // identification); until they are given, it is taken as 0.
    void useSettings(const Settings& settings) { settings_ = &settings; }

    void showErrorWindow(const ErrorWindowRequest& request) override;
    MessageResult messageBox(const QString& text, MessageButtons buttons, MessageIcon icon,
                             const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> passwordPrompt(const QString& question, const QString& title) override;
    void setBusy(bool busy) override;
    std::unique_ptr<ProgressWindow> openProgressWindow(const QString& title) override;
    void beep() override;

private:
    Clock& clock_;
    const Settings* settings_ = nullptr;
    // The error window while it is open, so a call from inside it reuses it.
    ErrMsgFrm* errorWindow_ = nullptr;
};
