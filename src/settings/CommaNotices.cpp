/*
 * Detecting and replacing commas are separate steps: TellOfCommas leaves the text unchanged and
 * returns true even without a message, while WithoutCommas edits its own copy.
 */
#include "settings/CommaNotices.h"

#include "platform/UserInterface.h"

bool TellOfCommas(UserInterface& ui, QStringView text, const char* message)
{
    if (!text.contains(u','))
        return false;
    if (message)
        ui.messageBox(QString::fromUtf8(message), MessageButtons::Ok);
    return true;
}

QString CommaNoticeFor(const QString& fieldName)
{
    return QStringLiteral("Sorry, commas are not allowed in the ") + fieldName + u'.';
}

QString WithoutCommas(QString text, QChar replacement)
{
    return text.replace(u',', replacement);
}
