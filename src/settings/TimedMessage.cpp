#include "settings/TimedMessage.h"

#include "platform/UserInterface.h"
#include "settings/ErrorWindow.h"

void ShowTimedMessage(UserInterface& ui, const QString& text, int seconds)
{
    ErrorWindowRequest request;
    request.text = text;
    request.ticks = seconds * (1000 / ErrorWindowCountdown::TickMilliseconds);
    request.beepWhileCounting = false;
    request.style = ErrorWindowRequest::Style::Neutral;
    ui.showErrorWindow(request);
}

void SoundAlarmBeeps(UserInterface& ui)
{
    for (int beep = 0; beep < 9; ++beep)
        ui.beep();
}
