/*
 * Plays the user without blocking: a window call records what it was given, and a question takes
 * the next queued answer at once. Message boxes, inputs and passwords have separate queues, each
 * first in, first out, so the order of queuing matters only within one kind. Before the object is
 * destroyed a test must have taken the recorded windows and used up its answers, because the
 * destructor reports what is left. Progress windows are recorded apart from these and are not
 * reported.
 */
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// The queue must not be empty. An entry without text is an answer in its own right and comes back
// as nullopt, unlike an empty string.
std::optional<QString> takeFront(std::deque<std::optional<QString>>& answers)
{
    const bool given = answers.front().has_value();
    const QString text = answers.front().value_or(QString());
    answers.pop_front();
    return given ? std::optional<QString>(text) : std::nullopt;
}

class ScriptedProgress final : public ProgressWindow {
public:
    ScriptedProgress(ScriptedUserInterface::ProgressShown& shown, std::optional<int> cancelAfter)
        : shown_(shown), cancelAfter_(cancelAfter)
    {}
    ~ScriptedProgress() override { shown_.open = false; }

    bool setProgress(const QString& text, int done, int total) override
    {
        shown_.texts.append(text);
        shown_.steps.emplace_back(done, total);
        // The step that reaches the limit is still recorded: with a limit of 2 the first call
        // returns true, the second false. Later calls return false as well, since the flag is
        // never reset.
        if (cancelAfter_ && int(shown_.steps.size()) >= *cancelAfter_)
            shown_.cancelled = true;
        return !shown_.cancelled;
    }

private:
    ScriptedUserInterface::ProgressShown& shown_;
    const std::optional<int> cancelAfter_;
};

} // namespace

std::unique_ptr<ProgressWindow> ScriptedUserInterface::openProgressWindow(const QString& title)
{
    // Adding to the end of a deque leaves references to its elements valid, so a window that is
    // still open keeps writing to its own record.
    progress_.push_back(ProgressShown{title, {}, {}, true, false});
    // The exchange clears the limit, so it applies to this one window.
    return std::make_unique<ScriptedProgress>(progress_.back(), std::exchange(cancelAfter_, std::nullopt));
}

ScriptedUserInterface::~ScriptedUserInterface()
{
    for (const Shown& shown : shown_)
        ADD_FAILURE() << "window shown but not checked by the test: \"" << shown.text.toStdString() << "\"";
    if (!messageAnswers_.empty() || !inputAnswers_.empty() || !passwordAnswers_.empty())
        ADD_FAILURE() << "answers queued but never asked for: " << messageAnswers_.size() << " message box, "
                      << inputAnswers_.size() << " input, " << passwordAnswers_.size() << " password";
}

std::vector<ScriptedUserInterface::Shown> ScriptedUserInterface::takeShown()
{
    std::vector<Shown> taken;
    taken.swap(shown_);
    return taken;
}

QStringList ScriptedUserInterface::takeShownTexts()
{
    QStringList texts;
    for (const Shown& shown : takeShown())
        texts.append(shown.text);
    return texts;
}

void ScriptedUserInterface::showErrorWindow(const ErrorWindowRequest& request)
{
    Shown shown{Shown::Kind::ErrorWindow, request.text, request.caption};
    shown.ticks = request.ticks;
    shown.beepWhileCounting = request.beepWhileCounting;
    shown.style = request.style;
    shown_.push_back(shown);
}

MessageResult ScriptedUserInterface::messageBox(const QString& text, MessageButtons buttons, MessageIcon icon,
                                                const QString& title)
{
    Shown shown{Shown::Kind::MessageBox, text, title};
    shown.buttons = buttons;
    shown.icon = icon;
    shown_.push_back(shown);
    // A plain OK box needs no answer, but takes one if any is queued, even one meant for a later
    // question.
    if (buttons == MessageButtons::Ok && messageAnswers_.empty())
        return MessageResult::Ok;
    if (messageAnswers_.empty()) {
        ADD_FAILURE() << "no answer queued for the message box \"" << text.toStdString() << "\"";
        // Lets the calling code carry on after the failure has been recorded.
        return MessageResult::Cancel;
    }
    const MessageAnswer answer = messageAnswers_.front();
    // Removed before the callback runs, so that a box opened from within it gets the next answer,
    // not this one again.
    messageAnswers_.pop_front();
    if (answer.meanwhile)
        answer.meanwhile();
    return answer.result;
}

std::optional<QString> ScriptedUserInterface::inputBox(const QString& prompt, const QString& title,
                                                       const QString& defaultText)
{
    shown_.push_back({Shown::Kind::InputBox, prompt, title, defaultText});
    if (inputAnswers_.empty()) {
        ADD_FAILURE() << "no answer queued for the input box \"" << prompt.toStdString() << "\"";
        return std::nullopt;
    }
    const InputAnswer answer = inputAnswers_.front();
    inputAnswers_.pop_front();
    // The default is the one offered by this call, not known when the answer was queued.
    return answer.takeDefault ? std::optional<QString>(defaultText) : answer.text;
}

std::optional<QString> ScriptedUserInterface::passwordPrompt(const QString& question, const QString& title)
{
    // An empty title is recorded as "Password", so that is the caption a test has to expect.
    shown_.push_back({Shown::Kind::PasswordPrompt, question, title.isEmpty() ? QStringLiteral("Password") : title});
    if (passwordAnswers_.empty()) {
        ADD_FAILURE() << "no answer queued for the password prompt \"" << question.toStdString() << "\"";
        return std::nullopt;
    }
    return takeFront(passwordAnswers_);
}

void ScriptedUserInterface::setBusy(bool busy)
{
    ++busyCalls_;
    // Calls nest: after true, true, false the depth is 1 and busy() still holds. The call count
    // above rises for both values.
    busyDepth_ += busy ? 1 : -1;
}
