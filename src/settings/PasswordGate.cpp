/*
 * Guards commands with the administrator and employee passwords and lets both be changed. Each
 * answer goes through PromptForPassword into the shared PasswordState, and the checks then compare
 * that state with the stored passwords in Settings instead of looking at the returned text.
 * Because a prompt for any password replaces the entered one, functions that ask for the employee
 * password save the administrator's entry first and put it back afterwards. PasswordOK is -1 for
 * an open gate and 0 for a closed one.
 */
#include "settings/PasswordGate.h"

#include "core/Program.h"
#include "platform/Clock.h"
#include "platform/PasswordHash.h"
#include "platform/UserInterface.h"
#include "settings/SettingsFile.h"

namespace {

constexpr int MinuteMilliseconds = 60000;

const QString incorrectPassword = QStringLiteral("The password is incorrect.  Please try again.");

void ShowOk(Program& program, const QString& text)
{
    program.platform.ui.messageBox(text, MessageButtons::Ok);
}

// Asks again after a wrong password; false when the person chose Cancel.
bool TryAgain(Program& program)
{
    // Any result other than Cancel counts as a wish to try again.
    return program.platform.ui.messageBox(incorrectPassword, MessageButtons::OkCancel) != MessageResult::Cancel;
}

// Whether the administrator password is entered, asking for it once when it is not;
// a wrong answer is refused with the message.
bool AdministratorConfirmed(Program& program, const QString& question, const QString& refusal)
{
    PasswordState& state = program.passwords;
    if (state.enteredMatches(program.settings.AdminPassword))
        return true;
    PromptForPassword(program, question);
    // The prompt has already put the answer into the state, so its return value is not needed
    // here.
    if (state.enteredMatches(program.settings.AdminPassword))
        return true;
    ShowOk(program, refusal);
    return false;
}

// Asks for a new password and its confirmation until both agree; nullopt on a cancel.
std::optional<QString> PromptNewPassword(Program& program, const QString& question, const QString& confirmation)
{
    for (;;) {
        const std::optional<QString> chosen = PromptForPassword(program, question);
        if (!chosen)
            return std::nullopt;
        const std::optional<QString> confirmed = PromptForPassword(program, confirmation);
        if (!confirmed)
            return std::nullopt;
        // Differing answers start over with the first question, without a message and without a
        // limit. Two empty answers agree as well, so the chosen password can be empty.
        if (*confirmed == *chosen)
            return chosen;
    }
}

} // namespace

std::optional<QString> PromptForPassword(Program& program, const QString& question)
{
    const std::optional<QString> answer = program.platform.ui.passwordPrompt(question);
    // A cancel is entered too, as nullopt, and so replaces the password entered before.
    program.passwords.enter(answer);
    return answer;
}

std::optional<QString> ConfirmTypedPassword(UserInterface& ui, const QString& typed)
{
    if (!typed.contains(u','))
        return typed;
    ui.messageBox(QStringLiteral("Sorry, commas are not allowed in the password string, please enter another password"),
                  MessageButtons::Ok);
    return std::nullopt;
}

bool CheckPassWord(Program& program)
{
    PasswordState& state = program.passwords;
    const Settings& settings = program.settings;
    // Closed first, so that leaving by Cancel leaves the gate shut.
    state.PasswordOK = 0;
    if (!state.enteredMatches(settings.AdminPassword)) {
        for (;;) {
            const std::optional<QString> answer =
                PromptForPassword(program, QStringLiteral("Please enter the Administrator password."));
            if (state.enteredMatches(settings.AdminPassword))
                break;
            // A cancelled prompt ends the loop at once; the message about a wrong password appears
            // only after a real answer.
            if (!answer || !TryAgain(program))
                return false;
        }
    }
    state.PasswordOK = -1;
    if (settings.PasswordMinutes <= 0)
        return true;
    // Every pass starts the full time again.
    state.PasswordExpirationTimer->stop();
    state.PasswordExpirationTimer->setInterval(MinuteMilliseconds);
    // The timer interval is one minute and the count of minutes is kept apart: a setting of 5
    // gives an interval of 60000 milliseconds and a count of 5. The count is set before the timer
    // starts.
    state.PasswordMinutesLeft = settings.PasswordMinutes;
    state.PasswordExpirationTimer->start();
    return true;
}

bool CheckVacationPassWord(Program& program)
{
    PasswordState& state = program.passwords;
    const Settings& settings = program.settings;
    if (settings.VacationPassword.isEmpty())
        return true;
    // Must be read before the first prompt, which overwrites the entered password.
    const std::optional<QString> remembered = state.entered();
    const bool administratorSignedIn = state.enteredMatches(settings.AdminPassword);
    bool given = false;
    for (;;) {
        const std::optional<QString> answer =
            PromptForPassword(program, QStringLiteral("Please enter employee password."));
        if (state.enteredMatches(settings.VacationPassword)) {
            given = true;
            // Leaves the loop instead of returning, so the administrator's entry is restored below
            // on success as well as on cancel.
            break;
        }
        if (!answer || !TryAgain(program))
            break;
    }
    if (administratorSignedIn)
        state.enter(remembered);
    return given;
}

void ChangeEmployeePassword(Program& program)
{
    PasswordState& state = program.passwords;
    Settings& settings = program.settings;
    if (!AdministratorConfirmed(program, QStringLiteral("Enter the present main administrator password."),
                                QStringLiteral("Administrator password is incorrect")))
        return;
    const std::optional<QString> administrator = state.entered();
    const std::optional<QString> chosen = PromptNewPassword(program, QStringLiteral("Enter the new Employee password."),
                                                            QStringLiteral("Confirm the new Employee password."));
    // Stands before the test for a cancel, so the administrator's entry comes back on both paths.
    state.enter(administrator);
    if (!chosen)
        return;
    settings.VacationPassword = StoredPasswordForm(*chosen);
    WriteSettingsFile(program);
}

void ChangeAdministratorPassword(Program& program)
{
    PasswordState& state = program.passwords;
    Settings& settings = program.settings;
    if (!AdministratorConfirmed(program, QStringLiteral("Enter the old administrator password."),
                                QStringLiteral("Old password is incorrect")))
        return;
    const std::optional<QString> chosen =
        PromptNewPassword(program, QStringLiteral("Enter the new administrator password."),
                          QStringLiteral("Confirm the new administrator password."));
    if (!chosen)
        return;
    // The confirmation stays entered, so the administrator stays signed in with the new password.
    settings.AdminPassword = StoredPasswordForm(*chosen);
    const bool stored = WriteSettingsFile(program);
    // The new password already holds in memory, even when the file could not be written.
    state.PasswordOK = -1;
    // A file that kept the old password has been reported; saying it was set would mislead.
    if (stored && !chosen->isEmpty())
        ShowOk(program,
               QStringLiteral("The password has been set.  To use it now, click Tools, UseMainAdministratorPassword."));
}

void UseMainAdministratorPassword(Program& program)
{
    PasswordState& state = program.passwords;
    // Forgotten in both cases. With an administrator password set, the next gate therefore asks
    // again; without one, PasswordOK ends at -1.
    state.forgetEnteredPassword();
    if (!program.settings.AdminPassword.isEmpty()) {
        state.PasswordOK = 0;
        return;
    }
    ShowOk(program,
           QStringLiteral(" There is no password entered.  Please use the Change Password item to create a password."));
    state.PasswordOK = -1;
}
