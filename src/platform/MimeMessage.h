#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

struct MailMessage;

struct MimeAttachment {
    QString fileName;
    QByteArray content;
};

// The message as the sendmail interface takes it: headers (the recipient in To,
// the subject encoded when it is not plain ASCII), the text in UTF-8 and each
// attachment in base64, with LF line ends. A message without attachments is a
// single text part; otherwise a multipart/mixed message whose boundary cannot
// occur inside a base64 part.
QByteArray BuildMimeMessage(const MailMessage& message, const QList<MimeAttachment>& attachments, const QDateTime& date);
