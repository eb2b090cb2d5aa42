/*
 * Builds the whole message in memory, then hands it to the mail program as a child process and
 * waits in a local event loop for its end. The recipient and the attachments are checked before
 * the process starts, so a message with an unreadable attachment is not sent in part. Success
 * means that the program ended normally with exit status 0; it does not tell whether the mail was
 * delivered. Failures found here go through fail, which keeps the text for errorText until the
 * next send clears it.
 */
#include "platform/qt/SendmailMailer.h"

#include "platform/Clock.h"
#include "platform/MimeMessage.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {

// A mail server that never answers must not hold the program for ever.
constexpr int SendingLimitMs = 5 * 60 * 1000;

} // namespace

SendmailMailer::SendmailMailer(Clock& clock, QString program) : clock_(clock), program_(std::move(program)) {}

bool SendmailMailer::fail(const QString& reason)
{
    error_ = reason;
    return false;
}

bool SendmailMailer::send(const MailMessage& message)
{
    error_.clear();
    // A line break is below 0x20 too. With -t the recipients are read from the headers, so a break
    // inside the address could begin a header of its own.
    for (QChar c : message.recipient)
        if (c.unicode() < 0x20)
            return fail(QStringLiteral("The address holds a control character."));

    QList<MimeAttachment> attachments;
    for (const QString& path : message.attachmentPaths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("Could not read the attachment ") + path + QStringLiteral(": ")
                        + file.errorString());
        attachments.append({QFileInfo(path).fileName(), file.readAll()});
        // readAll returns what it got even when reading broke off, so only the error state tells a
        // shortened attachment from a whole one.
        if (file.error() != QFileDevice::NoError)
            return fail(QStringLiteral("Could not read the attachment ") + path + QStringLiteral(": ")
                        + file.errorString());
    }
    const QByteArray bytes = BuildMimeMessage(message, attachments, clock_.now());

    // The program's events go on while the mail client talks to its server.
    QProcess process;
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&process, &QProcess::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // A program that fails to start sends no finished signal, so this error has to end the loop
    // itself. After a crash finished still follows.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);

    process.setStandardOutputFile(QProcess::nullDevice());
    // -t takes the recipients from the headers; -oi keeps a line holding a single dot from ending
    // the message.
    process.start(program_, {QStringLiteral("-t"), QStringLiteral("-oi")});
    if (!process.waitForStarted())
        return fail(QStringLiteral("The mail program ") + program_ + QStringLiteral(" could not be started: ")
                    + process.errorString());
    process.write(bytes);
    // The end of its input tells the program that the message is complete; without it the program
    // would wait for more until the limit.
    process.closeWriteChannel();
    limit.start(SendingLimitMs);
    // The process may have ended before this point, and a quit sent before exec is lost. Entering
    // the loop then would wait the full 300000 ms for nothing.
    if (!finished && process.state() != QProcess::NotRunning)
        loop.exec();
    // The loop also ends on the timer, so the state is asked once more for a process that ended
    // just then.
    finished = finished || process.state() == QProcess::NotRunning;
    if (!finished) {
        process.kill();
        process.waitForFinished();
        return fail(QStringLiteral("The mail program ") + program_
                    + QStringLiteral(" did not finish within 5 minutes."));
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return fail(QStringLiteral("The mail program ") + program_ + QStringLiteral(" ended abnormally."));
    if (process.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return fail(QStringLiteral("The mail program ") + program_
                    + QStringLiteral(" refused the message (exit status ") + QString::number(process.exitCode())
                    + QStringLiteral(")") + (said.isEmpty() ? QString() : QStringLiteral(": ") + said));
    }
    return true;
}
