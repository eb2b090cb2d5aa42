/*
 * Collects the tester's reply in program.test.TesterBuffer as the port delivers it and hands over
 * to the attached window's judge. The flags in program.test steer this: clearReply sets them for a
 * new reply, onPortEvent and onCollectionWindowEnd move them on, and ReadingDone other than 0
 * holds back a further judgement. Without an attached window, events are ignored.
 */
#include "teststation/TesterReception.h"

#include "core/Program.h"
#include "platform/Clock.h"
#include "teststation/TesterProtocol.h"

TesterReception::TesterReception(Program& program, SerialPort& port) : program_(program), port_(port)
{
    // The handler captures this, so the destructor must clear it before the object goes.
    port_.setEventHandler([this](SerialPort::Event event) { onPortEvent(event); });
}

TesterReception::~TesterReception()
{
    detachTestWindow();
    port_.setEventHandler({});
}

void TesterReception::attachTestWindow(TestWindowReception window)
{
    detachTestWindow();
    // TestWindowReception holds references and cannot be assigned, so a new one is built in place.
    window_.emplace(std::move(window));
    window_->collectTimer.setTimeoutHandler([this] { onCollectionWindowEnd(); });
    window_->keepAliveTimer.setTimeoutHandler([this] { SendTesterKeepAlive(port_); });
}

void TesterReception::detachTestWindow()
{
    if (!window_)
        return;
    // The timers are only referred to here and their handlers capture this, so the handlers are
    // cleared before the references are dropped.
    window_->collectTimer.stop();
    window_->collectTimer.setTimeoutHandler({});
    window_->keepAliveTimer.setTimeoutHandler({});
    window_.reset();
}

void TesterReception::clearReply()
{
    CurrentTest& test = program_.test;
    test.ReadingDone = 0;
    test.TesterBuffer.clear();
    if (window_)
        window_->collectTimer.stop();
    test.CollectTimeUp = 0;
    test.FirstChunkPending = -1;
}

void TesterReception::onPortEvent(SerialPort::Event event)
{
    CurrentTest& test = program_.test;
    if (test.AcceptTesterInput == 0 || !window_)
        return;
    if (event != SerialPort::Event::Received)
        return;
    // Seven data bits: every byte is one character.
    test.TesterBuffer += QString::fromLatin1(port_.readAll());
    // The keep-alive stops at the first characters, whatever they are.
    window_->keepAliveTimer.stop();
    if (test.TesterBuffer.isEmpty())
        return;
    // The whole buffer goes, even if a "W" comes later in it: "xW=05" leaves nothing.
    if (test.TesterBuffer.front() != u'W') {
        test.TesterBuffer.clear();
        return;
    }
    test.NoReadingYet = 0;
    // Each further piece of an unjudged reply gives the window its full time again; text after the
    // judgement does not.
    if (test.ReadingDone == 0)
        window_->leaveTimer.restart(program_.settings.SecondsToRetest * 1000);
    if (window_->showReceived)
        window_->showReceived(test.TesterBuffer);
    // A reply of 71 characters is complete. Once the collection time is up, later text is judged
    // at once whatever its length.
    if (test.TesterBuffer.size() > 70 || test.CollectTimeUp == -1) {
        if (test.ReadingDone == 0)
            judge();
        return;
    }
    // Started by the first piece only, so later pieces do not prolong the 2 seconds; clearReply
    // arms it again.
    if (test.FirstChunkPending != 0) {
        window_->collectTimer.setInterval(2000);
        window_->collectTimer.start();
        test.FirstChunkPending = 0;
    }
}

void TesterReception::onCollectionWindowEnd()
{
    CurrentTest& test = program_.test;
    test.CollectTimeUp = -1;
    if (window_)
        window_->collectTimer.stop();
    if (test.ReadingDone == 0)
        judge();
}

void TesterReception::judge()
{
    // A copy: the judge may close the window, which detaches it.
    if (const std::function<void()> judge = window_ ? window_->judge : nullptr)
        judge();
}
