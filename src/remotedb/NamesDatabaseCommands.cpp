#include "remotedb/NamesDatabaseCommands.h"

#include "core/Program.h"
#include "platform/BusyPointer.h"
#include "platform/UserInterface.h"
#include "remotedb/DatabaseSettingsWindows.h"
#include "remotedb/NamesImportExport.h"
#include "settings/PasswordGate.h"

namespace {

bool Confirmed(Program& program, const QString& question)
{
    return program.platform.ui.messageBox(question, MessageButtons::YesNo) == MessageResult::Yes;
}

} // namespace

void ImportNamesCommand(Program& program)
{
    if (!CheckPassWord(program))
        return;
    BusyPointer busy(program.platform.ui);
    if (Confirmed(program, ImportNamesQuestion()))
        ImportNamesFromRemoteDatabase(program);
}

void ExportNamesCommand(Program& program)
{
    if (!CheckPassWord(program))
        return;
    BusyPointer busy(program.platform.ui);
    const QString question =
        program.settings.NamesDbSqlDelete.size() < 10
            ? QStringLiteral("This action will append all names in the Names.txt file to the Remote data base with "
                             "the possibility of duplicating names that already exist.  Procede?")
            : QStringLiteral("Warning - this action will delete all names from the Remote data base and replace them "
                             "with those that are in the names.txt file.  Procede?");
    if (Confirmed(program, question))
        ExportNamesToRemoteDatabase(program);
}
