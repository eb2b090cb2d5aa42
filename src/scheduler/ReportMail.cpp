/*
 * Turns a report file into one or more mail messages and sends them address by address.
 * SendEmailTo reads the .TXT file, lets PlanReportMessages decide from the settings and the length
 * how the parts are grouped, and has ReportMessage build each message just before it is sent. A
 * failed read or send sets the caller's schedulerStopped and ends the mail, whereas a refused
 * address is only reported and passed over. SendEmailMsgTo goes the same way with one short text
 * and no files.
 */
#include "scheduler/ReportMail.h"

#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/Mailer.h"
#include "platform/SystemInfo.h"
#include "platform/TextFile.h"
#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"
#include "reports/ReportFormat.h"

#include <QFile>

#include <algorithm>

namespace {

// Above these .TXT sizes the parts of a report travel apart.
constexpr qint64 AllThreeLimit = 330000;
constexpr qint64 TogetherLimit = 1000000;
// The message text holds at most this much of the report.
constexpr qsizetype BodyLimit = 2000000;

using Kind = ReportMessageKind;

QString DateText(Program& program)
{
    return ShortDate(program.platform.system.locale(), program.platform.clock.today());
}

MailMessage ReportMessage(Kind kind, const QString& address, const QString& body, const QString& FName,
                          const QString& FcsvName, const QString& date)
{
    const QString subject = FName + QStringLiteral(" for ") + date;
    const QString attached = subject + QStringLiteral(" is attached");
    switch (kind) {
    case Kind::Text: return {address, subject, body, {}};
    case Kind::AllThree: return {address, subject, body, {FcsvName, FName}};
    case Kind::BothFiles: return {address, subject, QStringLiteral("See attached files"), {FcsvName, FName}};
    case Kind::TextAndCsv: return {address, attached, body, {FcsvName}};
    case Kind::TextAndTxt: return {address, attached, body, {FName}};
    case Kind::CsvAlone:
        return {address,
                FcsvName + QStringLiteral(" for ") + date + QStringLiteral(" is attached"),
                QStringLiteral("See attached .csv file"),
                {FcsvName}};
    case Kind::TxtAlone: return {address, attached, QStringLiteral("See attached .txt file"), {FName}};
    }
    // Each kind returns inside the switch, so only a value outside the enumeration comes here.
    return {};
}

void ShowMailError(Program& program, const QString& text)
{
    program.platform.ui.messageBox(text, MessageButtons::Ok, MessageIcon::Critical);
}

// The addresses that may be mailed; each refused one is named in a message box.
QStringList UsableAddresses(Program& program, const QString& Eadr, const QString& errorPrefix)
{
    QStringList usable;
    // One refused address does not hold back the others, which keep their order.
    for (const QString& address : SplitAddressList(Eadr)) {
        const QString refusal = AddressRefusal(address);
        if (refusal.isEmpty())
            usable << address;
        else
            ShowMailError(program, errorPrefix + address + QStringLiteral("  ") + refusal);
    }
    return usable;
}

} // namespace

std::vector<ReportMessageKind> PlanReportMessages(int attachmentBits, qint64 txtLength)
{
    const bool text = attachmentBits & 1;
    const bool csv = attachmentBits & 2;
    const bool txt = attachmentBits & 4;
    std::vector<Kind> plan;
    // Three parts either travel together here or all apart, since the pairing below needs exactly
    // two. With 400,000 bytes, bits 7 give Text, CsvAlone and TxtAlone, while bits 6 still give
    // BothFiles because that is under TogetherLimit.
    if (text && csv && txt && txtLength <= AllThreeLimit)
        return {Kind::AllThree};
    const bool together = txtLength <= TogetherLimit;
    const int parts = int(text) + int(csv) + int(txt);
    if (parts == 2 && together) {
        if (!text)
            return {Kind::BothFiles};
        // The message text is one of the two parts here, so exactly one of the files is the other.
        return {csv ? Kind::TextAndCsv : Kind::TextAndTxt};
    }
    if (text)
        plan.push_back(Kind::Text);
    if (csv)
        plan.push_back(Kind::CsvAlone);
    if (txt)
        plan.push_back(Kind::TxtAlone);
    // Without any of the three bits the plan is empty and SendEmailTo sends nothing.
    return plan;
}

