#pragma once

#include "platform/UserInterface.h"
#include "settings/ErrorWindow.h"

#include <QDialog>

#include <functional>
#include <memory>

class Clock;
class QLabel;
class QPushButton;
class Timer;

// The self-closing error window: one text, an OK button, and a countdown of
// 250 ms ticks that may beep and closes the window. It keeps itself in front.
class ErrMsgFrm final : public QDialog {
    Q_OBJECT

public:
    // barCodeFlag decides whether OK is offered; beep sounds one beep.
    ErrMsgFrm(Clock& clock, qint16 barCodeFlag, std::function<void()> beep, QWidget* parent = nullptr);
    ~ErrMsgFrm() override;

    // An alarm starts the window afresh (red, caption "Error" unless one is given, a new
    // countdown); a timed message turns it neutral and hands its display time to the running
    // countdown. Either way the countdown restarts at the next tick.
    void present(const ErrorWindowRequest& request);

    QLabel* LabelText;
    QPushButton* OKBut;
    std::unique_ptr<Timer> Timer1;

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void applyColors(const QColor& background, const QColor& text);
    void applyLayout(const ErrorWindowLayout& layout);
    void Timer1_Timer();
    void OKBut_Click();
    // Stops the countdown and closes the window.
    void finish();

    const qint16 barCodeFlag_;
    const std::function<void()> beep_;
    ErrorWindowCountdown countdown_;
};
