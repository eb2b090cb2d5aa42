#include "settings/CommaNotices.h"

#include "platform/UserInterface.h"

bool TellOfCommas(UserInterface& ui, QStringView text, const char* message)
{
    if (!text.contains(u','))
        return false;
    if (message)
        ui.messageBox(QString::fromLatin1(message), MessageButtons::Ok);
    return true;
}