QStringList SplitAddressList(const QString& addressWord)
{
    QStringList addresses;
    for (const QString& part : addressWord.split(u';')) {
        const QString address = TrimBlanks(part).toString();
        if (!address.isEmpty())
            addresses << address;
    }
    return addresses;
}

QString AddressRefusal(const QString& address)
{
    // isSpace already covers tabs and line breaks; the test below 0x20 adds the other control
    // characters.
    const bool unsafe = address.startsWith(u'-') || std::any_of(address.begin(), address.end(), [](QChar c) {
                            return c.isSpace() || c.unicode() < 0x20 || c == u'<' || c == u'>' || c == u',';
                        });
    if (!unsafe)
        return {};
    return QStringLiteral("The address may not begin with \"-\" or hold a blank, a line break, \"<\", \">\" or \",\".");
}

void SendEmailTo(Program& program, qint16& schedulerStopped, const QString& Eadr, const QString& FName,
                 const QString& FcsvName)
{
    // A schedule line without an address gets "no " from ParseTaskLine. That is exactly three
    // characters, so such a task ends here without a mail or a message.
    if (Eadr.size() <= 3 || (FName.isEmpty() && FcsvName.isEmpty()))
        return;
    // The report is read whatever the parts chosen, so a missing .TXT file stops the mail.
    QFile file(ResolvePath(FName));
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // readAll returns only bytes, so an empty or short result does not tell a read error from a
    // small file; error() does. The test stands before close because isOpen is false afterwards.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        schedulerStopped = -1;
        ShowMailError(program, QStringLiteral(" Error opening (while sending email) the file ") + FName
                                   + QStringLiteral("  ") + file.errorString());
        return;
    }
    file.close();
    QString body = DecodeText(bytes);
    qint64 length = bytes.size();
    if (length > BodyLimit) {
        body = body.left(BodyLimit)
               + QStringLiteral(" Remainder of report was too long to send.  This is the first 2000000 characters.  "
                                "Please see attachment.");
        // Capping the length does not change the plan: 2,000,000 is still above both limits that
        // PlanReportMessages compares it with.
        length = BodyLimit;
    }

    const QString date = DateText(program);
    const std::vector<Kind> plan = PlanReportMessages(program.settings.EmailAttachments, length);
    const QString errorPrefix = QStringLiteral(" Error1 sending email to ");
    Mailer& mailer = program.platform.mail;
    // The list is built once before the first send, so the boxes for refused addresses all come
    // first. Each address then gets its whole plan before the next one has its turn, and a failed
    // send leaves the remaining messages and addresses without mail.
    for (const QString& address : UsableAddresses(program, Eadr, errorPrefix))
        for (Kind kind : plan) {
            MailMessage message = ReportMessage(kind, address, body, FName, FcsvName, date);
            // Only the attachment paths are resolved. Subject and text keep the file names as the
            // caller gave them.
            for (QString& path : message.attachmentPaths)
                path = ResolvePath(path);
            if (!mailer.send(message)) {
                // While the mail system refuses, every due task would bring its box: the scheduler stops.
                schedulerStopped = -1;
                ShowMailError(program, errorPrefix + address + QStringLiteral("  ") + mailer.errorText());
                return;
            }
        }
}

void SendEmailMsgTo(Program& program, qint16& schedulerStopped, const QString& Eadr, const QString& Msg)
{
    if (Eadr.size() <= 3 || Msg.isEmpty())
        return;
    const QString text = Msg + QStringLiteral(" on ") + DateText(program);
    const QString errorPrefix = QStringLiteral(" Error2 sending message to email address ");
    Mailer& mailer = program.platform.mail;
    for (const QString& address : UsableAddresses(program, Eadr, errorPrefix))
        if (!mailer.send({address, text, text, {}})) {
            schedulerStopped = -1;
            ShowMailError(program, errorPrefix + address + QStringLiteral("  ") + mailer.errorText());
            return;
        }
}
