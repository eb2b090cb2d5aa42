#include "stations/NamesMerge.h"

#include "core/Program.h"
#include "platform/BusyPointer.h"
#include "platform/Clock.h"
#include "platform/FileReplacement.h"
#include "platform/PendingCopies.h"
#include "platform/TextFile.h"
#include "platform/TextRoutines.h"
#include "settings/NamesFileFormat.h"
#include "settings/TimedMessage.h"
#include "stations/NamesMergeRecordCheck.h"
#include "settings/StationDirectories.h"

#include <QFileInfo>
#include <QHashFunctions>

#include <algorithm>
#include <unordered_map>
#include <numeric>
#include <vector>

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

constexpr int StationMessageSeconds = 3;
constexpr int RepeatMessageSeconds = 2;
constexpr int LinesBetweenEvents = 1000;
constexpr int UpdateFlagComma = 14;  // of the rest: the update flag follows it
constexpr qsizetype NamePartWidth = 21;
constexpr qsizetype RestWidth = 500;

// A row of the merge's own table: the three fields it matches by and the rest of the line.
struct WorkRow {
    QString lastName;
    QString firstName;
    QString id;
    QString rest;
};

using NameKey = std::pair<QString, QString>;
using NameView = std::pair<QStringView, QStringView>;

// Rows are looked up by the texts of a station line as they stand in it, without copies.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(QStringView id) const { return qHash(id); }
    size_t operator()(const NameView& name) const { return qHashMulti(0, name.first, name.second); }
    size_t operator()(const NameKey& name) const { return (*this)(NameView(name.first, name.second)); }
};
struct KeyEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const { return a == b; }
    template <typename A, typename B>
    bool operator()(const std::pair<A, A>& a, const std::pair<B, B>& b) const
    {
        return QStringView(a.first) == QStringView(b.first) && QStringView(a.second) == QStringView(b.second);
    }
};
// The rows of each key, in table order.
template <typename Key>
using RowIndex = std::unordered_map<Key, std::vector<size_t>, KeyHash, KeyEqual>;

// Calls take with every line of text, as SplitTextLines splits it, until take returns false.
template <typename Take>
void ForEachLine(QStringView text, Take take)
{
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        const qsizetype stop = end > start && text[end - 1] == u'\r' ? end - 1 : end;
        if (!take(text.sliced(start, stop - start)))
            return;
        start = end + 1;
    }
}

// The position of the nth comma (from 1), or -1.
qsizetype NthComma(QStringView text, int n)
{
    qsizetype at = -1;
    for (int comma = 0; comma < n; ++comma) {
        at = text.indexOf(u',', at + 1);
        if (at < 0)
            return -1;
    }
    return at;
}

// A field before a comma that stands at the second character or later; a comma in
// first place belongs to the field. Without such a comma the whole text is the
// field and nothing remains.
struct Split {
    QStringView field;
    QStringView remaining;
    bool commaFollows;
};

Split SplitField(QStringView text)
{
    const qsizetype comma = text.indexOf(u',', 1);
    if (comma < 0)
        return {TrimBlanks(text), QStringView(), false};
    return {TrimBlanks(text.left(comma)), text.mid(comma + 1), true};
}

// One station record as the merge takes it, pointing into the station's file.
struct StationRecord {
    QStringView lastName;
    QStringView firstName;
    QStringView id;
    QStringView rest;
    qsizetype flagComma = -1;  // of the rest, when the update flag is a number
    bool changed = false;

    // The rest as the table keeps it: with a numeric update flag set back to 0.
    QString storedRest() const
    {
        return flagComma < 0 ? rest.toString() : rest.left(flagComma + 1).toString() + QStringLiteral(" 0");
    }
};

// Last name, first name, ID and a comma after it; the update flag when it is a
// number, and then the rest with the flag set back to 0.
std::optional<StationRecord> ReadStationRecord(QStringView line)
{
    const Split last = SplitField(line);
    const Split first = SplitField(last.remaining);
    const Split id = SplitField(first.remaining);
    if (!last.commaFollows || !first.commaFollows || !id.commaFollows || last.field.isEmpty()
        || first.field.isEmpty() || id.field.isEmpty())
        return std::nullopt;
    StationRecord record{last.field, first.field, id.field, id.remaining};
    const qsizetype flagComma = NthComma(id.remaining, UpdateFlagComma);
    if (flagComma >= 0) {
        QStringView flag = id.remaining.mid(flagComma + 1);
        flag = TrimBlanks(flag.left(flag.indexOf(u',')));
        if (const std::optional<double> value = ReadWholeNumber(flag)) {
            record.changed = *value != 0;
            record.flagComma = flagComma;
        }
    }
    return record;
}

