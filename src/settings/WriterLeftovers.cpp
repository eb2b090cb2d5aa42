/*
 * Clears the writers' leftovers, each directory with a pattern limited to the names expected
 * there. The start-up sweep runs the names sweep first, then those beside the settings file and
 * the log.
 */
#include "settings/WriterLeftovers.h"

#include "core/Program.h"
#include "platform/FileReplacement.h"
#include "platform/TextFile.h"

#include <QFileInfo>

void RemoveNamesWriterLeftovers(Program& program)
{
    // Matches a target name plus six characters, such as names.txt.Ab12Cd. The parentheses keep
    // the inner alternatives together when the patterns are joined with | below.
    const QString copies = QStringLiteral("(names|namemodrot[0-9]|namebakrot[0-9])\\.txt\\.[A-Za-z0-9]{6}");
    // The backup copies of earlier versions were made under this name.
    const QString earlierCopies = QStringLiteral("copy\\.[A-Za-z0-9]{6}\\.tmp");
    RemoveStaleTemporaryFiles(ResolvePath(program.settings.NamesDirectory),
                              QStringLiteral("NamesTemp[0-9]{1,4}\\.txt|") + copies + u'|' + earlierCopies);
}

void RemoveWriterLeftovers(Program& program)
{
    RemoveNamesWriterLeftovers(program);
    const QFileInfo settings(ResolvePath(program.settings.SettingsFilePath));
    RemoveStaleTemporaryFiles(settings.absolutePath(), ReplacementTemporaryPattern(settings.fileName()));
    // The log trim's scratch file.
    RemoveStaleTemporaryFiles(QFileInfo(ResolvePath(program.settings.LogFilePath)).absolutePath(),
                              QStringLiteral("LogTemp\\.txt"));
}
