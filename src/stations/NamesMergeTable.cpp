#include "stations/NamesMergeTable.h"

#include "core/OpenSlots.h"
#include "platform/CommaScan.h"
#include "platform/TextFile.h"
#include "platform/TextRoutines.h"
#include "settings/NamesFileFormat.h"
#include "stations/NamesMergeRecordCheck.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace {

constexpr int RepeatMessageSeconds = 2;
constexpr int LinesBetweenEvents = 1000;
constexpr int UpdateFlagComma = 14; // of the rest: the update flag follows it
constexpr qsizetype NamePartWidth = 21;
constexpr qsizetype RestWidth = 500;

// A row of the merge's own table: the three fields it matches by and the rest of the line.
struct WorkRow {
    QString lastName;
    QString firstName;
    QString id;
    QString rest;
    // The server's line of the row, while the row is as read from it, when the line
    // is ASCII and a station's copy of it would be passed over.
    QByteArrayView serverLine;
};

// A record's names, as texts of a row, of a decoded line or of an ASCII line's bytes.
template <typename View>
struct Names {
    View last;
    View first;
};

Names<QStringView> NamesOf(const WorkRow& row)
{
    return {row.lastName, row.firstName};
}

QStringView IdOf(const WorkRow& row)
{
    return row.id;
}

// A key's hash, the same of its UTF-16 and of an ASCII key's bytes, so that a row
// is found from either without the bytes being decoded.
template <typename View>
quint64 KeyHash(View text)
{
    return TextHash(text);
}

template <typename View>
quint64 KeyHash(const Names<View>& names)
{
    // A unit no text holds parts the two names.
    return TextHash(names.first, (TextHash(names.last) ^ 0x10000) * TextHashPrime);
}

bool SameText(QStringView a, QStringView b)
{
    return a == b;
}
bool SameText(QStringView a, QByteArrayView ascii)
{
    return a == QLatin1StringView(ascii.data(), ascii.size());
}

template <typename View>
bool RowHasKey(const WorkRow& row, View id)
{
    return SameText(row.id, id);
}
template <typename View>
bool RowHasKey(const WorkRow& row, const Names<View>& names)
{
    return SameText(row.lastName, names.last) && SameText(row.firstName, names.first);
}

// The rows of a key, several to a key: open slots of a hash tag and a row, so
// that a lookup copies and allocates nothing.
class RowIndex {
public:
    explicit RowIndex(size_t rows) : slots_(rows) {}

    // The lowest row of the key, or SIZE_MAX.
    template <typename Key>
    size_t first(const std::vector<WorkRow>& rows, const Key& key) const
    {
        const quint32 tag = TagOf(key);
        size_t lowest = SIZE_MAX;
        // Every slot of the probe is looked at: a key may have several rows.
        slots_.probe(tag, [&](const Slot& at) {
            if (at.tag == tag && at.row != Gone && at.row < lowest && RowHasKey(rows[at.row], key))
                lowest = at.row;
            return false;
        });
        return lowest;
    }

    template <typename Key>
    void add(const Key& key, size_t row)
    {
        const quint32 tag = TagOf(key);
        slots_.add(tag, Slot{tag, quint32(row)});
    }

    template <typename Key>
    void remove(const Key& key, size_t row)
    {
        // Kept, so that the keys placed past it are still found.
        slots_.probe(TagOf(key), [&](const Slot& at) { return at.row == row; }).row = Gone;
    }

private:
    static constexpr quint32 Empty = UINT32_MAX;
    static constexpr quint32 Gone = UINT32_MAX - 1;
    // Small, so that the slots of a large table stay in the cache: the key's hash
    // folded to 32 bits, which also picks the slot.
    struct Slot {
        quint32 tag = 0;
        quint32 row = Empty;
        bool empty() const { return row == Empty; }
        bool removed() const { return row == Gone; }
        quint64 hash() const { return tag; }
    };
    template <typename Key>
    static quint32 TagOf(const Key& key)
    {
        const quint64 hash = KeyHash(key);
        return quint32(hash ^ (hash >> 32));
    }

    OpenSlots<Slot> slots_;
};

// One station record as the merge takes it, pointing into the station's line.
template <typename View>
struct StationRecord {
    View lastName;
    View firstName;
    View id;
    View rest;
    qsizetype flagComma = -1; // of the rest, when the update flag is a number
    bool changed = false;

