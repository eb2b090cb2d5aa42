#pragma once

#include <atomic>
#include <thread>

// A stand-in for a database server that stops and starts again: a TCP relay on
// loopback in front of the real server. While it is down it drops the
// connections it relays and closes every new one at once, as a stopped server
// does. It goes down after a number of connections and up again after a number
// of refusals, so the outage falls at the same point of the work on any machine.
class ServerOutage {
public:
    ServerOutage(int serverPort, int connectionsBeforeOutage, int refusalsDuringOutage);
    ~ServerOutage();
    ServerOutage(const ServerOutage&) = delete;
    ServerOutage& operator=(const ServerOutage&) = delete;

    // The server stops at once, in the middle of whatever it was doing: the
    // connections it relays have dropped when this returns, and every new one is
    // closed, for good.
    void stopNow();

    // The outage is over: every refusal of it made, the server up for good.
    bool isBackUp() const { return refused_ >= refusalsDuringOutage_; }

    int port() const { return port_; }
    int refused() const { return refused_; }
    bool wasDown() const { return refused_ > 0; }

private:
    void relay();

    int serverPort_;
    int connectionsBeforeOutage_;
    int refusalsDuringOutage_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> refused_{0};
    std::atomic<bool> stopped_{false};
    std::thread thread_;
};
