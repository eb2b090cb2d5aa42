// The results transfer: a LOG.TXT buffer of 100,000 lines sent to PostgreSQL
// (one connection, statements prepared once that take 500 rows as an array a
// column, batches in transactions, the buffer trimmed after each batch), timed
// beside a bulk COPY of the same rows by the server's own client in every
// iteration. Counters: both times and their ratio.
// Goal: the transfer within 5x of the COPY. Needs TOLVANE_TEST_POSTGRES (the
// connect string tools/run-tests.sh prints into the environment).

#include "BenchProgram.h"

#include "platform/Database.h"
#include "platform/qt/QtOdbcDatabase.h"
#include "remotedb/ResultsDatabase.h"
#include "remotedb/ResultsTransfer.h"
#include "teststation/LogFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int LogLines = 100000;

// Paired by index with the settings fields in MakeBench, and also the column order of the created
// table. The COPY names no columns and fills them by position, so a change of order here must
// match the order of the CSV values.
const char* const columns[] = {
    "date_time",       "empid",        "last_name",    "first_name",       "dept",
    "wrist_status",    "lfoot_status", "rfoot_status", "wrist_resistance", "lfoot_resistance",
    "rfoot_resistance"};

template <typename Step>
double SecondsOf(Step&& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The value of one attribute of an ODBC connect string.
QString Attribute(const QString& connect, const char* name)
{
    // The name must stand at the start or after a semicolon, so it cannot match the tail of a
    // longer name. The value runs to the next semicolon: PORT in "Server=db;Port=5432;" gives
    // 5432, and an absent attribute gives an empty text.
    const QRegularExpression pattern(QStringLiteral("(?:^|;)\\s*%1=([^;]*)").arg(QLatin1String(name)),
                                     QRegularExpression::CaseInsensitiveOption);
    return pattern.match(connect).captured(1);
}

// The database is declared before the bench program, which takes its address while being
// constructed.
struct TransferBench {
    QtOdbcDatabase database;
    BenchProgram bench{nullptr, nullptr, &database};
    QString connect;
    QByteArray log;
    QString csvPath;

    // Opens a connection for this one statement and closes it on return, so none stays open during
    // the timed steps. False if either the opening or the statement fails.
    bool run(const QString& statement)
    {
        DatabaseError error;
        std::unique_ptr<DatabaseConnection> connection = database.open(connect, &error);
        return connection && connection->execute(statement);
    }
};

TransferBench* MakeBench(const QString& connect)
{
    auto* made = new TransferBench;
    made->connect = connect;
    Program& program = made->bench.program;
    Settings& s = program.settings;
    s.LogFilePath = made->bench.path(QStringLiteral("LOG.TXT"));
    s.LogDbConnect = connect;
    s.LogDbSqlWrite = QStringLiteral("INSERT INTO bench_results");
    QString* fields[] = {&s.LogDbDateTimeField, &s.LogDbIdField,        &s.LogDbLastNameField,  &s.LogDbFirstNameField,
                         &s.LogDbGroupField,    &s.LogDbWristStatField, &s.LogDbLFootStatField, &s.LogDbRFootStatField,
                         &s.LogDbWristResField, &s.LogDbLFootResField,  &s.LogDbRFootResField};
    QStringList definitions;
    for (size_t i = 0; i < std::size(columns); ++i) {
        *fields[i] = QString::fromLatin1(columns[i]);
        // Every column is text, the date and the readings too, so neither side has the server
        // convert values to other types.
        definitions.append(*fields[i] + QStringLiteral(" VARCHAR(60)"));
    }
    made->run(QStringLiteral("DROP TABLE IF EXISTS bench_results"));
    made->run(QStringLiteral("CREATE TABLE bench_results (%1)").arg(definitions.join(QStringLiteral(", "))));

    // The same rows for the COPY, as the transfer makes them.
    made->csvPath = made->bench.path(QStringLiteral("rows.csv"));
    QFile csv(made->csvPath);
    csv.open(QIODevice::WriteOnly);
    for (int n = 0; n < LogLines; ++n) {
        ResultsRecord record;
        record.date = QStringLiteral("12-%1-2026").arg(n % 28 + 1, 2, 10, QLatin1Char('0'));
        record.time =
            QStringLiteral("08:%1:%2").arg(n / 60 % 60, 2, 10, QLatin1Char('0')).arg(n % 60, 2, 10, QLatin1Char('0'));
        record.id = QStringLiteral("SMT-%1").arg(100000 + n % 5000);
        record.lastName = QStringLiteral("Employee%1").arg(n % 5000);
        record.firstName = QStringLiteral("First");
        record.wristStatus = QStringLiteral("Wok");
        record.leftFootStatus = QStringLiteral("Lok");
        record.rightFootStatus = QStringLiteral("Rhi");
        record.wristReading = 5.67f;
        record.leftFootReading = 30.12f;
        record.rightFootReading = 150.5f;
        // Kept in memory because each transfer trims the file, which must be written anew for the
        // next iteration.
        made->log += ComposeLogTxtLine(record).toUtf8() + "\r\n";
        // Read back from the composed line, so the CSV gets the readings as the log's text holds
        // them, not the floats above.
        const ResultsRecord read = *ReadTransferRecord(ComposeLogTxtLine(record));
        // Joined without quoting, so no value may hold a comma, a quote or a line break.
        csv.write(BuildResultsRow(program, read).values.texts().join(u',').toUtf8() + '\n');
    }
    return made;
}

// The server's own bulk load of the same rows.
bool CopyRows(const TransferBench& bench)
{
    const QString connect = bench.connect;
    QProcess psql;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // psql takes the password from its environment, which keeps it off the command line and avoids
    // a prompt.
    environment.insert(QStringLiteral("PGPASSWORD"), Attribute(connect, "PWD"));
    psql.setProcessEnvironment(environment);
    // -X leaves out the user's psqlrc, and \copy has the client read the file, so the server needs
    // no access to its path. The start of the process and its connecting count in the COPY's time.
    psql.start(QStringLiteral("psql"),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("-h"), Attribute(connect, "SERVER"), QStringLiteral("-p"), Attribute(connect, "PORT"),
                QStringLiteral("-U"), Attribute(connect, "UID"), QStringLiteral("-d"), Attribute(connect, "DATABASE"),
                QStringLiteral("-c"), QStringLiteral("\\copy bench_results FROM '%1' CSV").arg(bench.csvPath)});
    // Waits ten minutes at most; a timeout, a failed start, a crash or a nonzero exit code all
    // give false.
    return psql.waitForFinished(600000) && psql.exitStatus() == QProcess::NormalExit && psql.exitCode() == 0;
}