    // The rest as the table keeps it: with a numeric update flag set back to 0.
    QString storedRest() const
    {
        if (flagComma < 0)
            return rest.toString();
        QString stored;
        stored.reserve(flagComma + 3);
        stored.append(rest.left(flagComma + 1)).append(QLatin1StringView(" 0"));
        return stored;
    }
};

std::optional<double> FlagValue(QStringView flag)
{
    return ReadWholeNumber(flag);
}

// The same of an ASCII line's bytes, read as its characters would be; the flag
// is mostly one digit.
std::optional<double> FlagValue(QByteArrayView flag)
{
    if (flag.size() == 1 && flag[0] >= '0' && flag[0] <= '9')
        return flag[0] - '0';
    std::array<char16_t, 32> units;
    if (flag.size() > qsizetype(units.size()))
        return ReadWholeNumber(QString::fromLatin1(flag));
    std::copy(flag.begin(), flag.end(), units.begin());
    return ReadWholeNumber(QStringView(units.data(), flag.size()));
}

// The field from from up to the comma at end, or to the end of the line when end is -1.
template <typename View>
View FieldUntil(View line, qsizetype from, qsizetype end)
{
    return TrimBlanks(line.sliced(from, (end < 0 ? line.size() : end) - from));
}

// The nth comma after at, or -1; nextComma(from) gives the first comma at or after from, or -1.
template <typename NextComma>
qsizetype NthCommaAfter(NextComma& nextComma, qsizetype at, int n)
{
    for (int comma = 0; comma < n && at >= 0; ++comma)
        at = nextComma(at + 1);
    return at;
}

// The commas of a decoded line.
auto CommasOf(QStringView line)
{
    return [line](qsizetype from) { return line.indexOf(u',', from); };
}

// The commas of an ASCII line's bytes, from those its scan found and, past them
// when the scan had no more room, by looking on. Asked in rising order.
class ScannedCommas {
public:
    ScannedCommas(QByteArrayView line, std::span<const qsizetype> found, bool more)
        : line_(line), found_(found), more_(more)
    {}

    qsizetype operator()(qsizetype from)
    {
        while (next_ < found_.size() && found_[next_] < from)
            ++next_;
        if (next_ < found_.size())
            return found_[next_];
        return more_ ? line_.indexOf(',', std::max(from, found_.back() + 1)) : -1;
    }

    // NthCommaAfter, counted in the scan's list where it reaches.
    qsizetype nthAfter(qsizetype at, int n)
    {
        while (next_ < found_.size() && found_[next_] <= at)
            ++next_;
        if (next_ + n <= found_.size()) {
            next_ += n - 1;
            return found_[next_];
        }
        return NthCommaAfter(*this, at, n);
    }

private:
    QByteArrayView line_;
    std::span<const qsizetype> found_;
    bool more_;
    size_t next_ = 0;
};

qsizetype NthCommaAfter(ScannedCommas& commas, qsizetype at, int n)
{
    return commas.nthAfter(at, n);
}

// Last name, first name, ID and a comma after it; the update flag when it is a
// number, and then the rest with the flag set back to 0. A field ends at a comma
// from its second character on: a comma in first place belongs to the field.
template <typename View, typename NextComma>
std::optional<StationRecord<View>> ReadStationRecord(View line, NextComma&& nextComma)
{
    const qsizetype lastEnd = nextComma(1);
    const qsizetype firstEnd = lastEnd < 0 ? -1 : nextComma(lastEnd + 2);
    const qsizetype idEnd = firstEnd < 0 ? -1 : nextComma(firstEnd + 2);
    if (idEnd < 0)
        return std::nullopt;
    StationRecord<View> record{FieldUntil(line, 0, lastEnd), FieldUntil(line, lastEnd + 1, firstEnd),
                               FieldUntil(line, firstEnd + 1, idEnd), line.sliced(idEnd + 1)};
    if (record.lastName.isEmpty() || record.firstName.isEmpty() || record.id.isEmpty())
        return std::nullopt;
    const qsizetype flagComma = NthCommaAfter(nextComma, idEnd, UpdateFlagComma);
    if (flagComma >= 0) {
        if (const std::optional<double> value = FlagValue(FieldUntil(line, flagComma + 1, nextComma(flagComma + 1)))) {
            record.changed = *value != 0;
            record.flagComma = flagComma - (idEnd + 1);
        }
    }
    return record;
}

