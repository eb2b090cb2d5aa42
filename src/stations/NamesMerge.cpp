/*
 * Runs one names merge from the first read to the replaced file. The server's names go into a
 * table, repeats are dropped, the stations' files are merged in, repeats are dropped again, and
 * the sorted table is written over the file it came from. A failed read of the server's file or a
 * cancel ends the run early. The table calls back into the run for messages and the cancel
 * question, so a cancel seen inside a station's file marks the same outcome as one seen between
 * stations.
 */
#include "stations/NamesMerge.h"

#include "core/Program.h"
#include "platform/BusyPointer.h"
#include "platform/Clock.h"
#include "platform/FileReplacement.h"
#include "platform/PendingCopies.h"
#include "platform/TextFile.h"
#include "settings/StationDirectories.h"
#include "settings/TimedMessage.h"
#include "stations/NamesMergeTable.h"

#include <QFileInfo>

#include <optional>

void NamesMergeView::showStatus(const QString&) {}
void NamesMergeView::showInputFile(const QString&) {}
void NamesMergeView::showInputLines(const QString&) {}
void NamesMergeView::showOutputFile(const QString&) {}
void NamesMergeView::showOutputLines(const QString&) {}
bool NamesMergeView::cancelRequested()
{
    return false;
}

namespace {

class NamesMergeRun {
public:
    NamesMergeRun(Program& program, NamesMergeView& view)
        : program_(program),
          ui_(program.platform.ui),
          view_(view),
          serverPath_(ResolvePath(program.settings.NamesFilePath)),
          table_(size_t(EmployeeTable::FullCapacity) + 1, events_)
    {}

    NamesMergeOutcome run()
    {
        const BusyPointer busy(ui_);
        combine();
        // combine() returns early when the server's file cannot be read or the run is cancelled,
        // so backups already begun are landed here too.
        landBackups();
        return outcome_;
    }

private:
    // What the table tells while it works, to the window and the person.
    class TableEvents final : public NamesMergeEvents {
    public:
        explicit TableEvents(NamesMergeRun& run) : run_(run) {}
        void showStatus(const QString& text) override { run_.view_.showStatus(text); }
        void message(const QString& text, int seconds) override { run_.message(text, seconds); }
        void showInputLines(int lines) override { run_.view_.showInputLines(QString::number(lines)); }
        bool cancelled() override { return run_.cancelled(); }

    private:
        NamesMergeRun& run_;
    };

    void combine()
    {
        view_.showStatus(QStringLiteral("Reading Server Names.txt file."));
        if (!readServerNamesFile())
            return;
        view_.showStatus(QStringLiteral("Removing duplicate Names."));
        table_.removeRepeats();
        makeBackups();
        if (!mergeStations())
            return;
        view_.showStatus(QStringLiteral("Removing duplicate names."));
        // A changed station record can give a row a key that another row already has. If row 3
        // matches by name and takes the ID of row 7, both now hold that ID; this pass keeps row 3
        // and drops row 7.
        table_.removeRepeats();
        if (cancelled())
            return;
        view_.showStatus(QStringLiteral("Writing sorted names file."));
        writeSortedNamesFile();
        view_.showStatus(QStringLiteral("Done."));
    }

    void message(const QString& text, int seconds) { ShowTimedMessage(ui_, text, seconds); }

    // Waiting events are handled first, so that a cancel clicked during the work is known when the
    // view is asked. Once set, the flag stays set for the rest of the run.
    bool cancelled()
    {
        program_.platform.clock.processEvents();
        if (view_.cancelRequested())
            outcome_.cancelled = true;
        return outcome_.cancelled;
    }

