/*
 * Reads the list of station directories, turns a stored directory into a usable path and tests
 * whether that path can be reached.
 */
#include "settings/StationDirectories.h"

#include "platform/TextFile.h"

#include <QDir>

std::optional<QStringList> ReadStationDirectoryList(const QString& appDirectory)
{
    const std::optional<QString> list = ReadTextFile(FindFileCaseBlind(appDirectory, QStringLiteral("NetList.txt")));
    if (!list)
        return std::nullopt;
    QStringList stations = SplitTextLines(*list);
    // A list file without entries gives an empty list, not nullopt.
    stations.removeAll(QString());
    return stations;
}

QString StationDirectoryPath(const QString& appDirectory, const QString& storedDirectory)
{
    // filePath returns an absolute path unchanged; only a relative one is put under appDirectory.
    return QDir(appDirectory).filePath(NativePath(storedDirectory));
}

bool StationDirectoryReachable(const QString& appDirectory, const QString& storedDirectory)
{
    return DirectoryHoldsOrdinaryFile(StationDirectoryPath(appDirectory, storedDirectory));
}
