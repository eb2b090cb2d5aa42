#pragma once

#include <QString>
#include <QStringList>

// One message to one address: a subject, a text, and files attached in order.
struct MailMessage {
    QString recipient;
    QString subject;
    QString text;
    QStringList attachmentPaths;
};

// Hands messages to the computer's mail system, whose own configuration holds
// the mail server and the sender.
class Mailer {
public:
    virtual ~Mailer() = default;

    // Returns when the mail system has taken the message; false, with the
    // reason in errorText(), when it refused it or could not be reached.
    virtual bool send(const MailMessage& message) = 0;
    virtual QString errorText() const = 0;
};
