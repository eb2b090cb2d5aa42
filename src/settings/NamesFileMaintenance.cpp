/*
 * Rewrites the names file in alphabetical order, reloads it when it changed on disk, copies it to
 * the test stations and backs it up. The sort works in two steps: SortedNamesRows only computes
 * row numbers from the employee table, and SortNamesFile hands them to the writer, so the table in
 * memory changes when LoadNamesFile runs afterwards. The three command functions pass the password
 * gate first and then call the plain functions, which ask for no password themselves.
 */
#include "settings/NamesFileMaintenance.h"

#include "core/Program.h"
#include "platform/BusyPointer.h"
#include "platform/FileReplacement.h"
#include "platform/TextFile.h"
#include "platform/UserInterface.h"
#include "settings/NamesFile.h"
#include "settings/PasswordGate.h"
#include "settings/StationDirectories.h"
#include "settings/TimedMessage.h"

#include <QFileInfo>
#include <QSet>

#include <numeric>

namespace {

constexpr qint32 IdsComparedAbove = 3;
constexpr int StationMessageSeconds = 3;

} // namespace

std::vector<qint32> SortedNamesRows(const EmployeeTable& table)
{
    const qint32 count = std::max(table.EmployeeCount, qint32(0));
    // Each row's upper-cased last and first name, letter by letter, in one buffer.
    struct Key {
        qsizetype start;
        qsizetype lastLength;
        qsizetype firstLength;
    };
    qsizetype total = 0;
    for (qint32 row = 0; row < count; ++row)
        total += table[row].EmployeeLastName.size() + table[row].EmployeeFirstName.size();
    QString letters;
    letters.reserve(total);
    std::vector<Key> keys;
    keys.reserve(size_t(count));
    const auto appendUpper = [&letters](const QString& name) {
        // Upper-casing one QChar at a time keeps the length unchanged, which the reserved total
        // and the lengths stored in the keys depend on. Upper-casing the whole string could
        // lengthen it, as a sharp s becomes two letters.
        for (const QChar c : name)
            letters.append(c.toUpper());
        return name.size();
    };
    for (qint32 row = 0; row < count; ++row) {
        const qsizetype start = letters.size();
        const qsizetype lastLength = appendUpper(table[row].EmployeeLastName);
        // The first name is appended directly behind the last name, so one start and two lengths
        // describe both. "Lee", "Ann" as the first row gives {0, 3, 3}, and the next row starts at
        // 6.
        keys.push_back({start, lastLength, appendUpper(table[row].EmployeeFirstName)});
    }
    // Taken only once the buffer is complete, because the views made below point into it.
    const QStringView all(letters);
    const auto last = [&](qint32 row) {
        const Key& key = keys[size_t(row)];
        return all.mid(key.start, key.lastLength);
    };
    const auto first = [&](qint32 row) {
        const Key& key = keys[size_t(row)];
        return all.mid(key.start + key.lastLength, key.firstLength);
    };
    // By character code; of equal names the earlier row first.
    const auto before = [&](qint32 a, qint32 b) {
        const int byLast = last(a).compare(last(b));
        return byLast != 0 ? byLast < 0 : first(a).compare(first(b)) < 0;
    };
    std::vector<qint32> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), before);

    std::vector<qint32> kept;
    kept.reserve(order.size());
    QSet<QStringView> ids;
    ids.reserve(count);
    // Equal names are neighbours after the sort, so a look at the previous position is enough. The
    // comparison is with that position and not with the last kept row: of three equal names the
    // second and the third are both dropped.
    for (size_t position = 0; position < order.size(); ++position) {
        const qint32 row = order[position];
        if (position > 0) {
            const qint32 previous = order[position - 1];
            if (last(row) == last(previous) && first(row) == first(previous))
                continue;
        }
        // The count is the one before any name was dropped. IDs are compared as held, without
        // upper-casing, and the row that comes first by name wins: if Young in row 0 and Adams in
        // row 2 share an ID, Adams stays.
        if (count > IdsComparedAbove) {
            const QStringView id = table[row].EmployeeId;
            if (ids.contains(id))
                continue;
            // Reached only by rows that passed the name test, so the ID of a dropped duplicate
            // name does not push out another employee.
            ids.insert(id);
        }
        kept.push_back(row);
    }
    return kept;
}

