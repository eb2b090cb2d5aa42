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
#include <QScopeGuard>

WidgetUserInterface::WidgetUserInterface(Clock& clock) : clock_(clock) {}

void WidgetUserInterface::showErrorWindow(const ErrorWindowRequest& request)
{
    if (errorWindow_) {
        errorWindow_->present(request);
        return;
    }
    // No parent: a station event may close the window that was active while this one waits.
    ErrMsgFrm window(clock_, settings_ ? settings_->BarCodeFlag : 0, [this] { beep(); });
    window.present(request);
    errorWindow_ = &window;
    const auto forget = qScopeGuard([this] { errorWindow_ = nullptr; });
    window.exec();
}

MessageResult WidgetUserInterface::messageBox(const QString& text, MessageButtons buttons, MessageIcon icon,
                                              const QString& title)
{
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
    default: return MessageResult::Ok;
    }
}

std::optional<QString> WidgetUserInterface::inputBox(const QString& prompt, const QString& title,
                                                     const QString& defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal,
                                               defaultText, &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

std::optional<QString> WidgetUserInterface::passwordPrompt(const QString& question, const QString& title)
{
    PassForm form(*this, QApplication::activeWindow());
    form.PassFormLabel->setText(question);
    if (!title.isEmpty())
        form.setWindowTitle(title);
    form.exec();
    return form.answer();
}

void WidgetUserInterface::setBusy(bool busy)
{
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void WidgetUserInterface::beep()
{
    QApplication::beep();
}
