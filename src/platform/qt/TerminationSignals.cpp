/*
 * Passes each signal number as one byte through a pipe, from the handler to a socket notifier that
 * calls onSignal_ on the event loop. The constructor makes the pipe and the notifier before it
 * installs the handlers, so a handler has somewhere to write from the first signal on. The
 * destructor goes the other way round. When the pipe cannot be made, no handler is installed and
 * the signals keep the action they had.
 */
#include "platform/qt/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int HandledSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's two ends: a signal handler may only reach plain data.
int signalPipe[2] = {-1, -1};

void WriteSignal(int signal)
{
    const unsigned char number = static_cast<unsigned char>(signal);
    // Full (signals arriving faster than the loop reads) loses only a repeat.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal))
{
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        unsigned char number = 0;
        // Empties the pipe in one go; because it is non-blocking, the read after the last byte
        // fails instead of stopping the event loop.
        while (::read(signalPipe[0], &number, 1) == 1)
            onSignal_(number);
    });
    struct sigaction action = {};
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are resumed where possible, rather than failing with
    // EINTR in code that does not expect it.
    action.sa_flags = SA_RESTART;
    for (const int signal : HandledSignals)
        ::sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier_)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    // The default actions come back before the pipe closes, so that no later signal writes to a
    // closed or reused descriptor.
    for (const int signal : HandledSignals)
        ::sigaction(signal, &action, nullptr);
    notifier_.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}
