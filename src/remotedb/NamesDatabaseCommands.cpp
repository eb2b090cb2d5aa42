/*
 * Runs the names import and export as commands: the password check first, then a Yes/No question,
 * then the transfer. A refusal at either step returns with the names untouched.
 */
#include "remotedb/NamesDatabaseCommands.h"

#include "core/Program.h"
#include "platform/BusyPointer.h"
#include "platform/UserInterface.h"
#include "remotedb/DatabaseSettingsWindows.h"
#include "remotedb/NamesImportExport.h"
#include "settings/PasswordGate.h"

namespace {

// Any answer other than Yes counts as a refusal.
bool Confirmed(Program& program, const QString& question)
{
    return program.platform.ui.messageBox(question, MessageButtons::YesNo) == MessageResult::Yes;
}

} // namespace

void ImportNamesCommand(Program& program)
{
    if (!CheckPassWord(program))
        return;
    // Created after the password check and held to the end of the function, so it spans the
    // question and the transfer.
    BusyPointer busy(program.platform.ui);
    if (Confirmed(program, ImportNamesQuestion()))
        ImportNamesFromRemoteDatabase(program);
}

void ExportNamesCommand(Program& program)
{
    if (!CheckPassWord(program))
        return;
    BusyPointer busy(program.platform.ui);
    if (Confirmed(program, ExportNamesQuestion(program.settings, ExportQuestionWording::Menu)))
        ExportNamesToRemoteDatabase(program);
}
