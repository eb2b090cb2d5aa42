/*
 * Shows a short notice through the error window, filled in as a neutral, silent request.
 */
#include "settings/TimedMessage.h"

#include "platform/UserInterface.h"

void ShowTimedMessage(UserInterface& ui, const QString& text, int seconds)
{
    ErrorWindowRequest request;
    request.text = text;
    // Four ticks make a second: 5 seconds gives 20.
    request.ticks = seconds * 4;
    request.beepWhileCounting = false;
    request.style = ErrorWindowRequest::Style::Neutral;
    ui.showErrorWindow(request);
}