// An ASCII line's bytes, looked at once for what a station record needs: whether
// they are ASCII (and so its characters), and where their first commas stand.
struct ScannedLine {
    explicit ScannedLine(QByteArrayView trimmedLine) : bytes(trimmedLine), scan(ScanCommas(bytes, std::span(commaAt)))
    {}

    // Only for an ASCII line.
    ScannedCommas commas() const
    {
        return ScannedCommas(bytes, std::span(commaAt).first(scan.commas), scan.commas == commaAt.size());
    }
    std::optional<StationRecord<QByteArrayView>> record() const { return ReadStationRecord(bytes, commas()); }

    QByteArrayView bytes;
    std::array<qsizetype, 24> commaAt;
    CommaScan scan;
};

} // namespace

class NamesMergeTable::Rows {
public:
    Rows(size_t capacity, NamesMergeEvents& events) : events_(events), capacity_(capacity) {}

    bool readServerNames(const QByteArray& bytes)
    {
        // The rows look into the bytes: the table keeps them (a shared copy, not a new one).
        serverBytes_ = bytes;
        TextFileLines file(serverBytes_);
        while (file.next()) {
            // An ASCII line is read in its bytes, which are its characters.
            std::optional<ScannedLine> scanned;
            if (!file.utf16())
                scanned.emplace(TrimBlanks(file.bytes()));
            const bool ascii = scanned && scanned->scan.ascii;
            const size_t rows = rows_.size();
            const QStringView line = ascii ? QStringView() : TrimBlanks(file.text());
            if (!(ascii ? takeServerLine(scanned->bytes, scanned->commas()) : takeServerLine(line, CommasOf(line))))
                return false;
            if (ascii && rows_.size() > rows) {
                // Read as a station record, the line gives the row's own keys.
                const std::optional<StationRecord<QByteArrayView>> record = scanned->record();
                if (record && !record->changed)
                    rows_.back().serverLine = scanned->bytes;
            }
        }
        return true;
    }

    // A line of the server's file, decoded or ASCII bytes, that is no comment and has
    // a last name becomes a row; false when the table is full.
    template <typename View, typename NextComma>
    bool takeServerLine(View line, NextComma&& nextComma)
    {
        if (IsNamesCommentLine(line))
            return true;
        const qsizetype comma = nextComma(0);
        if (comma < 1 || TrimBlanks(line.first(comma)).isEmpty())
            return true;
        if (rows_.size() == capacity_)
            return false;
        rows_.push_back(ServerRow(line, comma, rows_.size(), nextComma));
        return true;
    }

    static QString TextOf(QStringView text) { return text.toString(); }
    static QString TextOf(QByteArrayView ascii) { return QString::fromLatin1(ascii); }
    static bool IsDigit(QChar c) { return c.isDigit(); }
    static bool IsDigit(char ascii) { return ascii >= '0' && ascii <= '9'; }

    // A server line: what it lacks keeps its stand-in (first name "zzz", the row's
    // number as ID); its update flag is set back to 0. A comma just after a field's
    // start belongs to it.
    template <typename View, typename NextComma>
    static WorkRow ServerRow(View line, qsizetype comma, size_t number, NextComma& nextComma)
    {
        WorkRow row{TextOf(TrimBlanks(line.first(comma))), QStringLiteral("zzz"), QString(), QString(), {}};
        // Most lines have their ID: the stand-in is made only for one that has none.
        const auto standIn = [&] {
            row.id = u' ' + QString::number(number);
            return row;
        };
        const qsizetype firstEnd = nextComma(comma + 2);
        const View first = FieldUntil(line, comma + 1, firstEnd);
        if (first.isEmpty())
            return standIn();
        row.firstName = TextOf(first);
        if (firstEnd < 0)
            return standIn();
        const qsizetype idEnd = nextComma(firstEnd + 2);
        const View id = FieldUntil(line, firstEnd + 1, idEnd);
        if (id.isEmpty())
            return standIn();
        row.id = TextOf(id);
        if (idEnd < 0)
            return row;
        const View rest = line.sliced(idEnd + 1);
        const qsizetype flagComma = NthCommaAfter(nextComma, idEnd, UpdateFlagComma) - (idEnd + 1);
        row.rest = TextOf(rest);
        if (flagComma >= 0 && flagComma + 2 < rest.size() && IsDigit(rest[flagComma + 2])) {
            row.rest[flagComma + 1] = u' ';
            row.rest[flagComma + 2] = u'0';
        }
        return row;
    }

