#include "admin/LogReset.h"

#include "core/Program.h"
#include "platform/FileReplacement.h"
#include "platform/SharedFile.h"
#include "platform/TextFile.h"
#include "platform/UserInterface.h"
#include "settings/PasswordGate.h"
#include "teststation/LogFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

const QString chooseAnother = QStringLiteral("Please choose another name.");

// One file, even when written with other letter case or through other directories or links.
bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo first(ResolvePath(a));
    const QFileInfo second(ResolvePath(b));
    if (first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath())
        return true;
    const auto directoryOf = [](const QFileInfo& file) {
        const QString canonical = QFileInfo(file.absolutePath()).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(file.absolutePath()) : canonical;
    };
    return directoryOf(first) == directoryOf(second)
           && first.fileName().compare(second.fileName(), Qt::CaseInsensitive) == 0;
}

// The backup's path: the answer in capitals, as the program has always named it; a
// name without a directory is taken in the program directory. Existing directories
// are found whatever their letter case.
QString BackupPath(const Program& program, const QString& capitals)
{
    const QString native = NativePath(capitals);
    const QString path = QDir::isAbsolutePath(native) ? native : QDir(program.currentDirectory).filePath(native);
    return ResolvePath(QDir::cleanPath(path));
}

// The log as it stands, under its lock, replacing the backup in one step; the
// copy keeps the log's time and permissions. The bytes copied, or nullopt.
std::optional<qint64> CopyHeldLog(SharedFile& log, const QString& backupPath)
{
    const std::optional<QByteArray> bytes = log.readAll();
    if (!bytes)
        return std::nullopt;
    FileReplacement backup(backupPath);
    if (!backup.open() || !backup.write(*bytes) || !backup.takeModeAndTimeOf(log.path()) || !backup.finish()
        || !backup.moveIntoPlace()) {
        backup.discard();
        return std::nullopt;
    }
    return bytes->size();
}

bool CopyLog(Program& program, const QString& backupPath)
{
    const LogRewriteHold hold(program);
    std::optional<SharedFile> log = OpenLogForRewrite(program);
    return log && CopyHeldLog(*log, backupPath);
}

// The backup brought up to date under the lock, then the log deleted. What a
// writer without the lock appended meanwhile follows in the backup.
bool DeleteLog(Program& program, const QString& backupPath)
{
    const LogRewriteHold hold(program);
    std::optional<SharedFile> log = OpenLogForRewrite(program);
    if (!log)
        return false;
    const std::optional<qint64> copied = CopyHeldLog(*log, backupPath);
    if (!copied || !QFile::remove(log->path()))
        return false;
    const std::optional<QByteArray> late = log->readLateAppends(*copied);
    if (late && !late->isEmpty())
        if (std::optional<SharedFile> backup =
                SharedFile::open(backupPath, SharedFile::Mode::Append, SharedFile::Lock::None))
            backup->append(*late);
    return true;
}

} // namespace

bool IsProgramDataFile(const Program& program, const QString& path)
{
    const Settings& s = program.settings;
    QStringList files{s.LogFilePath,      s.SettingsFilePath, s.NamesFilePath,      s.AutoGenFile,
                      s.AutoGenHelpFile,  s.NamesDbHelpFile,  s.LogDbHelpFile,      s.VacationHelpPath,
                      s.StationsHelpPath, s.ReaderHelpPath,   s.HelpTxtPath,        s.NetworkHelpPath,
                      s.TagTemplatePath,  s.TesterManualPath, s.DistributorLogoPath};
    for (const char* name : {"NetList.txt", "SerialPorts.txt"})
        files.append(s.AppDirectory + QLatin1String(name));
    for (int k = 1; k <= 7; ++k) {
        if (k <= 5)
            files.append(s.NamesDirectory + QStringLiteral("NameModRot%1.txt").arg(k));
        files.append(s.NamesDirectory + QStringLiteral("NameBakRot%1.txt").arg(k));
    }
    return std::any_of(files.begin(), files.end(),
                       [&](const QString& file) { return !file.isEmpty() && SameFile(file, path); });
}

void ResetLogFileCommand(Program& program)
{
    if (!CheckPassWord(program))
        return;
    UserInterface& ui = program.platform.ui;
    const QString answer = ui.inputBox(QStringLiteral("Name of file to copy Log.txt to: "),
                                       QStringLiteral("Name of Log.txt backup file"), QStringLiteral("LOG2.TXT"))
                               .value_or(QString())
                               .toUpper();
    const QString backupPath = answer.isEmpty() ? QString() : BackupPath(program, answer);
    if (answer.isEmpty() || IsProgramDataFile(program, backupPath)) {
        ui.messageBox(chooseAnother, MessageButtons::Ok);
        return;
    }
    if (QFileInfo::exists(backupPath)
        && ui.messageBox(backupPath + QStringLiteral(" already exists.  Replace it?"), MessageButtons::YesNo)
               != MessageResult::Yes)
        return;
    if (!CopyLog(program, backupPath)) {
        ui.messageBox(QStringLiteral(" The log file was not copied due to an error, so the file will not be reset."),
                      MessageButtons::Ok);
        return;
    }
    if (ui.messageBox(QStringLiteral("Reset the logging file Log.txt?"), MessageButtons::YesNo) != MessageResult::Yes)
        return;
    if (!DeleteLog(program, backupPath))
        ui.messageBox(QStringLiteral(" The log file was not reset (i.e. not deleted)."), MessageButtons::Ok);
}
