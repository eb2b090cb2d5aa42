#include "remotedb/ResultsTransfer.h"

#include "core/Program.h"
#include "platform/BusyPointer.h"
#include "platform/TextRoutines.h"
#include "reports/LogFields.h"
#include "reports/LogFileReader.h"
#include "settings/TimedMessage.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Batches grow while the database keeps taking them, so a long buffer is
// trimmed a few times only and a small one is sent in one go. Each trim rewrites
// the rest of the log and syncs it, so they grow fast to a large size: a buffer
// of 100,000 lines is rewritten about twice over in all. The trims cannot be
// fewer than the commits: a batch committed stays in the log until its trim, and
// a test point that dies meanwhile would send it again.
constexpr qint32 FirstBatchRows = 500;
constexpr qint32 BatchGrowth = 16;
constexpr qint32 LargestBatchRows = 64000;

// A reading that is no number (such as "*" or "-") is sent as 100.
float TransferReading(QStringView text)
{
    if (!ReadWholeNumber(text))
        return 100;
    return ParseDecimalReading(text);
}

bool HasTwoDecimals(QStringView text)
{
    const qsizetype point = text.indexOf(u'.');
    return point >= 0 && text.size() - point - 1 >= 2;
}

// The text of an item in a record read before: the room of its text is used again.
void TakeItem(QString& item, QStringView text)
{
    item.resize(text.size());
    std::copy(text.begin(), text.end(), item.data());
}

} // namespace

bool ReadTransferRecord(QStringView line, ResultsRecord& record)
{
    LogFieldCursor items(line);
    const QStringView last = items.next();
    if (last.isEmpty() || last == u"*")
        return false;
    TakeItem(record.lastName, last);
    for (QString* item : {&record.firstName, &record.id, &record.date, &record.time, &record.wristStatus})
        TakeItem(*item, items.next());
    if (record.wristStatus == u"ComFail" || record.wristStatus == u"Out") {
        TakeItem(record.leftFootStatus, u"*");
        TakeItem(record.rightFootStatus, u"*");
        record.wristReading = record.leftFootReading = record.rightFootReading = 100;
        record.twoDecimalReadings = false;
        return true;
    }
    TakeItem(record.leftFootStatus, items.next());
    TakeItem(record.rightFootStatus, items.next());
    const QStringView wrist = items.next();
    const QStringView left = items.next();
    // The right foot reading is the rest of the line up to its next comma.
    const QStringView right = items.next();
    record.wristReading = TransferReading(wrist);
    record.leftFootReading = TransferReading(left);
    record.rightFootReading = TransferReading(right);
    record.twoDecimalReadings = HasTwoDecimals(wrist) || HasTwoDecimals(left) || HasTwoDecimals(right);
    return true;
}

std::optional<ResultsRecord> ReadTransferRecord(QStringView line)
{
    ResultsRecord record;
    if (!ReadTransferRecord(line, record))
        return std::nullopt;
    return record;
}

namespace {

// The values of `count` rows from row `first` as one array of texts a column, in
// PostgreSQL's form: {"value","value"}, a quote or backslash in a value escaped.
void WriteColumnArrays(const StatementValues& rows, qsizetype width, qsizetype first, qsizetype count,
                       StatementValues& arrays)
{
    arrays.clear();
    for (qsizetype column = 0; column < width; ++column) {
        arrays.write('{');
        for (qsizetype row = first; row < first + count; ++row) {
            if (row > first)
                arrays.write(',');
            arrays.write('"');
            std::string_view value = rows[row * width + column];
            for (size_t special = value.find_first_of("\\\""); special != std::string_view::npos;
                 special = value.find_first_of("\\\"")) {
                arrays.write(value.substr(0, special));
                arrays.write('\\');
                arrays.write(value[special]);
                value.remove_prefix(special + 1);
            }
            arrays.write(value);
            arrays.write('"');
        }
        arrays.write('}');
        arrays.endValue();
    }
}

// Rows go to the database many to a statement, which spares a round trip per
// row; a statement the database refuses (a row it will not take, or a database
// that knows no rows of several values) is sent again row by row, which finds
// the row refused and keeps the rows before it. PostgreSQL takes the rows of a
// statement as an array a column: it reads a few long values far faster than a
// marker for every value, each of which it sets up anew for each run.
class BatchSender {
public:
    BatchSender(DatabaseConnection& connection, const QString& rowStatement, qsizetype rowWidth)
        : connection_(connection), rowStatement_(rowStatement), width_(rowWidth)
    {}

