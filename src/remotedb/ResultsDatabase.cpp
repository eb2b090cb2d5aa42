/*
 * Turns a test record into an insert statement with "?" markers, and opens the results database
 * for single rows and for the log transfer. One walk over the column settings makes both the
 * column list and the values, so the two stay in step; a column with an empty setting drops out of
 * both. InsertRemoteResult checks the set-up first, builds the row, then opens, executes and
 * reports. A server that gave no answer is remembered in program.logWriter, which later calls
 * share.
 */
#include "remotedb/ResultsDatabase.h"

#include "core/CurrentTest.h"
#include "core/Program.h"
#include "platform/BusyPointer.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/TextRoutines.h"
#include "platform/UserInterface.h"
#include "remotedb/RemoteDatabase.h"
#include "settings/TimeZoneRoutines.h"
#include "settings/TimedMessage.h"

namespace {

// Starts as Test and is changed by the status words; any other kind turns the row's readings into
// "*", except those of a strap not used.
enum class RowKind { Test, Exit, CommFailure };

// How long a results server that did not answer counts as offline.
constexpr int UnansweredServerOfflineSeconds = 60;

// Sends a single blank in place of an empty text. The result is a view and owns nothing, so the
// text behind it must last until the value is appended.
QStringView BlankIfEmpty(QStringView text)
{
    return text.isEmpty() ? QStringView(u" ") : text;
}

struct StrapWords {
    const QString& high;
    const QString& low;
    const QString& ok;
    const QString& notUsed; // the code ends in a blank; the word also takes it without
};

const StrapWords wristWords{StrapStatusCode::WristHigh, StrapStatusCode::WristLow, StrapStatusCode::WristOk,
                            StrapStatusCode::WristNotUsed};
const StrapWords leftFootWords{StrapStatusCode::LeftFootHigh, StrapStatusCode::LeftFootLow, StrapStatusCode::LeftFootOk,
                               StrapStatusCode::LeftFootNotUsed};
const StrapWords rightFootWords{StrapStatusCode::RightFootHigh, StrapStatusCode::RightFootLow,
                                StrapStatusCode::RightFootOk, StrapStatusCode::RightFootNotUsed};

// The status word of a strap's code; nullopt for any other text.
std::optional<QString> StatusWord(const QString& status, const StrapWords& words)
{
    if (status == words.high)
        return QStringLiteral("High");
    if (status == words.low)
        return QStringLiteral("Low");
    if (status == words.ok)
        return QStringLiteral("Pass");
    if (status == words.notUsed || status == words.notUsed.trimmed())
        return QStringLiteral("NotUsed");
    return std::nullopt;
}

// Starts the row's classification: "Out" makes it an exit, and any text that is no wrist code, an
// empty one included, a communication failure. A wrist status "Out" with "*" for both feet gives
// "Exit", "*", "*".
QString WristWord(const QString& status, RowKind& kind)
{
    if (std::optional<QString> word = StatusWord(status, wristWords))
        return *word;
    if (status == u"Out") {
        kind = RowKind::Exit;
        return QStringLiteral("Exit");
    }
    kind = RowKind::CommFailure;
    return QStringLiteral("ComFail");
}

QString FootWord(const QString& status, const StrapWords& words, RowKind& kind)
{
    if (std::optional<QString> word = StatusWord(status, words))
        return *word;
    // An exit keeps its kind here, since its foot statuses are no strap codes either.
    if (kind != RowKind::Exit)
        kind = RowKind::CommFailure;
    return QStringLiteral("*");
}

QString ReadingValue(float reading, const QString& status, const StrapWords& words, bool twoDecimal, RowKind kind)
{
    // Tested before the kind, so an unused strap gives "-" even in a row whose other readings
    // become "*". The limit follows the decimals: 99.99 passes it with two decimals, 999.9 with
    // one.
    if (status == words.notUsed && reading > (twoDecimal ? 99.98f : 999.8f))
        return QStringLiteral("-");
    if (kind != RowKind::Test)
        return QStringLiteral("*");
    return twoDecimal ? FormatHundredthsShort(reading) : FormatTenths(reading);
}

// Hours east of Greenwich in standard time, as a whole number.
QString GmtDifference(const Program& program)
{
    // Daylight saving time brings the clock an hour nearer to Greenwich from the west, so the hour
    // is added back: 4 hours west in summer becomes 5 and is sent as "-5". Halves round to the
    // even number, so 5.5 hours east gives "6", and the whole-number cast keeps a zero from
    // showing a minus sign.
    float hoursWest = GetGmtOffsetHours(program);
    if (IsDaylightSavingTime(program))
        hoursWest += 1;
    return QString::number(qint64(RoundHalfEven(-double(hoursWest))));
}

// The details are for the administrator, while the password holds.
QString ErrorText(const Program& program, const DatabaseError& error)
{
    return AdministratorSignedIn(program) ? DatabaseErrorText(error) : QString();
}

// The row's values by the settings, after those in values; its columns too when asked.
void WriteResultsRowValues(const Program& program, const ResultsRecord& record, StatementValues& values,
                           QStringList* columns)
{
    const Settings& s = program.settings;
    // This column has no check for an empty name because ResultsDatabaseConfigured requires it.
    // Date, blank and time together make one value, to match the one column.
    if (columns)
        columns->append(s.LogDbDateTimeField);
    values.write(record.date);
    values.write(' ');
    values.append(record.time);
    // The value comes as a function that runs only when its column is set. A status column left
    // empty therefore never changes the kind, and the readings see the kind as it stands when
    // their turn comes.
    const auto add = [&](const QString& column, const auto& value) {
        if (column.isEmpty())
            return;
        if (columns)
            columns->append(column);
        values.append(value());
    };
    const bool twoDecimal = record.twoDecimalReadings;
    RowKind kind = RowKind::Test;
    add(s.LogDbIdField, [&] { return BlankIfEmpty(IdNumberOf(record.id)); });
    add(s.LogDbLastNameField, [&] { return BlankIfEmpty(record.lastName); });
    add(s.LogDbFirstNameField, [&] { return BlankIfEmpty(record.firstName); });
    add(s.LogDbGroupField, [&] { return BlankIfEmpty(WorkGroupOf(record.id)); });
    // The row's kind comes from the status columns that are set, before the readings use it.
    add(s.LogDbWristStatField, [&] { return WristWord(record.wristStatus, kind); });
    add(s.LogDbLFootStatField, [&] { return FootWord(record.leftFootStatus, leftFootWords, kind); });
    add(s.LogDbRFootStatField, [&] { return FootWord(record.rightFootStatus, rightFootWords, kind); });
    add(s.LogDbWristResField,
        [&] { return ReadingValue(record.wristReading, record.wristStatus, wristWords, twoDecimal, kind); });
    add(s.LogDbLFootResField,
        [&] { return ReadingValue(record.leftFootReading, record.leftFootStatus, leftFootWords, twoDecimal, kind); });
    add(s.LogDbRFootResField, [&] {
        return ReadingValue(record.rightFootReading, record.rightFootStatus, rightFootWords, twoDecimal, kind);
    });
    add(s.LogDbStationIdField, [&] { return BlankIfEmpty(s.TestStationId); });
    add(s.LogDbGmtDiffField, [&] { return GmtDifference(program); });
}

} // namespace

