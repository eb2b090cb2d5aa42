/*
 * Sweeps up leftover temporary files by passing a directory and one shared name pattern to
 * RemoveStaleTemporaryFiles. The names sweep covers a single directory; the full sweep first
 * gathers its directories in a set, so one that holds several configured files is swept once.
 */
#include "settings/StaleTemporaryFiles.h"

#include "core/Program.h"
#include "platform/FileReplacement.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

QString LeftoverPattern()
{
    return TemporaryFilePattern()
           + QStringLiteral("|NamesTemp[0-9]{1,4}\\.txt|LogTemp\\.txt|copy\\.[A-Za-z0-9]{6}\\.tmp");
}

QString DirectoryOf(const QString& storedPath)
{
    return QDir::cleanPath(QFileInfo(ResolvePath(storedPath)).absolutePath());
}

} // namespace

void RemoveStaleNamesTemporaryFiles(Program& program)
{
    RemoveStaleTemporaryFiles(ResolvePath(program.settings.NamesDirectory), LeftoverPattern());
}

void RemoveAllStaleTemporaryFiles(Program& program)
{
    const Settings& s = program.settings;
    // AppDirectory is itself a directory, so its whole path is kept, where DirectoryOf drops the
    // file name. Both are cleaned so that equal directories compare equal in the set.
    QSet<QString> directories{QDir::cleanPath(QFileInfo(ResolvePath(s.AppDirectory)).absoluteFilePath())};
    for (const QString* file :
         {&s.NamesFilePath, &s.LogFilePath, &s.ReportTxtPath, &s.ReportCsvPath, &s.SettingsFilePath, &s.AutoGenFile})
        if (!file->isEmpty())
            directories.insert(DirectoryOf(*file));
    const QString pattern = LeftoverPattern();
    for (const QString& directory : directories)
        RemoveStaleTemporaryFiles(directory, pattern);
}
