#pragma once

#include <QProcess>
#include <QString>

// A server that takes every connection and never answers, as a database host
// whose server hangs, or a firewall that swallows what it lets through: a few
// lines of Python on the loopback. It counts the connections it took.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // 0 when it did not start.
    int port() const { return port_; }
    int connectionsTaken() const;
    // A PostgreSQL connect string that reaches it.
    QString postgresConnect() const;

private:
    QProcess python_;
    QString countPath_;
    int port_ = 0;
};