void SortNamesFile(Program& program)
{
    UserInterface& ui = program.platform.ui;
    if (ui.messageBox(QStringLiteral("Are you sure you want to put the users names in alphabetical order?  This will "
                                     "also delete duplicate names and duplicate ID numbers."),
                      MessageButtons::YesNo)
        == MessageResult::No)
        return;
    const BusyPointer busy(ui);
    if (!WriteNamesFileRows(program, NamesFileSortHeader(), SortedNamesRows(program.employees)))
        ui.messageBox(QStringLiteral("Error writing sorted Names.txt"), MessageButtons::Ok, MessageIcon::Warning);
}

void ReloadNamesIfChanged(Program& program)
{
    if (program.employees.NamesFileBusy)
        return;
    // When the file does not exist, the table in memory stays as it is.
    const QFileInfo names(ResolvePath(program.settings.NamesFilePath));
    if (names.exists() && NamesFileChangedSinceLoad(program, names))
        LoadNamesFile(program);
}

void SendNamesToStations(Program& program)
{
    const QString directory = program.settings.AppDirectory;
    const std::optional<QStringList> stations = ReadStationDirectoryList(directory);
    if (!stations) {
        ShowTimedMessage(program.platform.ui, QStringLiteral("Could not find the file list file NetList.txt"),
                         StationMessageSeconds);
        return;
    }
    // Looked up once, since the same source serves each station.
    const QString source = FindFileCaseBlind(directory, QStringLiteral("Names.txt"));
    for (const QString& station : *stations) {
        // The stations are found as the log sort and the names merge find them.
        if (!StationDirectoryReachable(directory, station)) {
            ShowTimedMessage(program.platform.ui,
                             station
                                 + QStringLiteral(" can not be accessed to send the names.txt file to, or their are no "
                                                  "other files in the directory.  Please check the network connections"),
                             StationMessageSeconds);
            // One station that fails does not stop the others; the loop reports it and goes on.
            continue;
        }
        const QString target = FindFileCaseBlind(StationDirectoryPath(directory, station), QStringLiteral("Names.txt"));
        if (!CopyFileReplacing(source, target))
            ShowTimedMessage(program.platform.ui,
                             QStringLiteral("Could not copy Names.txt to ") + target
                                 + QStringLiteral(".  Make sure the test station names.txt file is not open or write "
                                                  "protected."),
                             StationMessageSeconds);
    }
}

void FillNamesList(Program& program)
{
    program.namesList.fill();
    program.employees.CurrentEmployee = 0;
}

void SortNamesFileCommand(Program& program)
{
    if (!CheckPassWord(program))
        return;
    SortNamesFile(program);
    // Runs whatever the sort did, also after a No or a failed write, so the table again matches
    // the order in the file.
    LoadNamesFile(program);
}

void SendNamesToStationsCommand(Program& program)
{
    if (!CheckPassWord(program))
        return;
    if (program.platform.ui.messageBox(QStringLiteral("Are you sure you want to send the user information in the "
                                                      "server Names.txt file to all all the test stations?"),
                                       MessageButtons::YesNo)
        == MessageResult::No)
        return;
    // The question stands here and not in SendNamesToStations, so a direct call of that function
    // copies without asking.
    SendNamesToStations(program);
}

void BackupNamesFileCommand(Program& program)
{
    if (!CheckPassWord(program))
        return;
    const BusyPointer busy(program.platform.ui);
    RotateNameBakBackups(program);
}
