#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// A mail server on loopback that keeps what it receives, and a sendmail
// program that relays to it: the system's sendmail client run with a
// configuration of its own, so nothing of the computer's mail setup is touched.
class SmtpSink {
public:
    struct Delivery {
        QStringList recipients;
        QByteArray message;
    };

    SmtpSink();
    ~SmtpSink();

    // False, with the reason in error(), when the server or the client is missing.
    bool isRunning() const { return port_ > 0; }
    const QString& error() const { return error_; }
    // The sendmail program to hand to the mailer.
    QString sendmailProgram() const { return directory_.filePath(QStringLiteral("sendmail")); }
    // The sendmail program relaying to a port where no server listens.
    QString unreachableSendmailProgram() const { return directory_.filePath(QStringLiteral("sendmail-nowhere")); }

    // Everything delivered so far, oldest first.
    std::vector<Delivery> deliveries() const;

private:
    bool writeClient(const QString& name, int port);

    QTemporaryDir directory_;
    QProcess server_;
    int port_ = 0;
    QString error_;
};
