/*
 * Checks the error window's look, countdown and ways of closing, first on the window alone and
 * then through WidgetUserInterface, whose calls return only when the window has closed. Time comes
 * from a ManualClock, so nothing counts down until a test advances it, in ticks of 250 ms. A
 * window given n ticks stays open through all of them and closes on the next, which is why the
 * expected times hold one tick more than the display time. In the modal tests WhileShown must be
 * called before the message is shown, since the showing call blocks.
 */
#include "core/Settings.h"
#include "forms/ErrMsgFrm.h"
#include "forms/WidgetUserInterface.h"
#include "settings/TimedMessage.h"
#include "support/ManualClock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Ticks are quarter seconds, so 16 stands for four seconds. With 0 a keyboard window has no
// countdown and waits to be closed. An empty caption is shown as "Error".
ErrorWindowRequest Alarm(const QString& text, int ticks, const QString& caption = QString())
{
    ErrorWindowRequest request;
    request.caption = caption;
    request.text = text;
    request.ticks = ticks;
    request.beepWhileCounting = true;
    request.style = ErrorWindowRequest::Style::Alarm;
    return request;
}

// An error window shown without its modal loop, so the test drives it tick by tick.
struct OpenWindow {
    // The beep callback holds this, so an OpenWindow must stay where it was built and not be
    // copied or moved. A flag of 0 gives the keyboard station; 2 gives a reader station.
    explicit OpenWindow(qint16 barCodeFlag = 0) : window(clock, barCodeFlag, [this] { ++beeps; }) {}

    void show(const ErrorWindowRequest& request)
    {
        window.present(request);
        window.show();
    }

    // Declared before the window that is built on it, so it exists first and is destroyed last.
    ManualClock clock;
    int beeps = 0;
    ErrMsgFrm window;
};

ErrMsgFrm* ModalErrorWindow()
{
    // Gives null both when nothing is modal and when the modal window is of another kind, as
    // qobject_cast accepts a null pointer.
    return qobject_cast<ErrMsgFrm*>(QApplication::activeModalWidget());
}

// Runs step inside the modal loop of the error window about to open. A window the step leaves
// open is closed with a failure, so a countdown that never ends fails the test instead of hanging it.
void WhileShown(std::function<void(ErrMsgFrm&)> step)
{
    // A timer of 0 ms fires as soon as an event loop runs, which here is the modal loop of the
    // window opened next. It runs on real time and not on the manual clock.
    QTimer::singleShot(0, [step = std::move(step)] {
        // The step may close the window and so let it be destroyed. The QPointer then turns null,
        // and the check after the step does not touch a dead object.
        const QPointer<ErrMsgFrm> window = ModalErrorWindow();
        if (!window) {
            ADD_FAILURE() << "no modal error window is open";
            return;
        }
        step(*window);
        if (window && window->isVisible()) {
            ADD_FAILURE() << "the error window is still open";
            // Ends the modal loop, so the blocked call in the test returns after the failure has
            // been noted.
            window->done(QDialog::Rejected);
        }
    });
}

void ReleaseOver(QWidget& widget, Qt::MouseButton button)
{
    const QPointF centre = QRectF(widget.rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, widget.mapToGlobal(centre), button, button, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    // No button is still held once this one is released, hence NoButton for the state. Both events
    // are delivered directly, so the caller can check the result on its next line.
    QMouseEvent release(QEvent::MouseButtonRelease, centre, widget.mapToGlobal(centre), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

void PressEscape(QWidget& widget)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&widget, &escape);
}

QColor LabelBackground(const ErrMsgFrm& window)
{
    return window.LabelText->palette().color(QPalette::Window);
}

} // namespace

