#pragma once

#include <QString>

#include <memory>
#include <optional>

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MessageIcon { None, Information, Warning, Critical, Question };
enum class MessageResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// How the error window looks and counts down. Ticks are 250 ms each; 0 means no
// display time was given (the window then keeps its own 12 ticks). An alarm
// without a caption has the window's own, "Error".
struct ErrorWindowRequest {
    enum class Style { Neutral, Alarm };

    QString caption;
    QString text;
    int ticks = 0;
    bool beepWhileCounting = false;
    Style style = Style::Alarm;
};

// How far long work has come, in a window with a Cancel button, open until it
// is destroyed.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    // Shows the text and done of total; false once the person has pressed Cancel.
    virtual bool setProgress(const QString& text, int done, int total) = 0;
};

// The one way logic reaches the person at the screen, so every routine runs and
// is tested without a display.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    // The self-closing error window, modal; returns when it has closed. A call
    // made while the window is already open replaces its text and countdown and
    // returns at once.
    virtual void showErrorWindow(const ErrorWindowRequest& request) = 0;

    virtual MessageResult messageBox(const QString& text, MessageButtons buttons, MessageIcon icon = MessageIcon::None,
                                     const QString& title = QString()) = 0;

    // nullopt when the person cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title = QString(),
                                            const QString& defaultText = QString()) = 0;

    // The masked password prompt, titled "Password" unless a title is given; nullopt
    // when it was cancelled.
    virtual std::optional<QString> passwordPrompt(const QString& question, const QString& title = QString()) = 0;

    // The hourglass pointer while long work runs.
    virtual void setBusy(bool busy) = 0;

    // The progress window of work that takes more than a few seconds; the events
    // keep running in it, so the screen answers and Cancel can be pressed.
    virtual std::unique_ptr<ProgressWindow> openProgressWindow(const QString& title) = 0;

    virtual void beep() = 0;
};