    // False, with the error, when the statement cannot be prepared.
    bool prepare()
    {
        single_ = connection_.prepare(rowStatement_);
        if (!single_)
            return false;
        // The row's markers, " VALUES (?, ...)", stand last in its statement.
        const qsizetype values = rowStatement_.lastIndexOf(QStringLiteral(" VALUES ("));
        const QString head = rowStatement_.left(values);
        const QString markers = rowStatement_.mid(values + 8);
        multiple_ =
            connection_.prepare(head + QStringLiteral(" VALUES ") + QStringList(RowsPerStatement, markers).join(u", "));
        // unnest in the select list hands on the rows one by one, where in FROM
        // it would first store the rows of each array.
        if (connection_.productName() == u"PostgreSQL")
            columns_ = connection_.prepare(head + QStringLiteral(" SELECT ")
                                           + QStringList(width_, QStringLiteral("unnest(?::text::text[])")).join(u", "));
        return true;
    }

    // What a send did: the rows the database committed, from the first, and after
    // them the rows whose commit went unanswered, stored or not.
    struct Outcome {
        qsizetype committed = 0;
        qsizetype inDoubt = 0;
    };

    // Sends and commits `count` rows of the values, from row `first`; error says
    // why not all were committed.
    Outcome send(const StatementValues& rows, qsizetype first, qsizetype count, DatabaseError& error)
    {
        multipleFailed_ = false;
        for (;;) {
            columnsFailed_ = false;
            if (connection_.beginTransaction() && sendAll(rows, first, count)) {
                if (connection_.commit())
                    return {count, 0};
                // Sending them again here might store them twice.
                error = connection_.lastError();
                connection_.rollback();
                return {0, count};
            }
            error = lastError_;
            connection_.rollback();
            // Arrays of text the database may not take into a column of another
            // type: the rest of the transfer goes in rows of markers.
            if (!columnsFailed_)
                break;
            columns_.reset();
        }
        // Row by row: the rows before the first one refused are sent again on their own.
        qsizetype taken = 0;
        bool sent = connection_.beginTransaction();
        for (; sent && taken < count; ++taken)
            sent = sendOne(rows, first + taken);
        if (sent) {
            // Every row was taken alone: rows of several values are what the database refused.
            if (multipleFailed_)
                multiple_.reset();
            if (connection_.commit())
                return {taken, 0};
            error = connection_.lastError();
            connection_.rollback();
            return {0, taken};
        }
        error = single_->lastError();
        connection_.rollback();
        const qsizetype kept = taken - 1;
        bool resent = kept > 0 && connection_.beginTransaction();
        for (qsizetype row = 0; resent && row < kept; ++row)
            resent = sendOne(rows, first + row);
        if (!resent) {
            connection_.rollback();
            return {};
        }
        if (connection_.commit())
            return {kept, 0};
        connection_.rollback();
        return {0, kept};
    }

private:
    // As many as the first batch: each round trip waits for the server, and on a
    // busy machine for a processor too, so fewer of them send faster. Rows of the
    // 13 columns at most make 6,500 markers, within what the drivers take (the
    // PostgreSQL driver loses its way past about 8,000).
    static constexpr qsizetype RowsPerStatement = FirstBatchRows;

