/*
 * Runs a Python SMTP server as a child process and writes two shell scripts that act as sendmail,
 * one relaying to that server and one to port 1. The constructor's steps build on each other: the
 * mail directory is made before the server gets its path, and the server's port is known before
 * the client files are written. deliveries() reads the messages back from the mail directory.
 */
#include "support/SmtpSink.h"

#include "support/HelperProcess.h"

#include <QDir>
#include <QFile>

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");
const QString SendmailClient = QStringLiteral("/usr/sbin/sendmail");

bool WriteFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions)
{
    QFile file(path);
    // write() may only fill QFile's buffer, so a full disk can show as late as flush(); the size
    // check alone would miss it.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
           && file.setPermissions(permissions) && file.flush();
}

} // namespace

SmtpSink::SmtpSink()
{
    if (!QFile::exists(SendmailClient)) {
        error_ = SendmailClient + QStringLiteral(" is missing: install msmtp-mta");
        return;
    }
    QDir(directory_.path()).mkdir(QStringLiteral("mail"));
    // Error output stays out of the port line and is kept for the message below.
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.start(Python, {QStringLiteral(TOLVANE_SOURCE_DIR "/tests/support/smtp_sink.py"),
                           directory_.filePath(QStringLiteral("mail"))});
    // The server says its port as soon as it listens.
    const QByteArray portLine = FirstLineOf(server_);
    if (portLine.isEmpty()) {
        error_ = QStringLiteral("the SMTP sink did not start (install python3-aiosmtpd): ")
                 + QString::fromLocal8Bit(server_.readAllStandardError());
        return;
    }
    const int port = portLine.trimmed().toInt();
    if (port <= 0 || !writeClient(QStringLiteral("sendmail"), port)
        || !writeClient(QStringLiteral("sendmail-nowhere"), 1)) {
        error_ = QStringLiteral("the SMTP sink gave no port, or the client could not be set up");
        return;
    }
    // Set last, because isRunning() goes by it: after any earlier return it is still 0.
    port_ = port;
}

SmtpSink::~SmtpSink()
{
    server_.kill();
    server_.waitForFinished();
}

bool SmtpSink::writeClient(const QString& name, int port)
{
    const QString configuration = directory_.filePath(name + QStringLiteral(".msmtprc"));
    const QByteArray settings = "account default\n"
                                "host 127.0.0.1\n"
                                "port "
                                + QByteArray::number(port)
                                + "\n"
                                  "auth off\n"
                                  "tls off\n"
                                  "from tolvane-test@localhost\n";
    // exec makes the client's exit status the script's own, and "$@" passes the mailer's arguments
    // on unchanged, spaces included.
    const QByteArray script =
        "#!/bin/sh\nexec " + SendmailClient.toUtf8() + " --file='" + configuration.toUtf8() + "' \"$@\"\n";
    return WriteFile(configuration, settings, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
           && WriteFile(directory_.filePath(name), script,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

std::vector<SmtpSink::Delivery> SmtpSink::deliveries() const
{
    std::vector<Delivery> found;
    const QDir mail(directory_.filePath(QStringLiteral("mail")));
    for (const QString& name : mail.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        QFile message(mail.filePath(name));
        // Dropping the four characters of ".eml" pairs the files: "7.eml" goes with "7.rcpt".
        QFile recipients(mail.filePath(name.chopped(4) + QStringLiteral(".rcpt")));
        // A message counts as delivered only when both of its files can be opened.
        if (!message.open(QIODevice::ReadOnly) || !recipients.open(QIODevice::ReadOnly))
            continue;
        found.push_back({QString::fromUtf8(recipients.readAll()).split(u'\n', Qt::SkipEmptyParts), message.readAll()});
    }
    return found;
}