// Writes the trimmed connect string back to the settings, where OpenResultsDatabase reads it, so
// call this first. The added " (" counts towards the prefix's length: 7 characters make 9 and
// fail, 8 make 10 and pass.
bool ResultsDatabaseConfigured(Program& program)
{
    Settings& s = program.settings;
    s.LogDbConnect = s.LogDbConnect.trimmed();
    return s.LogDbConnect.size() > 9 && (s.LogDbSqlWrite + QStringLiteral(" (")).size() > 9
           && !s.LogDbDateTimeField.isEmpty();
}

// With the prefix "INSERT INTO Results" and the columns Stamp and Id, the statement is "INSERT
// INTO Results (Stamp, Id) VALUES (?, ?)". The log transfer splits it at its last " VALUES (", so
// that ending must keep its form.
ResultsRow BuildResultsRow(const Program& program, const ResultsRecord& record)
{
    ResultsRow row;
    WriteResultsRowValues(program, record, row.values, &row.columns);
    const QStringList markers(row.columns.size(), QStringLiteral("?"));
    row.statement = program.settings.LogDbSqlWrite + QStringLiteral(" (") + row.columns.join(QStringLiteral(", "))
                    + QStringLiteral(") VALUES (") + markers.join(QStringLiteral(", ")) + u')';
    return row;
}

// Adds as many values as BuildResultsRow has columns only while the settings stay the same; a
// change between the two calls would put the values out of step with the markers.
void AppendResultsRowValues(const Program& program, const ResultsRecord& record, StatementValues& values)
{
    WriteResultsRowValues(program, record, values, nullptr);
}

std::unique_ptr<DatabaseConnection> OpenResultsDatabase(Program& program, BusyPointer& busy)
{
    LogWriterState& state = program.logWriter;
    const QString& connect = program.settings.LogDbConnect;
    DatabaseError error;
    // The wait belongs to one connect string: after a change in the settings the new server is
    // tried at once. Otherwise the kept error stands in for a new attempt, so the message has the
    // same details.
    if (connect == state.unansweredConnect && program.platform.clock.now() < state.offlineUntil) {
        error = state.unansweredError;
    } else {
        std::unique_ptr<DatabaseConnection> connection = OpenRemoteDatabase(program, connect, &error);
        if (connection) {
            state.unansweredConnect.clear();
            return connection;
        }
        // Each test would wait the whole login time for it again.
        if (error.unanswered) {
            state.unansweredConnect = connect;
            state.offlineUntil = program.platform.clock.now().addSecs(UnansweredServerOfflineSeconds);
            state.unansweredError = error;
        }
    }
    busy.release();
    ShowTimedMessage(program.platform.ui,
                     QStringLiteral("Error opening Remote Test Result data base. ") + ErrorText(program, error), 2);
    return nullptr;
}

// The statement shown holds "?" markers, so the record's values do not appear in it.
void ReportRefusedResultsRow(Program& program, const QString& statement, const DatabaseError& error)
{
    QString text = QStringLiteral("Error inserting test data in the Remote Test Result data base. ");
    if (AdministratorSignedIn(program))
        text += ErrorText(program, error) + QStringLiteral("\r\n SQL was: ") + statement;
    ShowTimedMessage(program.platform.ui, text, 2);
}

bool InsertRemoteResult(Program& program, const ResultsRecord& record)
{
    if (!ResultsDatabaseConfigured(program))
        return false;
    const ResultsRow row = BuildResultsRow(program, record);
    BusyPointer busy(program.platform.ui);
    std::unique_ptr<DatabaseConnection> connection = OpenResultsDatabase(program, busy);
    if (!connection)
        return false;
    const bool inserted = connection->execute(row.statement, row.values.texts());
    // The error is copied while the connection still exists. The connection is then closed and the
    // pointer released before the message, so neither is held while it shows.
    const DatabaseError error = connection->lastError();
    connection.reset();
    busy.release();
    if (!inserted)
        ReportRefusedResultsRow(program, row.statement, error);
    return inserted;
}