    bool sendOne(const StatementValues& rows, qsizetype row) { return single_->execute(rows, row * width_, width_); }

    bool sendAll(const StatementValues& rows, qsizetype first, qsizetype count)
    {
        qsizetype row = first;
        const qsizetype end = first + count;
        // Arrays take any number of rows: the last statement takes the rest.
        for (; columns_ && row < end; row += RowsPerStatement) {
            WriteColumnArrays(rows, width_, row, std::min(RowsPerStatement, end - row), arrays_);
            if (!columns_->execute(arrays_)) {
                columnsFailed_ = true;
                return failed(columns_->lastError());
            }
        }
        for (; multiple_ && row + RowsPerStatement <= end; row += RowsPerStatement) {
            if (!multiple_->execute(rows, row * width_, RowsPerStatement * width_)) {
                multipleFailed_ = true;
                return failed(multiple_->lastError());
            }
        }
        for (; row < end; ++row)
            if (!sendOne(rows, row))
                return failed(single_->lastError());
        return true;
    }

    bool failed(const DatabaseError& error)
    {
        lastError_ = error;
        return false;
    }

    DatabaseConnection& connection_;
    QString rowStatement_;
    qsizetype width_; // values a row
    std::unique_ptr<PreparedStatement> single_;
    std::unique_ptr<PreparedStatement> multiple_;
    std::unique_ptr<PreparedStatement> columns_; // null but for PostgreSQL
    StatementValues arrays_;                     // of the statement being sent, in room reused
    DatabaseError lastError_;
    bool multipleFailed_ = false;
    bool columnsFailed_ = false;
};

// Whether the database holds a row of exactly these values, asked of the table
// that the statement prefix names; nullopt when the database does not answer. A
// prefix of another form names no table to ask: the row counts as not stored.
std::optional<bool> HoldsRow(DatabaseConnection& connection, const Settings& settings, const QStringList& columns,
                             const QStringList& values)
{
    static const QString insertInto = QStringLiteral("INSERT INTO ");
    const QString prefix = settings.LogDbSqlWrite.trimmed();
    if (!prefix.startsWith(insertInto, Qt::CaseInsensitive) || columns.size() != values.size())
        return false;
    QStringList conditions;
    for (const QString& column : columns)
        conditions.append(column + QStringLiteral(" = ?"));
    std::unique_ptr<DatabaseRows> found =
        connection.read(QStringLiteral("SELECT COUNT(*) AS stored FROM ") + prefix.mid(insertInto.size()).trimmed()
                            + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")),
                        values);
    if (!found || !found->next())
        return std::nullopt;
    bool isNumber = false;
    const int stored = found->text(QStringLiteral("stored")).toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return stored > 0;
}

// How many of the batch's first rows are the rows in doubt that the database
// stored: all of them or none, since they went in one transaction. A log changed
// since (its first rows others) has nothing to match. nullopt when the database
// does not answer. Asked once: the rows in doubt are forgotten, so that a database
// that refuses the question (a login that may only insert) costs one transfer.
std::optional<qsizetype> StoredRowsInDoubt(LogWriterState& writer, DatabaseConnection& connection,
                                           const Settings& settings, const ResultsRow& design,
                                           const StatementValues& rows)
{
    const StatementValues doubt = std::move(writer.rowsInDoubt);
    const qsizetype doubtRows = writer.rowsInDoubtCount;
    writer.rowsInDoubt.clear();
    writer.rowsInDoubtCount = 0;
    const bool sameRows = doubt.size() > 0 && writer.rowsInDoubtStatement == design.statement
                          && rows.sameValues(0, doubt.size(), doubt, 0);
    writer.rowsInDoubtStatement.clear();
    if (!sameRows)
        return 0;
    const qsizetype width = design.columns.size();
    const std::optional<bool> held = HoldsRow(connection, settings, design.columns, doubt.texts(0, width));
    if (!held)
        return std::nullopt;
    return *held ? doubtRows : 0;
}

} // namespace

