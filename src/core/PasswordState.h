#pragma once

#include <QString>

#include <memory>
#include <optional>

class Clock;
class Timer;

// What the password prompts leave behind: the text last typed (kept as typed, in
// memory only, so one protected command after another does not ask again), whether
// the administrator password is in force, and its countdown in minutes.
class PasswordState {
public:
    explicit PasswordState(Clock& clock);
    ~PasswordState();
    PasswordState(const PasswordState&) = delete;
    PasswordState& operator=(const PasswordState&) = delete;

    QString EnteredPassword;
    // The last prompt was cancelled (or closed with nothing done); EnteredPassword is then empty.
    bool EnteredPasswordCancelled = false;
    qint16 PasswordOK = 0; // -1 while the administrator password is in force
    qint32 PasswordMinutesLeft = 0;
    // Ticks every minute while a time limit runs.
    const std::unique_ptr<Timer> PasswordExpirationTimer;

    // The answer of a prompt: the typed text, or nullopt for a cancel.
    void enter(const std::optional<QString>& answer);
    std::optional<QString> entered() const;
    // Forgets the entered password: empty, and not a cancel.
    void forgetEnteredPassword();

    // Whether the entered text checks against a stored password (an empty stored
    // password is matched by the empty text); a cancel matches nothing.
    bool enteredMatches(const QString& storedPassword) const;

    // Each minute: one less; at 0 the password is forgotten and the timer stops.
    void PasswordExpirationTimer_Timer();
};