void BM_ResultsTransfer(benchmark::State& state)
{
    const char* postgres = std::getenv("TOLVANE_TEST_POSTGRES");
    if (!postgres) {
        state.SkipWithError("TOLVANE_TEST_POSTGRES is not set: no PostgreSQL server to transfer to");
        return;
    }
    static int argc = 1;
    static char name[] = "tolvane_bench";
    static char* argv[] = {name, nullptr};
    // QCoreApplication keeps references to argc and argv, so these are static like the application
    // itself, which is made only if none exists yet.
    static QCoreApplication* application = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    benchmark::DoNotOptimize(application);
    static TransferBench* bench = MakeBench(QString::fromUtf8(postgres));
    Program& program = bench->bench.program;

    double fastestCopy = HUGE_VAL;
    double fastestTransfer = HUGE_VAL;
    bool complete = true;
    int transfers = 0;
    const int shownBefore = bench->bench.shownCount();
    for (auto _ : state) {
        ++transfers;
        // Emptied before the transfer and again before the COPY, so both load into an empty table.
        bench->run(QStringLiteral("TRUNCATE bench_results"));
        QFile log(program.settings.LogFilePath);
        log.open(QIODevice::WriteOnly);
        log.write(bench->log);
        log.close();
        TransferCount sent;
        const double transfer = SecondsOf([&] {
            // The trimming runs inside the timed step, so its cost belongs to the transfer.
            sent = TransferLogToResultsDatabase(program, [&](qint32 lines) {
                TrimLogFile(program, lines);
                return true;
            });
        });
        // Once false it stays false, so one short iteration fails the whole run. An empty log file
        // shows that the lines sent were also trimmed.
        complete = complete && sent.records == LogLines && QFile(program.settings.LogFilePath).size() == 0;
        bench->run(QStringLiteral("TRUNCATE bench_results"));
        // CopyRows stands before the && so that it runs even after an earlier failure; the other
        // way round it would be skipped and its time would be close to zero.
        const double copy = SecondsOf([&] { complete = CopyRows(*bench) && complete; });
        fastestTransfer = std::min(fastestTransfer, transfer);
        fastestCopy = std::min(fastestCopy, copy);
        state.SetIterationTime(transfer);
    }
    state.counters["transfer_s"] = fastestTransfer;
    state.counters["copy_s"] = fastestCopy;
    // The two minima may come from different iterations: transfers of 4, 5 and 6 s beside copies
    // of 1.2, 1 and 1.1 s give 4.
    state.counters["ratio"] = fastestTransfer / fastestCopy;
    state.SetLabel("beside a bulk COPY of the same rows; goal ratio <= 5");
    // Each transfer tells once that it found data to send, and nothing else.
    if (!complete || bench->bench.shownCount() - shownBefore != transfers)
        state.SkipWithError("the transfer or the COPY did not send every row");
}

} // namespace

BENCHMARK(BM_ResultsTransfer)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);
