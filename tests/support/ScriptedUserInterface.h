#pragma once

#include "platform/UserInterface.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// The person at the screen, as a script: answers are queued by the test, every
// window shown is recorded. A question with no answer queued, and any window
// the test never took, fail the test.
class ScriptedUserInterface final : public UserInterface {
public:
    struct Shown {
        enum class Kind { ErrorWindow, MessageBox, InputBox, PasswordPrompt };
        Kind kind;
        QString text;
        QString caption;
        // The answer an input box offered.
        QString defaultText{};
        int ticks = 0;
        bool beepWhileCounting = false;
        ErrorWindowRequest::Style style = ErrorWindowRequest::Style::Alarm;
        MessageButtons buttons = MessageButtons::Ok;
        MessageIcon icon = MessageIcon::None;
    };

    // A progress window as it was shown: its title, each text with done and total,
    // whether it is still open and whether Cancel was pressed in it.
    struct ProgressShown {
        QString title;
        QStringList texts;
        std::vector<std::pair<int, int>> steps;
        bool open = true;
        bool cancelled = false;
    };

    ~ScriptedUserInterface() override;

    // Cancel in the next progress window once it has shown this many steps.
    void cancelProgressAfter(int steps) { cancelAfter_ = steps; }
    const std::deque<ProgressShown>& progressWindows() const { return progress_; }

    void answerMessageBox(MessageResult result) { messageAnswers_.push_back({result, nullptr}); }
    // The answer, given after something happens while the box is open (another
    // computer rewriting a file meanwhile).
    void answerMessageBox(MessageResult result, std::function<void()> meanwhile)
    {
        messageAnswers_.push_back({result, std::move(meanwhile)});
    }
    void answerInput(std::optional<QString> text) { inputAnswers_.push_back({std::move(text), false}); }
    // OK on the answer the input box offers, untouched.
    void answerInputWithDefault() { inputAnswers_.push_back({std::nullopt, true}); }
    void answerPassword(std::optional<QString> text) { passwordAnswers_.push_back(std::move(text)); }

    // Everything shown since the last call, oldest first; the test takes it to check it.
    std::vector<Shown> takeShown();
    // Only the texts, for short checks.
    QStringList takeShownTexts();
    bool nothingShown() const { return shown_.empty(); }

    int beeps() const { return beeps_; }
    bool busy() const { return busyDepth_ > 0; }
    int busyCalls() const { return busyCalls_; }

    void showErrorWindow(const ErrorWindowRequest& request) override;
    MessageResult messageBox(const QString& text, MessageButtons buttons, MessageIcon icon,
                             const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> passwordPrompt(const QString& question, const QString& title) override;
    void setBusy(bool busy) override;
    std::unique_ptr<ProgressWindow> openProgressWindow(const QString& title) override;
    void beep() override { ++beeps_; }

private:
    struct InputAnswer {
        std::optional<QString> text;
        bool takeDefault = false;
    };

    std::vector<Shown> shown_;
    struct MessageAnswer {
        MessageResult result;
        std::function<void()> meanwhile;
    };

    std::deque<MessageAnswer> messageAnswers_;
    std::deque<InputAnswer> inputAnswers_;
    std::deque<std::optional<QString>> passwordAnswers_;
    int beeps_ = 0;
    int busyDepth_ = 0;
    int busyCalls_ = 0;
    std::deque<ProgressShown> progress_;
    std::optional<int> cancelAfter_;
};