TEST(ErrMsgFrm, AlarmIsRedBeepsEightTimesInItsFirstTwoSecondsAndClosesAfterFour)
{
    OpenWindow open;
    open.show(Alarm(QStringLiteral("Sorry, your training certification has expired."), 16));

    EXPECT_EQ(open.window.windowTitle(), QStringLiteral("Error"));
    EXPECT_EQ(open.window.palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(LabelBackground(open.window), QColor(255, 0, 0));
    EXPECT_EQ(open.window.LabelText->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_TRUE(open.window.LabelText->font().bold());
    EXPECT_EQ(open.window.LabelText->font().pointSizeF(), 12);
    EXPECT_EQ(open.window.size(), QSize(351, 233));
    EXPECT_EQ(open.window.LabelText->geometry(), QRect(16, 16, 313, 153));
    EXPECT_EQ(open.window.OKBut->geometry(), QRect(104, 184, 113, 41));
    EXPECT_TRUE(open.window.OKBut->isVisible());

    // Eight ticks of 250 ms, with one beep on each. Ticks 9 to 16 stay silent.
    open.clock.advance(2000);
    EXPECT_EQ(open.beeps, 8);
    open.clock.advance(2000);
    EXPECT_EQ(open.beeps, 8);
    EXPECT_TRUE(open.window.isVisible());
    // The window is still open at 4000 ms, after its 16th tick; the 17th, at 4250 ms, closes it.
    open.clock.advance(250);
    EXPECT_FALSE(open.window.isVisible());
    // A closed window must not leave its countdown running, or it would act on a window no longer
    // in use.
    EXPECT_EQ(open.clock.runningTimerCount(), 0);
}

TEST(ErrMsgFrm, AnAlarmKeepsTheCaptionItIsGiven)
{
    OpenWindow open;
    open.show(Alarm(QStringLiteral(" Could not open port  3"), 16, QStringLiteral("Serial port problem")));
    EXPECT_EQ(open.window.windowTitle(), QStringLiteral("Serial port problem"));
    EXPECT_EQ(open.window.LabelText->text(), QStringLiteral(" Could not open port  3"));
}

TEST(ErrMsgFrm, OkClosesOnClickAndOnTheReleaseOfAnyMouseButtonOverIt)
{
    // A QPushButton by itself answers only to the left button, so the right one shows that the
    // release is handled separately. No countdown is set, so only the button can have closed the
    // window.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        OpenWindow open;
        open.show(Alarm(QStringLiteral("x"), 0));
        ReleaseOver(*open.window.OKBut, button);
        EXPECT_FALSE(open.window.isVisible()) << button;
        EXPECT_EQ(open.clock.runningTimerCount(), 0);
    }
    OpenWindow open;
    open.show(Alarm(QStringLiteral("x"), 0));
    open.window.OKBut->click();
    EXPECT_FALSE(open.window.isVisible());
}

TEST(ErrMsgFrm, AtAReaderStationOnlyTheCountdownClosesIt)
{
    OpenWindow open(2);
    open.show(Alarm(QStringLiteral("Setup problem"), 4));
    EXPECT_FALSE(open.window.OKBut->isVisible());
    EXPECT_FALSE(open.window.OKBut->isEnabled());

    // With OK hidden, Escape and close() must be refused too; otherwise the message could be
    // dismissed before its time.
    PressEscape(open.window);
    open.window.close();
    EXPECT_TRUE(open.window.isVisible());

    // Four ticks of display and the fifth that closes.
    open.clock.advance(5 * 250);
    EXPECT_FALSE(open.window.isVisible());
}

TEST(ErrMsgFrm, AtTheKeyboardEscapeAndTheCloseButtonActAsOk)
{
    OpenWindow escaped;
    escaped.show(Alarm(QStringLiteral("x"), 0));
    PressEscape(escaped.window);
    EXPECT_FALSE(escaped.window.isVisible());

    OpenWindow closed;
    closed.show(Alarm(QStringLiteral("x"), 0));
    closed.window.close();
    EXPECT_FALSE(closed.window.isVisible());
    EXPECT_EQ(closed.clock.runningTimerCount(), 0);
}

TEST(WidgetUserInterface, TimedMessageIsNeutralAndReturnsWhenItClosesByItself)
{
    ManualClock clock;
    WidgetUserInterface ui(clock);
    WhileShown([&](ErrMsgFrm& window) {
        EXPECT_EQ(window.windowTitle(), QString());
        EXPECT_EQ(window.LabelText->text(), QStringLiteral("Report date is greater than todays date."));
        EXPECT_EQ(LabelBackground(window), QApplication::palette("QMenuBar").color(QPalette::Window));
        EXPECT_EQ(window.LabelText->palette().color(QPalette::WindowText), QColor(Qt::black));
        EXPECT_EQ(window.size(), QSize(351, 233));
        // Two seconds make 8 ticks, and the window outlasts all of them. The ninth closes it, so
        // the call returns at 2250 ms.
        clock.advance(2000);
        EXPECT_TRUE(window.isVisible()) << "open through its 8 ticks";
        clock.advance(250);
    });
    ShowTimedMessage(ui, QStringLiteral("Report date is greater than todays date."), 2);
    EXPECT_EQ(clock.elapsed(), 2250);
    EXPECT_EQ(ModalErrorWindow(), nullptr);
}

TEST(WidgetUserInterface, LongTimedMessageGrowsTheWindow)
{
    ManualClock clock;
    WidgetUserInterface ui(clock);
    WhileShown([&](ErrMsgFrm& window) {
        // Exactly twice the usual 351 by 233, brought about by the 640 characters passed below.
        EXPECT_EQ(window.size(), QSize(702, 466));
        EXPECT_EQ(window.LabelText->geometry(), QRect(16, 16, 682, 385));
        EXPECT_EQ(window.OKBut->geometry().top(), 392);
        window.OKBut->click();
    });
    ShowTimedMessage(ui, QString(640, u'w'), 2);
}

TEST(WidgetUserInterface, WithoutDisplayTimeTheReaderStationWindowClosesAfterThreeSeconds)
{
    ManualClock clock;
    WidgetUserInterface ui(clock);
    Settings settings;
    settings.BarCodeFlag = 1;
    ui.useSettings(settings);
    WhileShown([&](ErrMsgFrm& window) {
        EXPECT_FALSE(window.OKBut->isVisible());
        // A reader station has no OK to press, so a display time of 0 becomes three seconds: 12
        // ticks and the one that closes.
        clock.advance(13 * 250);
    });
    ShowTimedMessage(ui, QStringLiteral("x"), 0);
    EXPECT_EQ(clock.elapsed(), 13 * 250);
}

TEST(WidgetUserInterface, WithoutDisplayTimeTheKeyboardWindowWaitsForOk)
{
    ManualClock clock;
    WidgetUserInterface ui(clock);
    WhileShown([&](ErrMsgFrm& window) {
        // A whole minute passes to show that no hidden time limit applies at the keyboard.
        clock.advance(60 * 1000);
        EXPECT_TRUE(window.isVisible());
        window.OKBut->click();
    });
    ShowTimedMessage(ui, QStringLiteral("x"), 0);
}

TEST(WidgetUserInterface, ACallFromInsideTheOpenWindowReplacesItsTextAndCountdownAndReturnsAtOnce)
{
    ManualClock clock;
    WidgetUserInterface ui(clock);
    bool innerReturned = false;
    WhileShown([&](ErrMsgFrm& window) {
        // Four ticks of the first notice's eight have passed when the second one arrives.
        clock.advance(1000);

        // A nested modal loop would never end on the manual clock: this closes it with a failure.
        QTimer blockedGuard;
        blockedGuard.setSingleShot(true);
        QObject::connect(&blockedGuard, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the inner call waits";
            if (ErrMsgFrm* inner = ModalErrorWindow(); inner && inner != &window)
                inner->done(QDialog::Rejected);
        });
        // Fires only if an event loop runs during the inner call. When that call returns at once,
        // stop() below comes first and the guard never acts.
        blockedGuard.start(0);
        ShowTimedMessage(ui, QStringLiteral("second notice"), 3);
        innerReturned = true;
        blockedGuard.stop();

        EXPECT_EQ(ModalErrorWindow(), &window);
        EXPECT_EQ(window.LabelText->text(), QStringLiteral("second notice"));
        clock.advance(12 * 250);
        EXPECT_TRUE(window.isVisible()) << "the new 12 ticks started at the tick after the call";
        clock.advance(250);
    });
    ShowTimedMessage(ui, QStringLiteral("first notice"), 2);
    EXPECT_TRUE(innerReturned);
    // The old countdown is dropped, not added to: 1000 ms before the call, then 12 new ticks and
    // the closing one, 4250 ms in all.
    EXPECT_EQ(clock.elapsed(), 1000 + 13 * 250);
}

TEST(WidgetUserInterface, AnAlarmFromInsideATimedMessageStartsTheWindowAfresh)
{
    ManualClock clock;
    WidgetUserInterface ui(clock);
    WhileShown([&](ErrMsgFrm& window) {
        clock.advance(500);
        // Unlike a second timed message, this changes caption and colour too. Its 8 ticks count
        // from the call, so the total is 500 + 9 * 250 = 2750 ms.
        ui.showErrorWindow(Alarm(QStringLiteral("Com port problem"), 8, QStringLiteral("Com port problem.")));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Com port problem."));
        EXPECT_EQ(LabelBackground(window), QColor(255, 0, 0));
        clock.advance(8 * 250);
        EXPECT_TRUE(window.isVisible());
        clock.advance(250);
    });
    ShowTimedMessage(ui, QStringLiteral("x"), 2);
    EXPECT_EQ(clock.elapsed(), 500 + 9 * 250);
}