    bool readServerNamesFile()
    {
        view_.showInputFile(serverPath_);
        const QFileInfo before(serverPath_);
        // Time and size are taken before the bytes are read: a change made during the read then
        // differs from them and is noticed before the output is committed. The time also tells
        // which station files are unchanged copies.
        serverTime_ = before.lastModified();
        serverSize_ = before.size();
        bool opened = false;
        QByteArray serverBytes;
        const bool read = ReadFileBytes(serverPath_, serverBytes, &opened);
        if (!opened) {
            message(QStringLiteral("Error opening server file ") + serverPath_, NamesMergeMessageSeconds);
            return false;
        }
        const auto readError = [&] {
            message(QStringLiteral("Error 2 reading server file ") + serverPath_
                        + QStringLiteral(" . Make sure there are no extra carrage returns at the end of the file, "
                                         "and that there are less than the maximim number of names."),
                    NamesMergeMessageSeconds);
            return false;
        };
        if (!read)
            return readError();
        // False when the table has no room for all the names, which is why the shared message
        // mentions their maximum number.
        if (!table_.readServerNames(serverBytes))
            return readError();
        view_.showInputLines(QString::number(table_.rowCount()));
        return true;
    }

    void copyFailed(const QString& from, const QString& to)
    {
        message(QStringLiteral("Could not copy ") + from + QStringLiteral(" to ") + to, NamesMergeMessageSeconds);
    }

    // The copy of the server's file is taken now and written out while the stations
    // are merged. It lands before the output replaces the server's file, or when the
    // run ends, and just before it Namebak2.txt takes the Namebak1.txt it replaces.
    void makeBackups()
    {
        const QString directory = program_.settings.NamesDirectory;
        const QString backup1 = FindFileCaseBlind(directory, QStringLiteral("Namebak1.txt"));
        const QString backup2 = FindFileCaseBlind(directory, QStringLiteral("Namebak2.txt"));
        if (QFileInfo::exists(backup1))
            backups_.linkWhenLanding(backup1, backup2);
        if (QFileInfo::exists(serverPath_) && !backups_.begin(serverPath_, backup1))
            copyFailed(serverPath_, backup1);
    }

    void landBackups()
    {
        for (const auto& [from, to] : backups_.land())
            copyFailed(from, to);
    }

    // False just for a cancel. A station that cannot be reached or read is reported and passed
    // over, so the others are still merged.
    bool mergeStations()
    {
        const QString app = program_.settings.AppDirectory;
        const std::optional<QStringList> stations = ReadStationDirectoryList(app);
        if (!stations) {
            message(QStringLiteral("Could not find the file list file NetList.txt"), NamesMergeMessageSeconds);
            // Without the list the run still goes on: the server's names are written back sorted
            // and without repeats.
            return true;
        }
        // Records are matched through the indexes, which go by row number, so this comes after the
        // removal of repeats, which moves rows.
        table_.indexRows();
        for (const QString& station : *stations) {
            view_.showStatus(QStringLiteral("Checking ") + station);
            if (cancelled())
                return false;
            if (!StationDirectoryReachable(app, station)) {
                message(station
                            + QStringLiteral(" can not be accessed for names.  Please check the network connections"),
                        NamesMergeMessageSeconds);
                continue;
            }
            const QString file = FindFileCaseBlind(StationDirectoryPath(app, station), QStringLiteral("Names.txt"));
            // A station file sent from the server keeps its time: unchanged since, it is not read.
            const QDateTime time = QFileInfo(file).lastModified();
            // Whole seconds are compared, so a copy whose time lost its fraction still matches:
            // 08:00:05.730 and 08:00:05.000 count as equal. A missing file has no valid time and
            // goes on to the read, which reports it.
            if (time.isValid() && time.toSecsSinceEpoch() == serverTime_.toSecsSinceEpoch())
                continue;
            if (!mergeStationNamesFile(file))
                return false;
        }
        return true;
    }