    // Later rows that repeat an earlier row's names go, then those that repeat its
    // ID; the messages come in the order of the rows kept. The indexes of a run
    // that removed nothing hold every row and serve the stations' merge.
    void removeRepeats()
    {
        const bool namesRemoved = removeRepeatsBy(
            NamesOf, byName_, QStringLiteral("Removing duplicate names."), [](const WorkRow& removed, const WorkRow&) {
                return QStringLiteral("Removing duplicate name ") + removed.lastName + QStringLiteral(", ")
                       + removed.firstName;
            });
        const bool idsRemoved = removeRepeatsBy(
            IdOf, byId_, QStringLiteral("Removing duplicate IDs."), [](const WorkRow& removed, const WorkRow& kept) {
                return QStringLiteral("Removing the duplicate ID employee: ") + removed.lastName + QStringLiteral(", ")
                       + removed.firstName + QStringLiteral(", ") + removed.id + QStringLiteral("\n and leaving \n")
                       + kept.lastName + QStringLiteral(", ") + kept.firstName + QStringLiteral(", ") + kept.id;
            });
        indexed_ = !namesRemoved && !idsRemoved && rows_.size() >= 2;
    }

    // True when rows were removed. While the indexes hold every row, the index
    // tells each row's first of its key; otherwise it is made anew, of the rows
    // kept. Removed rows move the rows after them: the indexes no longer fit.
    template <typename KeyOf, typename Text>
    bool removeRepeatsBy(KeyOf keyOf, RowIndex& index, const QString& status, Text text)
    {
        if (rows_.size() < 2)
            return false;
        events_.showStatus(status);
        std::vector<std::pair<size_t, size_t>> removed; // kept row, removed row
        if (!indexed_)
            index = RowIndex(rows_.size());
        for (size_t row = 0; row < rows_.size(); ++row) {
            const auto key = keyOf(rows_[row]);
            const size_t earlier = index.first(rows_, key);
            if (earlier == SIZE_MAX)
                index.add(key, row);
            else if (earlier != row)
                removed.emplace_back(earlier, row);
        }
        std::sort(removed.begin(), removed.end());
        for (const auto& [keptRow, removedRow] : removed)
            events_.message(text(rows_[removedRow], rows_[keptRow]), RepeatMessageSeconds);
        if (!removed.empty()) {
            std::vector<bool> gone(rows_.size());
            for (const auto& [keptRow, removedRow] : removed)
                gone[removedRow] = true;
            size_t next = 0;
            for (size_t row = 0; row < rows_.size(); ++row)
                if (!gone[row] && next++ != row)
                    rows_[next - 1] = std::move(rows_[row]);
            rows_.resize(next);
            indexed_ = false;
        }
        events_.showStatus(QString());
        return !removed.empty();
    }

    void indexRows()
    {
        if (!indexed_) {
            byName_ = RowIndex(rows_.size());
            byId_ = RowIndex(rows_.size());
            for (size_t row = 0; row < rows_.size(); ++row)
                addToIndexes(row);
        }
        indexed_ = true;
    }

    void addToIndexes(size_t row)
    {
        byName_.add(NamesOf(rows_[row]), row);
        byId_.add(IdOf(rows_[row]), row);
    }

    // Whether a row has the names or the ID; the row after the last one found is tried first.
    template <typename View>
    bool known(const Names<View>& names, View id)
    {
        if (expectedRow_ < rows_.size() && RowHasKey(rows_[expectedRow_], names)) {
            ++expectedRow_;
            return true;
        }
        const size_t byName = byName_.first(rows_, names);
        if (byName != SIZE_MAX) {
            expectedRow_ = byName + 1;
            return true;
        }
        return byId_.first(rows_, id) != SIZE_MAX;
    }

