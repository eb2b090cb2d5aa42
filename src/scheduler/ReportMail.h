#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct Program;

// The mail of the report scheduler: a report's .TXT and .CSV files as message
// text and attachments, as the attachment bits (1 text, 2 .CSV, 4 .TXT) and the
// size of the .TXT file choose, and one-line notices.

enum class ReportMessageKind {
    Text,      // the report as message text
    AllThree,  // text, .CSV and .TXT
    BothFiles, // .CSV and .TXT
    TextAndCsv,
    TextAndTxt,
    CsvAlone,
    TxtAlone,
};

// The messages each address gets, in sending order, for attachment bits (only
// bits 1, 2 and 4 count) and a .TXT file of txtLength bytes: large reports
// travel in several messages.
std::vector<ReportMessageKind> PlanReportMessages(int attachmentBits, qint64 txtLength);

// The addresses of an address word, separated by ";", blanks at both ends
// removed and empty ones left out.
QStringList SplitAddressList(const QString& addressWord);

// Why the mail system must not be given this address (one that could read as
// an option or as several addresses), or the empty text when it may.
QString AddressRefusal(const QString& address);

// Mails a report to each address of the address word (nothing for a word of 3
// characters or fewer, as "no "). A .TXT file that cannot be read, or a message
// the mail system refuses, sets schedulerStopped to -1 and ends this mail with a
// message box.
void SendEmailTo(Program& program, qint16& schedulerStopped, const QString& Eadr, const QString& FName,
                 const QString& FcsvName);

// Mails the notice, " on " and today's date as subject and text to each address.
// A message the mail system refuses sets schedulerStopped to -1 and ends the
// mail with a message box.
void SendEmailMsgTo(Program& program, qint16& schedulerStopped, const QString& Eadr, const QString& Msg);
