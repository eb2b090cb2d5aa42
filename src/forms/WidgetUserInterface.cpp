/*
 * Puts the program's questions and notices on the screen through modal windows, and turns Qt's
 * answers into the program's own result types. The error window, message box and prompts block
 * their caller in a nested event loop, so events, and further calls to this object, can arrive
 * before they return. For the error window errorWindow_ catches such a call; the progress window
 * instead returns to its caller at once and lets events in at each update.
 */
#include "forms/WidgetUserInterface.h"

#include "core/Settings.h"
#include "forms/ErrMsgFrm.h"
#include "forms/PassForm.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScopeGuard>

#include <algorithm>

WidgetUserInterface::WidgetUserInterface(Clock& clock) : clock_(clock) {}

void WidgetUserInterface::showErrorWindow(const ErrorWindowRequest& request)
{
    // A call made while the window is open hands over its request and returns at once; the first
    // call goes on waiting in exec().
    if (errorWindow_) {
        errorWindow_->present(request);
        return;
    }
    // No parent: a station event may close the window that was active while this one waits.
    ErrMsgFrm window(clock_, settings_ ? settings_->BarCodeFlag : 0, [this] { beep(); });
    window.present(request);
    errorWindow_ = &window;
    // Declared after window, so it is destroyed before it: errorWindow_ is null again by the time
    // the window on the stack goes, even when an exception leaves exec().
    const auto forget = qScopeGuard([this] { errorWindow_ = nullptr; });
    window.exec();
}

MessageResult WidgetUserInterface::messageBox(const QString& text, MessageButtons buttons, MessageIcon icon,
                                              const QString& title)
{
    // Without an active window this is null and the box has no parent.
    QMessageBox box(QApplication::activeWindow());
    box.setText(text);
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Tolvane") : title);
    switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MessageButtons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    case MessageButtons::AbortRetryIgnore:
        box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel: return MessageResult::Cancel;
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    case QMessageBox::Retry: return MessageResult::Retry;
    case QMessageBox::Abort: return MessageResult::Abort;
    case QMessageBox::Ignore: return MessageResult::Ignore;
    // Ok has no case of its own and comes out here, with whatever else exec() may return.
    default: return MessageResult::Ok;
    }
}

std::optional<QString> WidgetUserInterface::inputBox(const QString& prompt, const QString& title,
                                                     const QString& defaultText)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, defaultText, &ok);
    // OK on an empty entry gives an empty text, Cancel gives nullopt, so callers can tell the two
    // apart.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

std::optional<QString> WidgetUserInterface::passwordPrompt(const QString& question, const QString& title)
{
    PassForm form(*this, QApplication::activeWindow());
    form.PassFormLabel->setText(question);
    if (!title.isEmpty())
        form.setWindowTitle(title);
    // The result of exec() is not needed: answer() holds a text only after an accepted OK.
    form.exec();
    return form.answer();
}

void WidgetUserInterface::setBusy(bool busy)
{
    // Qt stacks override cursors, so each call with true needs one with false; after two with
    // true, a single false still leaves the wait cursor.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

namespace {

// Qt's progress dialog, modal, so that setting its value lets the events run.
class ProgressDialog final : public ProgressWindow {
public:
    explicit ProgressDialog(const QString& title)
        : dialog_(QString(), QStringLiteral("Cancel"), 0, 1, QApplication::activeModalWidget())
    {
        dialog_.setWindowTitle(title);
        dialog_.setWindowModality(Qt::ApplicationModal);
        // Shows the window without the delay Qt otherwise waits to see whether the work is short.
        dialog_.setMinimumDuration(0);
        // With auto reset and auto close off, reaching the maximum does not hide the window; it
        // stays until its owner destroys it.
        dialog_.setAutoReset(false);
        dialog_.setAutoClose(false);
    }

    bool setProgress(const QString& text, int done, int total) override
    {
        dialog_.setLabelText(text);
        // A maximum of 0 with a minimum of 0 would turn the bar into Qt's busy indicator, so a
        // total of 0 counts as 1. It is set before the value, which is clamped to the same range:
        // 7 done of 5 shows 5.
        dialog_.setMaximum(std::max(total, 1));
        dialog_.setValue(std::clamp(done, 0, std::max(total, 1)));
        // Asked after setValue(), which runs the waiting events and with them a click on Cancel.
        return !dialog_.wasCanceled();
    }

private:
    QProgressDialog dialog_;
};

} // namespace

std::unique_ptr<ProgressWindow> WidgetUserInterface::openProgressWindow(const QString& title)
{
    return std::make_unique<ProgressDialog>(title);
}

void WidgetUserInterface::beep()
{
    QApplication::beep();
}
