#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// NetList.txt in the program directory: the directories of the test stations
// that run their own copy of the system, one a line, as the server reaches them
// (on Linux, a mounted share). A line is used as written, blanks included; empty
// lines are skipped. A relative line is taken from the program directory.

// The lines that name a station; nullopt when there is no list.
std::optional<QStringList> ReadStationDirectoryList(const QString& appDirectory);

// The directory a line or a drive root ("i:\") stands for, as a path of this computer.
QString StationDirectoryPath(const QString& appDirectory, const QString& storedDirectory);

// A station directory is reachable when it holds at least one ordinary file:
// an empty share is taken for one that is not mounted.
bool StationDirectoryReachable(const QString& appDirectory, const QString& storedDirectory);
