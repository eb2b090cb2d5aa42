#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// SIGTERM (a service manager, a system shutdown), SIGINT and SIGHUP (the session
// going away) turned into a call on the event loop, so the program ends through
// its shut-down rather than where the signal struck: the handler only writes a
// byte to a pipe, and nothing is left half written. One at a time per process.
class TerminationSignals {
public:
    // onSignal runs on the event loop with the signal's number.
    explicit TerminationSignals(std::function<void(int)> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    std::function<void(int)> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
