/*
 * Shows an error window that closes itself when a countdown ends, or earlier through OK where that
 * button is offered. load() sets the alarm look and starts the tick; present() adds the text and
 * number of ticks of one request; each tick asks ErrorWindowCountdown whether to beep, close or do
 * nothing. Clicks, Escape and the countdown all end in finish(), so the dialog result is accepted
 * in each case.
 */
#include "forms/ErrMsgFrm.h"

#include "forms/FormDesign.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

ErrMsgFrm::ErrMsgFrm(Clock& clock, qint16 barCodeFlag, std::function<void()> beep, QWidget* parent)
    : QDialog(parent),
      LabelText(new QLabel(this)),
      OKBut(new QPushButton(QStringLiteral("OK"), this)),
      Timer1(clock.createTimer()),
      barCodeFlag_(barCodeFlag),
      beep_(std::move(beep)),
      countdown_(barCodeFlag)
{
    setObjectName(QStringLiteral("ErrMsgFrm"));
    LabelText->setObjectName(QStringLiteral("LabelText"));
    OKBut->setObjectName(QStringLiteral("OKBut"));
    setModal(true);
    setFont(ArialBold(8.25));
    setAutoFillBackground(true);
    LabelText->setFont(ArialBold(12));
    LabelText->setWordWrap(true);
    LabelText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelText->setAutoFillBackground(true);

    connect(OKBut, &QPushButton::clicked, this, &ErrMsgFrm::OKBut_Click);
    // Any mouse button released over OK closes the window, not only the left one.
    OKBut->installEventFilter(this);
    Timer1->setTimeoutHandler([this] { Timer1_Timer(); });
    // Last, because it starts the timer and uses the widgets and handler set up above.
    load();
}

ErrMsgFrm::~ErrMsgFrm() = default;

void ErrMsgFrm::load()
{
    countdown_ = ErrorWindowCountdown(barCodeFlag_);
    setWindowTitle(QStringLiteral("Error"));
    // The colors are in blue-green-red order: 0x000000FF is red, behind white text.
    applyColors(ColorFromBgr(0x000000FF), ColorFromBgr(0x00FFFFFF));
    applyLayout(ErrorWindowLayoutFor(0));
    Timer1->restart(ErrorWindowCountdown::TickMilliseconds);
    OKBut->setVisible(countdown_.showsOkButton());
    OKBut->setEnabled(countdown_.showsOkButton());
}

void ErrMsgFrm::present(const ErrorWindowRequest& request)
{
    if (request.style == ErrorWindowRequest::Style::Alarm) {
        // Must come first: load() resets the title and the countdown, which would wipe out the
        // caption and ticks of this request.
        load();
        if (!request.caption.isEmpty())
            setWindowTitle(request.caption);
    } else {
        // Unlike an alarm, this style shows the caption as given, even an empty one, and sizes the
        // window by the length of the text.
        setWindowTitle(request.caption);
        applyColors(QApplication::palette("QMenuBar").color(QPalette::Window), Qt::black);
        applyLayout(ErrorWindowLayoutFor(request.text.size()));
    }
    LabelText->setText(request.text);
    countdown_.hand(request.ticks, request.beepWhileCounting);
}

void ErrMsgFrm::applyColors(const QColor& background, const QColor& text)
{
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, background);
    setPalette(windowPalette);
    QPalette labelPalette = LabelText->palette();
    labelPalette.setColor(QPalette::Window, background);
    labelPalette.setColor(QPalette::WindowText, text);
    LabelText->setPalette(labelPalette);
}

void ErrMsgFrm::applyLayout(const ErrorWindowLayout& layout)
{
    setFixedSize(TwipsToPixels(layout.window));
    LabelText->setGeometry(TwipsToPixels(layout.label));
    OKBut->setGeometry(TwipsToPixels(layout.okButton));
}

void ErrMsgFrm::Timer1_Timer()
{
    // Repeated at each tick so the window comes back to the front if another one covered it.
    raise();
    activateWindow();
    switch (countdown_.tick()) {
    case ErrorWindowCountdown::TickAction::None: break;
    case ErrorWindowCountdown::TickAction::Beep: beep_(); break;
    case ErrorWindowCountdown::TickAction::Close: finish(); break;
    }
}

void ErrMsgFrm::OKBut_Click()
{
    finish();
}

void ErrMsgFrm::finish()
{
    // Stopped before closing, so no further tick acts on a finished window.
    Timer1->stop();
    accept();
}

// Escape and the title bar's close button (which QDialog routes here) act as OK, and like OK
// they do nothing at a badge reader station, where only the countdown closes the window.
void ErrMsgFrm::reject()
{
    if (OKBut->isEnabled())
        finish();
}

bool ErrMsgFrm::eventFilter(QObject* watched, QEvent* event)
{
    // The left button's release over OK is its click already.
    if (watched == OKBut && event->type() == QEvent::MouseButtonRelease && OKBut->isEnabled()) {
        const auto* release = static_cast<QMouseEvent*>(event);
        // A mouse button pressed on OK but dragged off it still sends its release here; the
        // position test keeps that from closing the window.
        if (release->button() != Qt::LeftButton && OKBut->rect().contains(release->position().toPoint()))
            finish();
    }
    return QDialog::eventFilter(watched, event);
}