class NamesMergeRun {
public:
    NamesMergeRun(Program& program, NamesMergeView& view)
        : program_(program), ui_(program.platform.ui), view_(view),
          serverPath_(ResolvePath(program.settings.NamesFilePath)),
          capacity_(size_t(EmployeeTable::FullCapacity) + 1)
    {
    }

    NamesMergeOutcome run()
    {
        const BusyPointer busy(ui_);
        combine();
        landBackups();
        return outcome_;
    }

private:
    void combine()
    {
        view_.showStatus(QStringLiteral("Reading Server Names.txt file."));
        if (!readServerNamesFile())
            return;
        view_.showStatus(QStringLiteral("Removing duplicate Names."));
        removeRepeats();
        makeBackups();
        if (!mergeStations())
            return;
        view_.showStatus(QStringLiteral("Removing duplicate names."));
        removeRepeats();
        if (cancelled())
            return;
        view_.showStatus(QStringLiteral("Writing sorted names file."));
        writeSortedNamesFile();
        view_.showStatus(QStringLiteral("Done."));
    }

    void message(const QString& text, int seconds) { ShowTimedMessage(ui_, text, seconds); }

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
        serverTime_ = before.lastModified();
        serverSize_ = before.size();
        bool opened = false;
        const std::optional<QString> text = ReadTextFile(serverPath_, &opened);
        if (!opened) {
            message(QStringLiteral("Error opening server file ") + serverPath_, StationMessageSeconds);
            return false;
        }
        const auto readError = [&] {
            message(QStringLiteral("Error 2 reading server file ") + serverPath_
                        + QStringLiteral(" . Make sure there are no extra carrage returns at the end of the file, "
                                         "and that there are less than the maximim number of names."),
                    StationMessageSeconds);
            return false;
        };
        if (!text)
            return readError();
        bool full = false;
        ForEachLine(*text, [&](QStringView raw) {
            const QStringView line = TrimBlanks(raw);
            if (IsNamesCommentLine(line))
                return true;
            const qsizetype comma = line.indexOf(u',');
            if (comma < 1 || TrimBlanks(line.left(comma)).isEmpty())
                return true;
            full = rows_.size() == capacity_;
            if (!full)
                rows_.push_back(ServerRow(line, comma, rows_.size()));
            return !full;
        });
        if (full)
            return readError();
        view_.showInputLines(QString::number(rows_.size()));
        return true;
    }

    // A server line: what it lacks keeps its stand-in (first name "zzz", the row's
    // number as ID); its update flag is set back to 0.
    static WorkRow ServerRow(QStringView line, qsizetype comma, size_t number)
    {
        WorkRow row{TrimBlanks(line.left(comma)).toString(), QStringLiteral("zzz"),
                    u' ' + QString::number(number), QString()};
        const Split first = SplitField(line.mid(comma + 1));
        if (first.field.isEmpty())
            return row;
        row.firstName = first.field.toString();
        if (!first.commaFollows)
            return row;
        const Split id = SplitField(first.remaining);
        if (id.field.isEmpty())
            return row;
        row.id = id.field.toString();
        QStringView rest = id.remaining;
        const qsizetype flagComma = NthComma(rest, UpdateFlagComma);
        if (flagComma >= 0 && flagComma + 2 < rest.size() && rest[flagComma + 2].isDigit())
            row.rest = rest.left(flagComma + 1).toString() + QStringLiteral(" 0") + rest.mid(flagComma + 3).toString();
        else
            row.rest = rest.toString();
        return row;
    }

    // Later rows that repeat an earlier row's names go, then those that repeat its
    // ID; the messages come in the order of the rows kept.
    void removeRepeats()
    {
        removeRepeatsBy(
            [](const WorkRow& row) { return NameView(row.lastName, row.firstName); },
            QStringLiteral("Removing duplicate names."), [](const WorkRow& removed, const WorkRow&) {
                return QStringLiteral("Removing duplicate name ") + removed.lastName + QStringLiteral(", ")
                       + removed.firstName;
            });
        removeRepeatsBy([](const WorkRow& row) { return QStringView(row.id); }, QStringLiteral("Removing duplicate IDs."),
                        [](const WorkRow& removed, const WorkRow& kept) {
                            return QStringLiteral("Removing the duplicate ID employee: ") + removed.lastName
                                   + QStringLiteral(", ") + removed.firstName + QStringLiteral(", ") + removed.id
                                   + QStringLiteral("\n and leaving \n") + kept.lastName + QStringLiteral(", ")
                                   + kept.firstName + QStringLiteral(", ") + kept.id;
                        });
    }

    template <typename KeyOf, typename Text>
    void removeRepeatsBy(KeyOf keyOf, const QString& status, Text text)
    {
        if (rows_.size() < 2)
            return;
        view_.showStatus(status);
        // The first row of each key, by views of the rows' own texts.
        std::unordered_map<decltype(keyOf(rows_.front())), size_t, KeyHash, KeyEqual> firstRow;
        firstRow.reserve(rows_.size());
        std::vector<std::pair<size_t, size_t>> removed;  // kept row, removed row
        for (size_t row = 0; row < rows_.size(); ++row) {
            const auto [earlier, first] = firstRow.try_emplace(keyOf(rows_[row]), row);
            if (!first)
                removed.emplace_back(earlier->second, row);
        }
        std::sort(removed.begin(), removed.end());
        for (const auto& [keptRow, removedRow] : removed)
            message(text(rows_[removedRow], rows_[keptRow]), RepeatMessageSeconds);
        firstRow.clear();
        if (!removed.empty()) {
            std::vector<bool> gone(rows_.size());
            for (const auto& [keptRow, removedRow] : removed)
                gone[removedRow] = true;
            size_t next = 0;
            for (size_t row = 0; row < rows_.size(); ++row)
                if (!gone[row] && next++ != row)
                    rows_[next - 1] = std::move(rows_[row]);
            rows_.resize(next);
        }
        view_.showStatus(QString());
    }

    void copyFailed(const QString& from, const QString& to)
    {
        message(QStringLiteral("Could not copy ") + from + QStringLiteral(" to ") + to, StationMessageSeconds);
    }

    // The backups are taken now and written out while the stations are merged; they
    // land before the output replaces the server's file, or when the run ends.
    void makeBackups()
    {
        const QString directory = program_.settings.NamesDirectory;
        const QString backup1 = FindFileCaseBlind(directory, QStringLiteral("Namebak1.txt"));
        const QString backup2 = FindFileCaseBlind(directory, QStringLiteral("Namebak2.txt"));
        if (QFileInfo::exists(backup1) && !backups_.begin(backup1, backup2))
            copyFailed(backup1, backup2);
        if (QFileInfo::exists(serverPath_) && !backups_.begin(serverPath_, backup1))
            copyFailed(serverPath_, backup1);
    }

    void landBackups()
    {
        for (const auto& [from, to] : backups_.land())
            copyFailed(from, to);
    }

    bool mergeStations()
    {
        const QString app = program_.settings.AppDirectory;
        const std::optional<QStringList> stations = ReadStationDirectoryList(app);
        if (!stations) {
            message(QStringLiteral("Could not find the file list file NetList.txt"), StationMessageSeconds);
            return true;
        }
        indexRows();
        for (const QString& station : *stations) {
            view_.showStatus(QStringLiteral("Checking ") + station);
            if (cancelled())
                return false;
            if (!StationDirectoryReachable(app, station)) {
                message(station
                            + QStringLiteral(" can not be accessed for names.  Please check the network connections"),
                        StationMessageSeconds);
                continue;
            }
            const QString file =
                FindFileCaseBlind(StationDirectoryPath(app, station), QStringLiteral("Names.txt"));
            // A station file sent from the server keeps its time: unchanged since, it is not read.
            const QDateTime time = QFileInfo(file).lastModified();
            if (time.isValid() && time.toSecsSinceEpoch() == serverTime_.toSecsSinceEpoch())
                continue;
            if (!mergeStationNamesFile(file))
                return false;
        }
        return true;
    }

    void indexRows()
    {
        byName_.clear();
        byId_.clear();
        byName_.reserve(rows_.size());
        byId_.reserve(rows_.size());
        for (size_t row = 0; row < rows_.size(); ++row)
            addToIndexes(row);
    }

    void addToIndexes(size_t row)
    {
        byName_[NameKey(rows_[row].lastName, rows_[row].firstName)].push_back(row);
        byId_[rows_[row].id].push_back(row);
    }

    template <typename Key>
    static void MoveInIndex(RowIndex<Key>& index, const Key& from, const Key& to, size_t row)
    {
        const auto old = index.find(from);
        old->second.erase(std::find(old->second.begin(), old->second.end(), row));
        if (old->second.empty())
            index.erase(old);
        std::vector<size_t>& rows = index[to];
        rows.insert(std::lower_bound(rows.begin(), rows.end(), row), row);
    }

    template <typename Key, typename View>
    static size_t FirstIn(const RowIndex<Key>& index, const View& key)
    {
        const auto found = index.find(key);
        return found == index.end() ? SIZE_MAX : found->second.front();
    }

    // False when the run is to stop (cancelled).
    bool mergeStationNamesFile(const QString& path)
    {
        view_.showInputFile(path);
        view_.showInputLines(QString());
        bool opened = false;
        const std::optional<QString> text = ReadTextFile(path, &opened);
        if (!text) {
            message((opened ? QStringLiteral("Error reading test station file ")
                            : QStringLiteral("Error opening test station file "))
                        + path,
                    StationMessageSeconds);
            return true;
        }
        const QDate today = program_.platform.clock.today();
        int lines = 0;
        bool stopped = false;
        ForEachLine(*text, [&](QStringView raw) {
            const QStringView line = TrimBlanks(raw);
            if (IsNamesCommentLine(line))
                return true;
            ++lines;
            view_.showInputLines(QString::number(lines));
            if (lines % LinesBetweenEvents == 0 && cancelled()) {
                stopped = true;
                return false;
            }
            const std::optional<StationRecord> record = ReadStationRecord(line);
            if (record && !mergeRecord(*record, path, today)) {
                message(QStringLiteral("Error reading test station file ") + path, StationMessageSeconds);
                return false;
            }
            return true;
        });
        if (stopped)
            return false;
        ++outcome_.stationFilesMerged;
        return true;
    }

    // False when the table is full.
    bool mergeRecord(const StationRecord& record, const QString& path, const QDate& today)
    {
        // Most records are the server's own, unchanged: found without a copy and passed over.
        const size_t byName = FirstIn(byName_, NameView(record.lastName, record.firstName));
        const size_t byId = FirstIn(byId_, record.id);
        const bool matched = byName != SIZE_MAX || byId != SIZE_MAX;
        if (matched && !record.changed)
            return true;
        QString rest = record.storedRest();
        if (!sound(record, rest, path, today))
            return true;
        const QString lastName = record.lastName.toString();
        const QString firstName = record.firstName.toString();
        const QString id = record.id.toString();
        if (!matched) {
            if (rows_.size() == capacity_)
                return false;
            rows_.push_back(WorkRow{lastName, firstName, id, std::move(rest)});
            addToIndexes(rows_.size() - 1);
            return true;
        }
        if (byName <= byId) {
            WorkRow& row = rows_[byName];
            MoveInIndex(byId_, row.id, id, byName);
            row.id = id;
            row.rest = std::move(rest);
        } else {
            WorkRow& row = rows_[byId];
            MoveInIndex(byName_, NameKey(row.lastName, row.firstName), NameKey(lastName, firstName), byId);
            row.lastName = lastName;
            row.firstName = firstName;
            row.rest = std::move(rest);
        }
        return true;
    }

    // A damaged record of a station is named and left out; the server's record stays.
    bool sound(const StationRecord& record, const QString& rest, const QString& path, const QDate& today)
    {
        const std::optional<QString> fault =
            NamesMergeRecordFault(record.lastName, record.firstName, record.id, rest, today);
        if (!fault)
            return true;
        const QString refused = record.lastName.toString() + QStringLiteral(", ") + record.firstName.toString()
                                + QStringLiteral(", ") + record.id.toString() + QStringLiteral(" of ") + path + QStringLiteral(": ") + *fault;
        outcome_.refused.append(refused);
        message(QStringLiteral("Refused the record ") + refused + QStringLiteral("; the server's record is kept."),
                StationMessageSeconds);
        return false;
    }

    // By last name, then first name, upper-cased, by character code; rows of equal
    // names keep their order.
    std::vector<size_t> sortedRows() const
    {
        const auto upper = [](const QString& text) {
            QString upperText(text.size(), Qt::Uninitialized);
            for (qsizetype i = 0; i < text.size(); ++i)
                upperText[i] = text[i].toUpper();
            return upperText;
        };
        std::vector<NameKey> keys;
        keys.reserve(rows_.size());
        for (const WorkRow& row : rows_)
            keys.emplace_back(upper(row.lastName), upper(row.firstName));
        std::vector<size_t> order(rows_.size());
        std::iota(order.begin(), order.end(), size_t(0));
        std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
        return order;
    }

    static void AppendCombinedNamesLine(QString& text, const WorkRow& row)
    {
        const qsizetype start = text.size();
        text += row.lastName;
        text += QLatin1StringView(", ");
        text += row.firstName;
        text += QLatin1StringView(", ");
        if (text.size() - start < NamePartWidth)
            text.resize(start + NamePartWidth, u' ');
        text += row.id;
        text += QLatin1StringView(", ");
        text += row.rest;
        // Padded, never cut: a long rest still ends with its password and update flag.
        if (row.rest.size() < RestWidth)
            text.resize(text.size() + RestWidth - row.rest.size(), u' ');
        text += QLatin1StringView("\r\n");
    }

    void writeSortedNamesFile()
    {
        // The output is the server's file, which the merged table replaces.
        const QString& output = serverPath_;
        view_.showOutputFile(output);
        landBackups();
        // Another writer's change since the read would be lost under the merged table.
        const QFileInfo now(serverPath_);
        if (now.exists() && (now.lastModified() != serverTime_ || now.size() != serverSize_)) {
            message(serverPath_
                        + QStringLiteral(" was changed while the names were merged, so the merge was not written.  "
                                         "Please run it again."),
                    StationMessageSeconds);
            return;
        }
        FileReplacement file(output);
        if (!file.open()) {
            message(QStringLiteral("Error writing1 ") + output, StationMessageSeconds);
            return;
        }
        constexpr qsizetype PieceSize = 1 << 20;
        TextEncoder encoder(program_.settings.UnicodeOutput == 1 ? TextEncoding::Unicode
                                                                 : TextEncoding::SystemCodePage);
        const NamesFileHeader& header = NamesFileWriterHeader();
        QString piece = header.line1 + QStringLiteral("\r\n") + header.line2 + QStringLiteral("\r\n");
        piece.reserve(PieceSize + 4096);
        bool written = true;
        for (const size_t row : sortedRows()) {
            AppendCombinedNamesLine(piece, rows_[row]);
            if (piece.size() >= PieceSize) {
                written = written && file.write(encoder.encode(piece));
                piece.resize(0);
            }
        }
        written = written && file.write(encoder.encode(piece)) && file.commit();
        if (!written) {
            message(QStringLiteral("Error writing2 ") + output, StationMessageSeconds);
            return;
        }
        outcome_.written = true;
        outcome_.rows = qint32(rows_.size());
        view_.showOutputLines(QString::number(rows_.size()));
    }

    Program& program_;
    UserInterface& ui_;
    NamesMergeView& view_;
    const QString serverPath_;
    const size_t capacity_;
    std::vector<WorkRow> rows_;
    QDateTime serverTime_;
    qint64 serverSize_ = -1;
    RowIndex<NameKey> byName_;
    RowIndex<QString> byId_;
    PendingCopies backups_;
    NamesMergeOutcome outcome_;
};

} // namespace

NamesMergeOutcome RunNamesMerge(Program& program, NamesMergeView& view)
{
    return NamesMergeRun(program, view).run();
}