TransferCount TransferLogToResultsDatabase(Program& program, const std::function<bool(qint32 lines)>& removeLines)
{
    UserInterface& ui = program.platform.ui;
    BusyPointer busy(ui);
    TransferCount count;
    std::unique_ptr<DatabaseConnection> connection;
    std::unique_ptr<BatchSender> sender;
    ResultsRow design; // the statement and columns of every row
    const QString& statement = design.statement;
    const auto refused = [&](const DatabaseError& error) {
        busy.release();
        ReportRefusedResultsRow(program, statement, error);
        return count;
    };
    const auto logFailure = [&] {
        busy.release();
        ShowTimedMessage(ui, QStringLiteral(" Error opening Log file to read"), 2);
        return count;
    };
    qint32 batchLimit = FirstBatchRows;
    bool noticeShown = false;
    // After a trim the next batch reads the log from its start, which the trim
    // made the first line not yet sent; without trims the reading goes on.
    std::optional<LogFileReader> log;
    // Made again for each batch in the room of the last.
    ResultsRecord record;
    StatementValues rows;
    std::vector<qint32> linesThrough; // per row: the lines of its batch up to it, skipped lines included
    for (;;) {
        if (!log) {
            log.emplace(program.settings.LogFilePath);
            if (!log->isOpen())
                return logFailure();
        }
        rows.clear();
        linesThrough.clear();
        qint32 rowCount = 0;
        qint32 linesRead = 0;
        QStringView line;
        // Rows in doubt are sent again, or found stored, as one batch of their own size.
        const qint32 limit = std::max(batchLimit, program.logWriter.rowsInDoubtCount);
        while (rowCount < limit && log->readLine(line)) {
            ++linesRead;
            if (!ReadTransferRecord(line, record))
                continue;
            if (!connection) {
                if (!ResultsDatabaseConfigured(program))
                    return count;
                connection = OpenResultsDatabase(program, busy);
                if (!connection)
                    return count;
                design = BuildResultsRow(program, record);
                sender = std::make_unique<BatchSender>(*connection, statement, design.columns.size());
                if (!sender->prepare())
                    return refused(connection->lastError());
            } else if (!noticeShown) {
                noticeShown = true;
                ShowTimedMessage(ui,
                                 QStringLiteral("Data was found in the log.txt data base, so will transfer it to the "
                                                "remote database."),
                                 1);
            }
            AppendResultsRowValues(program, record, rows);
            ++rowCount;
            linesThrough.push_back(linesRead);
        }
        if (log->failed())
            return logFailure();
        if (rowCount == 0)
            return count;
        const std::optional<qsizetype> stored =
            StoredRowsInDoubt(program.logWriter, *connection, program.settings, design, rows);
        if (!stored)
            return refused(connection->lastError());
        DatabaseError error;
        BatchSender::Outcome sent;
        if (*stored < rowCount) {
            sent = sender->send(rows, *stored, rowCount - *stored, error);
            if (sent.inDoubt > 0) {
                const qsizetype width = design.columns.size();
                program.logWriter.rowsInDoubtStatement = statement;
                program.logWriter.rowsInDoubt = rows.slice((*stored + sent.committed) * width, sent.inDoubt * width);
                program.logWriter.rowsInDoubtCount = qint32(sent.inDoubt);
            }
        }
        const qsizetype committed = *stored + sent.committed;
        if (committed > 0) {
            const qint32 lines = linesThrough[size_t(committed - 1)];
            count.records += qint32(committed);
            count.lines += lines;
            if (removeLines && !removeLines(lines))
                return count;
        }
        if (committed < rowCount)
            return refused(error);
        if (rowCount < limit)
            return count;
        if (removeLines)
            log.reset();
        batchLimit = std::min(batchLimit * BatchGrowth, LargestBatchRows);
    }
}