    // False when the run is to stop (cancelled).
    bool mergeStationNamesFile(const QString& path)
    {
        view_.showInputFile(path);
        view_.showInputLines(QString());
        bool opened = false;
        if (!ReadFileBytes(path, bytes_, &opened)) {
            message((opened ? QStringLiteral("Error reading test station file ")
                            : QStringLiteral("Error opening test station file "))
                        + path,
                    NamesMergeMessageSeconds);
            return true;
        }
        const NamesMergeTable::StationEnd end = table_.mergeStationNames(bytes_, path, program_.platform.clock.today());
        // Taken over before the cancel check, so that a cancelled run also hands back the records
        // refused so far. The table's list covers all stations, hence an assignment and not an
        // append.
        outcome_.refused = table_.refused();
        if (end == NamesMergeTable::StationEnd::Cancelled)
            return false;
        // The rest of the file is skipped; the records merged before the table filled stay.
        if (end == NamesMergeTable::StationEnd::TableFull) {
            message(QStringLiteral("Error reading test station file ") + path, NamesMergeMessageSeconds);
            message(QStringLiteral("The names table is full (%1 names), so %2 names of %3 were left out.")
                        .arg(EmployeeTable::FullCapacity + 1)
                        .arg(table_.leftOut())
                        .arg(path),
                    NamesMergeMessageSeconds);
        }
        // A file cut short by a full table counts as well. Later stations are still read, as a
        // changed record of a known employee needs no new row.
        ++outcome_.stationFilesMerged;
        return true;
    }

    void writeSortedNamesFile()
    {
        // The output is the server's file, which the merged table replaces. The
        // backups have gone to the disk while the stations were merged: they land
        // first, and their syncs do not wait for the output's bytes, which then
        // go to the disk while the rest is written.
        const QString& output = serverPath_;
        view_.showOutputFile(output);
        landBackups();
        FileReplacement file(output);
        const bool opened = file.open();
        bool written = opened && writeSortedRows(file);
        // Another writer's change since the read would be lost under the merged table.
        const QFileInfo now(serverPath_);
        // Checked after the rows are written and right before commit(), so that a change made
        // meanwhile is seen too. Unlike the station check it compares the full time, and the size
        // as well. A server file that has vanished does not stop the write.
        if (now.exists() && (now.lastModified() != serverTime_ || now.size() != serverSize_)) {
            message(serverPath_
                        + QStringLiteral(" was changed while the names were merged, so the merge was not written.  "
                                         "Please run it again."),
                    NamesMergeMessageSeconds);
            return;
        }
        if (!opened) {
            message(QStringLiteral("Error writing1 ") + output, NamesMergeMessageSeconds);
            return;
        }
        written = written && file.commit();
        if (!written) {
            message(QStringLiteral("Error writing2 ") + output, NamesMergeMessageSeconds);
            return;
        }
        // Set once the commit has succeeded; in every other ending written stays false and rows 0.
        outcome_.written = true;
        outcome_.rows = table_.rowCount();
        view_.showOutputLines(QString::number(table_.rowCount()));
    }

    // The merged table handed to the disk piece by piece.
    bool writeSortedRows(FileReplacement& file) const
    {
        TextEncoder encoder(program_.settings.UnicodeOutput == 1 ? TextEncoding::Unicode : TextEncoding::SystemCodePage);
        // The table stops at the first piece for which this returns false. A piece is handed over
        // once it reaches 1,048,576 characters, the last one with whatever is left.
        return table_.writeSortedNames([&](const QString& piece) {
            if (!file.write(encoder.encode(piece)))
                return false;
            file.startWritingOut();
            return true;
        });
    }

    Program& program_;
    UserInterface& ui_;
    NamesMergeView& view_;
    const QString serverPath_;
    QDateTime serverTime_;
    qint64 serverSize_ = -1;
    QByteArray bytes_; // a station's file, its room reused from file to file
    // Must stand before table_, whose constructor gets a reference to it: members are built in the
    // order they are declared.
    TableEvents events_{*this};
    NamesMergeTable table_;
    PendingCopies backups_;
    NamesMergeOutcome outcome_;
};

} // namespace

NamesMergeOutcome RunNamesMerge(Program& program, NamesMergeView& view)
{
    return NamesMergeRun(program, view).run();
}