    NamesMergeTable::StationEnd mergeStationNames(const QByteArray& bytes, const QString& path, const QDate& today)
    {
        TextFileLines file(bytes);
        expectedRow_ = 0;
        int lines = 0;
        // The count is shown when the window can show it: between events and before a message.
        const auto showLines = [&] { events_.showInputLines(lines); };
        bool stopped = false;
        bool full = false;
        leftOut_ = 0;
        while (file.next()) {
            // An ASCII line is looked at in its bytes, which are its characters; the
            // server's own line needs no more than that.
            bool serversOwn = false;
            std::optional<ScannedLine> scanned;
            if (!file.utf16()) {
                const QByteArrayView bytes = TrimBlanks(file.bytes());
                serversOwn = isServersOwnLine(bytes);
                if (!serversOwn)
                    scanned.emplace(bytes);
            }
            const bool ascii = serversOwn || (scanned && scanned->scan.ascii);
            QStringView line;
            if (!ascii)
                line = TrimBlanks(file.text());
            if (!serversOwn && (ascii ? IsNamesCommentLine(scanned->bytes) : IsNamesCommentLine(line)))
                continue;
            ++lines;
            if (lines % LinesBetweenEvents == 0) {
                showLines();
                if (events_.cancelled()) {
                    stopped = true;
                    break;
                }
            }
            if (serversOwn)
                continue;
            if (ascii) {
                if (passedOver(*scanned))
                    continue;
                line = TrimBlanks(file.text());
            }
            const std::optional<StationRecord<QStringView>> record = ReadStationRecord(line, CommasOf(line));
            if (!record)
                continue;
            showLines();
            // Once the table is full the rest of the file is only counted, for the message.
            if (full ? wouldMerge(*record, today) : !mergeRecord(*record, path, today)) {
                full = true;
                ++leftOut_;
            }
        }
        showLines();
        if (stopped)
            return NamesMergeTable::StationEnd::Cancelled;
        return full ? NamesMergeTable::StationEnd::TableFull : NamesMergeTable::StationEnd::Merged;
    }

    // A station's file mostly holds the server's lines, in the server's order: the
    // line of the row after the last one found, unchanged since, is passed over.
    bool isServersOwnLine(QByteArrayView line)
    {
        if (expectedRow_ >= rows_.size())
            return false;
        const QByteArrayView own = rows_[expectedRow_].serverLine;
        if (own.isEmpty() || own != line)
            return false;
        ++expectedRow_;
        return true;
    }

    // Most other records are the server's too, unchanged: found in their bytes and
    // passed over, as are the lines that hold no record.
    bool passedOver(const ScannedLine& line)
    {
        const std::optional<StationRecord<QByteArrayView>> record = line.record();
        return !record
               || (!record->changed && known(Names<QByteArrayView>{record->lastName, record->firstName}, record->id));
    }

    // Whether a sound record would change the table: one it does not hold, or one the station changed.
    bool wouldMerge(const StationRecord<QStringView>& record, const QDate& today) const
    {
        const bool matched = byName_.first(rows_, Names<QStringView>{record.lastName, record.firstName}) != SIZE_MAX
                             || byId_.first(rows_, record.id) != SIZE_MAX;
        return (!matched || record.changed)
               && !NamesMergeRecordFault(record.lastName, record.firstName, record.id, record.storedRest(), today);
    }

