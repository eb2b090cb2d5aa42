/*
 * Runs a TCP relay on one background thread and breaks its connections on purpose, so that tests
 * can watch a client lose its database. The constructor opens the listening socket and a wake pipe
 * before the thread starts; from then on that thread alone opens, closes and lists the relayed
 * connections. Other threads reach it with one byte through the pipe and read its progress from
 * the atomics stopped_ and refused_.
 */
#include "remotedb/ServerOutage.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Moves what one side sent to the other; false when that side is done.
bool Forward(int from, int to)
{
    char buffer[65536];
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got <= 0)
        return false;
    // A write may take fewer bytes than offered, so the rest is offered again until all that was
    // read has gone out.
    for (ssize_t sent = 0; sent < got;) {
        const ssize_t written = ::write(to, buffer + sent, size_t(got - sent));
        if (written <= 0)
            return false;
        sent += written;
    }
    return true;
}

} // namespace

ServerOutage::ServerOutage(int serverPort, int connectionsBeforeOutage, int refusalsDuringOutage)
    : serverPort_(serverPort),
      connectionsBeforeOutage_(connectionsBeforeOutage),
      refusalsDuringOutage_(refusalsDuringOutage)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 64) != 0 || ::pipe(wake_) != 0)
        throw std::runtime_error("cannot start the relay");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    // The socket was bound to port 0, which lets the system pick a free one; getsockname tells
    // which.
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { relay(); });
}

namespace {

// What the relay's thread is woken for.
constexpr char EndRelay = 0;
constexpr char StopServer = 1;

} // namespace

// Blocks until the relay's thread has dropped its links and set stopped_; a second call finds the
// flag set and does not wait.
void ServerOutage::stopNow()
{
    [[maybe_unused]] const ssize_t written = ::write(wake_[1], &StopServer, 1);
    stopped_.wait(false);
}

ServerOutage::~ServerOutage()
{
    [[maybe_unused]] const ssize_t written = ::write(wake_[1], &EndRelay, 1);
    // The thread must have ended before the descriptors it polls are closed.
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void ServerOutage::relay()
{
    std::vector<std::pair<int, int>> links; // client, server
    const auto dropAll = [&] {
        for (const auto& [client, server] : links) {
            ::close(client);
            ::close(server);
        }
        links.clear();
    };
    int accepted = 0;
    for (;;) {
        // Entries 0 and 1 are fixed; link n has its client at 2 + 2n and its server at 3 + 2n.
        std::vector<pollfd> watched{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const auto& [client, server] : links) {
            watched.push_back({client, POLLIN, 0});
            watched.push_back({server, POLLIN, 0});
        }
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents) {
            char wakes = EndRelay;
            if (::read(wake_[0], &wakes, 1) != 1 || wakes == EndRelay)
                break;
            dropAll();
            stopped_ = true;
            stopped_.notify_all();
            continue;
        }
        for (size_t i = 2; i < watched.size(); i += 2) {
            const auto [client, server] = links[(i - 2) / 2];
            const bool done = ((watched[i].revents & (POLLIN | POLLHUP | POLLERR)) && !Forward(client, server))
                              || ((watched[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) && !Forward(server, client));
            if (done) {
                ::close(client);
                ::close(server);
                // Only marked here, since erasing at once would shift the links that the remaining
                // poll entries refer to.
                links[(i - 2) / 2] = {-1, -1};
            }
        }
        std::erase(links, std::pair{-1, -1});
        if (!(watched[1].revents & POLLIN))
            continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            continue;
        // With 2 connections before the outage and 3 refusals, connections 1 and 2 are relayed, 3
        // to 5 are closed and 6 is relayed again. Once stopped_ is set the counts no longer
        // matter.
        const bool down = stopped_ || (accepted >= connectionsBeforeOutage_ && refused_ < refusalsDuringOutage_);
        if (down) {
            // The server stops: what it was doing ends with it.
            dropAll();
            ::close(client);
            ++refused_;
            continue;
        }
        ++accepted;
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(serverPort_);
        if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(client);
            if (server >= 0)
                ::close(server);
            continue;
        }
        links.emplace_back(client, server);
    }
    dropAll();
}
