#pragma once

#include "platform/Mailer.h"

class Clock;

// Mail through the system's sendmail interface ("sendmail -t -oi"): the message
// is built here and written to its standard input; the recipient travels in the
// headers only. The mail client's own configuration names the server.
class SendmailMailer final : public Mailer {
public:
    static constexpr const char* DefaultProgram = "/usr/sbin/sendmail";

    explicit SendmailMailer(Clock& clock, QString program = QString::fromLatin1(DefaultProgram));

    bool send(const MailMessage& message) override;
    QString errorText() const override { return error_; }

private:
    bool fail(const QString& reason);

    Clock& clock_;
    QString program_;
    QString error_;
};