    // False when the table is full.
    bool mergeRecord(const StationRecord<QStringView>& record, const QString& path, const QDate& today)
    {
        const size_t byName = byName_.first(rows_, Names<QStringView>{record.lastName, record.firstName});
        const size_t byId = byId_.first(rows_, record.id);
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
            rows_.push_back(WorkRow{lastName, firstName, id, std::move(rest), {}});
            addToIndexes(rows_.size() - 1);
            return true;
        }
        if (byName <= byId) {
            WorkRow& row = rows_[byName];
            row.serverLine = {};
            byId_.remove(IdOf(row), byName);
            row.id = id;
            byId_.add(IdOf(row), byName);
            row.rest = std::move(rest);
        } else {
            WorkRow& row = rows_[byId];
            row.serverLine = {};
            byName_.remove(NamesOf(row), byId);
            row.lastName = lastName;
            row.firstName = firstName;
            byName_.add(NamesOf(row), byId);
            row.rest = std::move(rest);
        }
        return true;
    }

    // A damaged record of a station is named and left out; the server's record stays.
    bool sound(const StationRecord<QStringView>& record, const QString& rest, const QString& path, const QDate& today)
    {
        const std::optional<QString> fault =
            NamesMergeRecordFault(record.lastName, record.firstName, record.id, rest, today);
        if (!fault)
            return true;
        const QString refused = record.lastName.toString() + QStringLiteral(", ") + record.firstName.toString()
                                + QStringLiteral(", ") + record.id.toString() + QStringLiteral(" of ") + path
                                + QStringLiteral(": ") + *fault;
        refused_.append(refused);
        events_.message(QStringLiteral("Refused the record ") + refused
                            + QStringLiteral("; the server's record is kept."),
                        NamesMergeMessageSeconds);
        return false;
    }

    // By last name, then first name, upper-cased, by character code; rows of equal
    // names keep their order.
    std::vector<size_t> sortedRows() const
    {
        // Every key upper-cased into one text, each row's names a view of it, so
        // that the keys take one allocation rather than two a row.
        qsizetype length = 0;
        for (const WorkRow& row : rows_)
            length += row.lastName.size() + row.firstName.size();
        QString upperText(length, Qt::Uninitialized);
        char16_t* at = reinterpret_cast<char16_t*>(upperText.data());
        const auto upper = [&at](const QString& text) {
            const char16_t* start = at;
            for (const QChar character : text) {
                const char16_t c = character.unicode();
                *at++ = c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A')
                        : c < 0x80             ? c
                                               : character.toUpper().unicode();
            }
            return QStringView(start, at - start);
        };
        std::vector<std::pair<QStringView, QStringView>> keys;
        keys.reserve(rows_.size());
        for (const WorkRow& row : rows_) {
            const QStringView last = upper(row.lastName);
            keys.emplace_back(last, upper(row.firstName));
        }
        std::vector<size_t> order(rows_.size());
        std::iota(order.begin(), order.end(), size_t(0));
        std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) {
            const int last = keys[a].first.compare(keys[b].first);
            return last != 0 ? last < 0 : keys[a].second.compare(keys[b].second) < 0;
        });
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
        // The rest as read begins with the blank that the last writer put after the
        // ID's comma; the ", " above stands for it, so a line stays as it is however
        // often the names are merged, and does not grow a blank each time.
        QStringView rest = row.rest;
        while (rest.startsWith(u' '))
            rest = rest.sliced(1);
        text += rest;
        // Padded, never cut: a long rest still ends with its password and update flag.
        if (rest.size() < RestWidth)
            text.resize(text.size() + RestWidth - rest.size(), u' ');
        text += QLatin1StringView("\r\n");
    }

    // The header and the rows, sorted, piece by piece.
    bool writeSortedNames(const std::function<bool(const QString& piece)>& writePiece) const
    {
        constexpr qsizetype PieceSize = 1 << 20;
        const NamesFileHeader& header = NamesFileWriterHeader();
        QString piece = header.line1 + QStringLiteral("\r\n") + header.line2 + QStringLiteral("\r\n");
        piece.reserve(PieceSize + 4096);
        for (const size_t row : sortedRows()) {
            AppendCombinedNamesLine(piece, rows_[row]);
            if (piece.size() >= PieceSize) {
                if (!writePiece(piece))
                    return false;
                piece.resize(0);
            }
        }
        return writePiece(piece);
    }

    NamesMergeEvents& events_;
    const size_t capacity_;
    QByteArray serverBytes_;
    std::vector<WorkRow> rows_;
    RowIndex byName_{0};
    RowIndex byId_{0};
    // Both indexes hold every row under its current number.
    bool indexed_ = false;
    size_t expectedRow_ = 0;
    QStringList refused_;
    qint32 leftOut_ = 0;
};

NamesMergeTable::NamesMergeTable(size_t capacity, NamesMergeEvents& events)
    : rows_(std::make_unique<Rows>(capacity, events))
{}

NamesMergeTable::~NamesMergeTable() = default;

bool NamesMergeTable::readServerNames(const QByteArray& bytes)
{
    return rows_->readServerNames(bytes);
}

qint32 NamesMergeTable::rowCount() const
{
    return qint32(rows_->rows_.size());
}

void NamesMergeTable::removeRepeats()
{
    rows_->removeRepeats();
}

void NamesMergeTable::indexRows()
{
    rows_->indexRows();
}

NamesMergeTable::StationEnd NamesMergeTable::mergeStationNames(const QByteArray& bytes, const QString& path,
                                                               const QDate& today)
{
    return rows_->mergeStationNames(bytes, path, today);
}

qint32 NamesMergeTable::leftOut() const
{
    return rows_->leftOut_;
}

const QStringList& NamesMergeTable::refused() const
{
    return rows_->refused_;
}

bool NamesMergeTable::writeSortedNames(const std::function<bool(const QString& piece)>& writePiece) const
{
    return rows_->writeSortedNames(writePiece);
}
