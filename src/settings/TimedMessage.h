#pragma once

#include <QString>

class UserInterface;

// A notice that closes itself after the given seconds (or on OK), in neutral colours without beeps.
void ShowTimedMessage(UserInterface& ui, const QString& text, int seconds);

// Nine beeps in a row.
void SoundAlarmBeeps(UserInterface& ui);
