/*
 * Keeps the last prompt's answer as a text and a cancelled flag, and drops it when the minute
 * countdown ends. The constructor ties the timer to that countdown but does not start it.
 */
#include "core/PasswordState.h"

#include "platform/Clock.h"
#include "platform/PasswordHash.h"

PasswordState::PasswordState(Clock& clock) : PasswordExpirationTimer(clock.createTimer())
{
    PasswordExpirationTimer->setTimeoutHandler([this] { PasswordExpirationTimer_Timer(); });
}

// Defined here because the header only forward-declares Timer, and unique_ptr needs the whole type
// to delete it.
PasswordState::~PasswordState() = default;

void PasswordState::enter(const std::optional<QString>& answer)
{
    EnteredPassword = answer.value_or(QString());
    EnteredPasswordCancelled = !answer.has_value();
}

std::optional<QString> PasswordState::entered() const
{
    return EnteredPasswordCancelled ? std::nullopt : std::optional<QString>(EnteredPassword);
}

void PasswordState::forgetEnteredPassword()
{
    enter(QString());
}

bool PasswordState::enteredMatches(const QString& storedPassword) const
{
    return !EnteredPasswordCancelled && VerifyPassword(EnteredPassword, storedPassword);
}

void PasswordState::PasswordExpirationTimer_Timer()
{
    --PasswordMinutesLeft;
    if (PasswordMinutesLeft > 0)
        return;
    forgetEnteredPassword();
    PasswordOK = 0;
    PasswordExpirationTimer->stop();
}
