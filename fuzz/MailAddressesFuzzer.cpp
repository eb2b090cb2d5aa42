// The mail address word of a GENREPORTS.TXT task, split into addresses; each
// address the scheduler may mail must stay one address in the message it hands
// to the mail system (which takes the recipients from the headers).
#include "FuzzInput.h"

#include "platform/Mailer.h"
#include "platform/MimeMessage.h"
#include "platform/TextFile.h"
#include "scheduler/ReportMail.h"

#include <QDateTime>
#include <QTimeZone>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QDateTime date(QDate(2026, 12, 15), QTime(9, 0), QTimeZone::utc());
    const QString word = DecodeText(InputBytes(data, size));
    for (const QString& address : SplitAddressList(word)) {
        if (address.isEmpty() || address.contains(u';'))
            Stop("an address of the list is empty or holds the separator");
        if (!AddressRefusal(address).isEmpty())
            continue;
        const QByteArray message = BuildMimeMessage(
            {address, QStringLiteral("REPORT.TXT for 12/15/2026"), QStringLiteral("text"), {}}, {}, date);
        const QByteArray toLine = "To: " + address.toUtf8() + '\n';
        if (!message.startsWith(toLine) || address.contains(u'\n') || address.contains(u'\r'))
            Stop("an address that may be mailed is not one To line");
        if (!message.sliced(toLine.size()).startsWith("Subject: "))
            Stop("an address that may be mailed adds a header");
    }
    return 0;
}
