#include "remotedb/ResultsTransfer.h"

#include "remotedb/RemoteDbFixture.h"
#include "remotedb/ServerOutage.h"
#include "support/ChildJobs.h"
#include "support/ResultsTable.h"
#include "teststation/LogFile.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

const QString dataFound =
    QStringLiteral("Data was found in the log.txt data base, so will transfer it to the remote database.");

QByteArray Line(const char* last, const char* wrist = "Wok", const char* tail = "05.67, 30.12, 50.45")
{
    return QByteArray(last) + ", Odile       , SMT-1042           , 12-15-2026, 09:00:00, " + wrist
           + (QByteArray(wrist) == "Out" ? QByteArray(",  *,  *,    *,    *,    *") : ", Lok, Rok, " + QByteArray(tail))
           + "\r\n";
}

TEST(TransferRecord, ItemsOfALogLine)
{
    const std::optional<ResultsRecord> test = ReadTransferRecord(
        u"Brandt, Odile       , SMT-1042           , 03-05-2006, 08:01:02, Wok, L- , Rlo, 05.67, -, 150.50, more, x");
    ASSERT_TRUE(test);
    EXPECT_EQ(test->lastName, QStringLiteral("Brandt"));
    EXPECT_EQ(test->firstName, QStringLiteral("Odile"));
    EXPECT_EQ(test->id, QStringLiteral("SMT-1042"));
    EXPECT_EQ(test->date + u' ' + test->time, QStringLiteral("03-05-2006 08:01:02"));
    EXPECT_EQ(QStringList({test->wristStatus, test->leftFootStatus, test->rightFootStatus}),
              (QStringList{"Wok", "L-", "Rlo"}));
    EXPECT_FLOAT_EQ(test->wristReading, 5.67f);
    // "-" is no number; only the text before the next comma is the right foot reading.
    EXPECT_FLOAT_EQ(test->leftFootReading, 100);
    EXPECT_FLOAT_EQ(test->rightFootReading, 150.5f);
    EXPECT_TRUE(test->twoDecimalReadings);

    const std::optional<ResultsRecord> exit =
        ReadTransferRecord(u"Li, Wen, A-1, 03-05-2006, 08:01:02, Out,  *,  *,    *,    *,    *");
    ASSERT_TRUE(exit);
    EXPECT_EQ(QStringList({exit->wristStatus, exit->leftFootStatus, exit->rightFootStatus}),
              (QStringList{"Out", "*", "*"}));
    EXPECT_FLOAT_EQ(exit->rightFootReading, 100);

    const std::optional<ResultsRecord> tenths =
        ReadTransferRecord(u"Li, Wen, A-1, 03-05-2006, 08:01:02, Wok, Lok, Rok, 005.6, 100.0, 1000.0");
    ASSERT_TRUE(tenths);
    EXPECT_FALSE(tenths->twoDecimalReadings);

    for (const char16_t* none : {u"", u"   ", u"*, x, y", u" , Odile, SMT-1"})
        EXPECT_FALSE(ReadTransferRecord(none)) << QString::fromUtf16(none).toStdString();
}

class ResultsTransfer : public RemoteDbTest {
protected:
    void useDatabase(const QString& connect) override { results.emplace(t.program, connect, GetParam().postgres); }

    // A transfer that trims what each batch sent, as the log writer's does.
    TransferCount transfer(Program& program)
    {
        return TransferLogToResultsDatabase(program, [&](qint32 lines) {
            TrimLogFile(program, lines);
            trims.push_back(lines);
            return true;
        });
    }

    QStringList lastNames() const
    {
        QStringList names;
        for (const auto& row : results->rows())
            names.append(row["LAST_NAME"]);
        return names;
    }

    QByteArray log() const { return t.readFile(QStringLiteral("LOG.TXT")); }

    // What a test point in a process of its own is given: see ChildStation.
    QString childStationJob() const
    {
        return QStringList{t.directoryPath(), t.program.settings.LogDbConnect, results->table(),
                           GetParam().postgres ? QStringLiteral("lower") : QStringLiteral("upper")}
            .join(u'|');
    }

    std::optional<ResultsTable> results;
    std::vector<qint32> trims;
};

TEST_P(ResultsTransfer, RefusedRecordAndTheRestStayInTheLog)
{
    t.writeFile(QStringLiteral("LOG.TXT"), Line("Ames") + "\r\n" + Line("Refused") + Line("Cole"));
    const TransferCount sent = transfer(t.program);
    EXPECT_EQ(sent.records, 1);
    // The empty line before the refused record stays with it.
    EXPECT_EQ(sent.lines, 1);
    EXPECT_EQ(lastNames(), QStringList{"Ames"});
    EXPECT_EQ(log(), "\r\n" + Line("Refused") + Line("Cole"));
    const QStringList shown = t.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], dataFound);
    EXPECT_EQ(shown[1], QStringLiteral("Error inserting test data in the Remote Test Result data base. "));
}

// Lines E<first> to E<last - 1>.
QByteArray Lines(int first, int last)
{
    QByteArray lines;
    for (int n = first; n < last; ++n)
        lines += Line(QByteArray::number(n).prepend("E").constData());
    return lines;
}

QStringList Names(int first, int last)
{
    QStringList names;
    for (int n = first; n < last; ++n)
        names.append(QStringLiteral("E%1").arg(n));
    return names;
}

// The second batch goes 500 rows to a statement: the statement holding the
// refused row fails whole, and the rows before that row are sent again one by one.
TEST_P(ResultsTransfer, RefusedRecordInsideALongBatchKeepsExactlyTheRowsBeforeIt)
{
    t.writeFile(QStringLiteral("LOG.TXT"), Lines(0, 840) + Line("Refused") + Lines(841, 2000));
    const TransferCount sent = transfer(t.program);
    EXPECT_EQ(sent.records, 840);
    EXPECT_EQ(sent.lines, 840);
    EXPECT_EQ(trims, (std::vector<qint32>{500, 340}));
    EXPECT_EQ(lastNames(), Names(0, 840));
    EXPECT_EQ(log(), Line("Refused") + Lines(841, 2000));
    const QStringList shown = t.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], dataFound);
    EXPECT_EQ(shown[1], QStringLiteral("Error inserting test data in the Remote Test Result data base. "));
}

// The server stops while the second batch is half sent: that batch was never
// committed, so its lines stay in the log, and the next transfer sends each of
// them once.
TEST_P(ResultsTransfer, ServerStoppedMidTransferKeepsTheUncommittedBatchForTheNextTransfer)
{
    if (!GetParam().postgres)
        GTEST_SKIP() << "SQLite has no server to stop";
    const QString connect = t.program.settings.LogDbConnect;
    const int port = QRegularExpression(QStringLiteral("PORT=(\\d+)")).match(connect).captured(1).toInt();
    ServerOutage server(port, 1000000, 0);
    HookedProgram station(t);
    station.program.settings = t.program.settings;
    station.program.settings.LogDbConnect.replace(QRegularExpression(QStringLiteral("PORT=\\d+")),
                                                  QStringLiteral("PORT=%1").arg(server.port()));
    // The first batch of 500 rows takes statement 0; the second, of 1,500, statements 1 to 3.
    station.database.beforeStatement = [&](int before) {
        if (before == 2)
            server.stopNow();
    };
    t.writeFile(QStringLiteral("LOG.TXT"), Lines(0, 2000));
    const TransferCount sent = transfer(station.program);
    EXPECT_EQ(sent.records, 500);
    EXPECT_EQ(trims, std::vector<qint32>{500});
    EXPECT_EQ(lastNames(), Names(0, 500));
    EXPECT_EQ(log(), Lines(500, 2000));
    const QStringList shown = t.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], dataFound);
    EXPECT_EQ(shown[1], QStringLiteral("Error inserting test data in the Remote Test Result data base. "));

    EXPECT_EQ(transfer(t.program).records, 1500);
    EXPECT_EQ(lastNames(), Names(0, 2000));
    EXPECT_EQ(log(), QByteArray());
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{dataFound});
}

TEST_P(ResultsTransfer, ExitsAndTestsGoInFileOrderAndTheLogEmpties)
{
    QByteArray lines = Line("Ames", "Out") + Line("Bell", "Whi", "12.00, 30.00, 00.50, spare, fields");
    t.writeFile(QStringLiteral("LOG.TXT"), lines);
    EXPECT_EQ(transfer(t.program).records, 2);
    const auto rows = results->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(QStringList({rows[0]["WRIST_STATUS"], rows[0]["LFOOT_STATUS"], rows[0]["RFOOT_RESISTANCE"]}),
              (QStringList{"Exit", "*", "*"}));
    EXPECT_EQ(QStringList({rows[1]["WRIST_STATUS"], rows[1]["WRIST_RESISTANCE"], rows[1]["RFOOT_RESISTANCE"]}),
              (QStringList{"High", "12.00", "00.50"}));
    EXPECT_EQ(log(), QByteArray());
    EXPECT_EQ(trims, std::vector<qint32>{2});

    // Two records show the notice once; one record shows none.
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{dataFound});
    t.writeFile(QStringLiteral("LOG.TXT"), Line("Cole"));
    EXPECT_EQ(transfer(t.program).records, 1);
    EXPECT_TRUE(t.ui.nothingShown());
}

QByteArray LinesBeyondAscii()
{
    return Line("Núñez") + Lines(0, 600) + Line("王") + Line("Łódź \xF0\x9F\x98\x80");
}

QStringList NamesBeyondAscii()
{
    return QStringList{QStringLiteral("Núñez")} + Names(0, 600)
           + QStringList{QStringLiteral("王"), QStringLiteral("Łódź \U0001F600")};
}

// Names of any script arrive as written, one to a statement and many to a statement alike.
TEST_P(ResultsTransfer, NamesBeyondAsciiArriveAsWritten)
{
    t.writeFile(QStringLiteral("LOG.TXT"), LinesBeyondAscii());
    EXPECT_EQ(transfer(t.program).records, 603);
    EXPECT_EQ(lastNames(), NamesBeyondAscii());
    EXPECT_EQ(log(), QByteArray());
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{dataFound});
}

// Characters that mark out a list of values in some databases' forms arrive as
// written, in rows sent many to a statement and one to a statement alike: each
// batch in one statement, none sent again another way.
TEST_P(ResultsTransfer, QuotesBackslashesBracesAndTheWordNullArriveAsWritten)
{
    const char* const names[] = {"O\"Hara", "Back\\Slash", "{Brace}", "NULL", "\\\"", "Two  Blanks", "\"", "}{"};
    QByteArray lines;
    QStringList written;
    for (const char* name : names) {
        lines += Line(name);
        written.append(QString::fromUtf8(name));
    }
    // A first batch of 500 rows many to a statement, then a row alone.
    const int others = 500 - int(std::size(names));
    t.writeFile(QStringLiteral("LOG.TXT"), lines + Lines(0, others) + lines.left(lines.indexOf('\n') + 1));
    HookedProgram station(t);
    station.program.settings = t.program.settings;
    EXPECT_EQ(transfer(station.program).records, 501);
    EXPECT_EQ(station.database.statements, 2);
    EXPECT_EQ(lastNames(), written + Names(0, others) + written.first(1));
    EXPECT_EQ(log(), QByteArray());
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{dataFound});
}

// Readings kept as numbers: the rows arrive whole however the database converts
// the texts it is given.
TEST_P(ResultsTransfer, ReadingColumnsOfANumberTypeTakeEveryRow)
{
    if (!GetParam().postgres)
        GTEST_SKIP() << "SQLite keeps any text in a column of any type";
    {
        DatabaseError error;
        std::unique_ptr<DatabaseConnection> connection =
            t.program.platform.database.open(t.program.settings.LogDbConnect, &error);
        ASSERT_TRUE(connection) << error.description.toStdString();
        for (const char* column : {"WRIST_RESISTANCE", "LFOOT_RESISTANCE", "RFOOT_RESISTANCE"})
            ASSERT_TRUE(connection->execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE REAL USING 0")
                                                .arg(results->table(), results->column(column))))
                << connection->lastError().description.toStdString();
    }
    t.writeFile(QStringLiteral("LOG.TXT"), Lines(0, 1200));
    EXPECT_EQ(transfer(t.program).records, 1200);
    EXPECT_EQ(trims, (std::vector<qint32>{500, 700}));
    EXPECT_EQ(lastNames(), Names(0, 1200));
    const auto rows = results->rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_FLOAT_EQ(rows.back()["RFOOT_RESISTANCE"].toFloat(), 50.45f);
    EXPECT_EQ(log(), QByteArray());
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{dataFound});
}

// A test point of a test below, in a process of its own, set up from the job
// "<log directory>|<connect>|<table>|<lower or upper>" its test gives it.
struct ChildStation {
    // False when the job is not of that form.
    bool setUp(const QString& job)
    {
        const QStringList parts = job.split(u'|');
        if (parts.size() != 4)
            return false;
        station.program.settings.LogFilePath = parts[0] + QStringLiteral("/LOG.TXT");
        ResultsTable::Configure(station.program, parts[1], parts[2], parts[3] == u"lower");
        return true;
    }
    // A transfer that trims what each batch sent, as the log writer's does.
    TransferCount transfer()
    {
        return TransferLogToResultsDatabase(station.program, [&](qint32 lines) {
            TrimLogFile(station.program, lines);
            return true;
        });
    }

    RemoteDbProgram t;
    HookedProgram station{t};
};

// The transfer of the next test in a process started with LC_ALL=C, as a kiosk
// started without LANG is: a driver takes narrow text in the locale's charset.
// Ends with 0 when every record was sent and only the transfer's notice shown.
int TransferInTheCLocale(const QString& job)
{
    ChildStation child;
    if (!child.setUp(job))
        return 2;
    const TransferCount sent = child.transfer();
    const QStringList shown = child.t.ui.takeShownTexts();
    if (sent.records != 603 || shown != QStringList{dataFound}) {
        std::fprintf(stderr, "sent %d records, shown: %s\n", int(sent.records), qPrintable(shown.join(u'|')));
        return 1;
    }
    return 0;
}

const bool cLocaleTransferRegistered = RegisterChildJob("transfer-in-the-c-locale", &TransferInTheCLocale);

TEST_P(ResultsTransfer, NamesBeyondAsciiArriveAsWrittenFromAProgramInTheCLocale)
{
    t.writeFile(QStringLiteral("LOG.TXT"), LinesBeyondAscii());
    QProcess child;
    const QByteArray localeWas = qgetenv("LC_ALL");
    qputenv("LC_ALL", "C");
    StartChildJob(child, "transfer-in-the-c-locale", childStationJob());
    if (localeWas.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", localeWas);
    ASSERT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(lastNames(), NamesBeyondAscii());
    EXPECT_EQ(log(), QByteArray());
}

TEST_P(ResultsTransfer, LongBufferGoesInGrowingBatchesEachTrimmedWhenCommitted)
{
    t.writeFile(QStringLiteral("LOG.TXT"), Lines(0, 1500));
    EXPECT_EQ(transfer(t.program).records, 1500);
    EXPECT_EQ(trims, (std::vector<qint32>{500, 1000}));
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{dataFound});
    EXPECT_EQ(lastNames(), Names(0, 1500));
    EXPECT_EQ(log(), QByteArray());
}

TEST_P(ResultsTransfer, WithoutTrimTheLogStaysAndTheCountSaysWhatWasSent)
{
    t.writeFile(QStringLiteral("LOG.TXT"), Line("Ames") + "*\r\n" + Line("Bell") + "\r\n");
    const TransferCount sent = TransferLogToResultsDatabase(t.program, {});
    EXPECT_EQ(sent.records, 2);
    EXPECT_EQ(sent.lines, 3);
    EXPECT_EQ(log().count('\n'), 4);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{dataFound});
}

TEST_P(ResultsTransfer, MissingLogOrDatabaseSendsNothing)
{
    EXPECT_EQ(transfer(t.program).records, 0);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{" Error opening Log file to read"});

    t.writeFile(QStringLiteral("LOG.TXT"), Line("Ames"));
    t.program.settings.LogDbConnect = QStringLiteral("DRIVER=NoSuchOdbcDriver;PWD=secret");
    t.program.passwords.PasswordOK = -1;
    EXPECT_EQ(transfer(t.program).records, 0);
    const QStringList shown = t.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Error opening Remote Test Result data base. Error # ")));
    EXPECT_FALSE(shown[0].contains(QStringLiteral("secret")));
    EXPECT_EQ(log(), Line("Ames"));
}

// The test point of the next test, in a process of its own: its power fails in
// the middle of its second batch. The first batch of 500 rows took one statement;
// the second, of 700, takes one of 500 rows and then 200 of one.
// It dies with 9 when it showed only the transfer's notice by then, else with 3.
int TransferUntilThePowerFails(const QString& job)
{
    ChildStation child;
    if (!child.setUp(job))
        return 2;
    QStringList shown;
    child.station.database.beforeStatement = [&](int before) {
        shown += child.t.ui.takeShownTexts();
        if (before == 2) {
            if (shown != QStringList{dataFound})
                std::fprintf(stderr, "shown before the power failed: %s\n", qPrintable(shown.join(u'|')));
            std::_Exit(shown == QStringList{dataFound} ? 9 : 3);
        }
    };
    child.transfer();
    return 1;
}

const bool killedTransferRegistered = RegisterChildJob("transfer-until-the-power-fails", &TransferUntilThePowerFails);

TEST_P(ResultsTransfer, KilledHalfWayLosesNoTestAndSendsOnlyItsLastBatchAgain)
{
    QByteArray lines;
    for (int n = 0; n < 1200; ++n)
        lines += Line(QByteArray::number(n).prepend("E").constData());
    t.writeFile(QStringLiteral("LOG.TXT"), lines);
    QProcess child;
    StartChildJob(child, "transfer-until-the-power-fails", childStationJob());
    ASSERT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitCode(), 9);

    // The first batch of 500 was committed and trimmed; the rows of the second died with the process.
    EXPECT_EQ(lastNames().size(), 500);
    EXPECT_EQ(log().count('\n'), 700);
    EXPECT_EQ(transfer(t.program).records, 700);
    const QStringList names = lastNames();
    ASSERT_EQ(names.size(), 1200);
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{dataFound});
    for (int n = 0; n < 1200; ++n)
        EXPECT_EQ(names[n], QStringLiteral("E%1").arg(n));
}

// The connection drops as the batch is committed, so the test point never learns
// whether the database stored it: the next transfer asks, and stores each test once.
TEST_P(ResultsTransfer, ABatchWhoseCommitWentUnansweredIsStoredOnce)
{
    using Lost = HookedDatabase::LostCommit;
    struct Case {
        Lost lost;
        const char* names[3]; // of its own: a row already stored would count as the batch stored
    };
    for (const Case& c :
         {Case{Lost::Stored, {"Ames", "Bell", "Cole"}}, Case{Lost::NotStored, {"Dunn", "Eide", "Fox"}}}) {
        const bool stored = c.lost == Lost::Stored;
        SCOPED_TRACE(stored ? "stored" : "not stored");
        const QStringList before = lastNames();
        HookedProgram station(t);
        station.program.settings = t.program.settings;
        station.database.lostCommits = {c.lost};
        const QByteArray batch = Line(c.names[0]) + Line(c.names[1]);
        t.writeFile(QStringLiteral("LOG.TXT"), batch);
        EXPECT_EQ(transfer(station.program).records, 0);
        EXPECT_EQ(lastNames(), before + (stored ? QStringList({c.names[0], c.names[1]}) : QStringList()));
        EXPECT_EQ(log(), batch);
        const QStringList shown = t.ui.takeShownTexts();
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[0], dataFound);
        EXPECT_TRUE(
            shown[1].startsWith(QStringLiteral("Error inserting test data in the Remote Test Result data base.")));

        t.writeFile(QStringLiteral("LOG.TXT"), batch + Line(c.names[2]));
        const TransferCount next = transfer(station.program);
        EXPECT_EQ(next.records, 3);
        EXPECT_EQ(next.lines, 3);
        EXPECT_EQ(lastNames(), before + QStringList({c.names[0], c.names[1], c.names[2]}));
        EXPECT_EQ(log(), QByteArray());
        EXPECT_EQ(t.ui.takeShownTexts(), QStringList{dataFound});
    }
}

// A login that may only insert cannot be asked what it stored: the transfer that
// asks stops with the message, and the next one sends the rows as before.
TEST_P(ResultsTransfer, ADatabaseThatRefusesTheQuestionStopsOneTransferOnly)
{
    HookedProgram station(t);
    station.program.settings = t.program.settings;
    station.database.lostCommits = {HookedDatabase::LostCommit::NotStored};
    station.database.refuses = [](const QString& statement) { return statement.startsWith(u"SELECT"); };
    t.writeFile(QStringLiteral("LOG.TXT"), Line("Ames"));
    EXPECT_EQ(transfer(station.program).records, 0);
    EXPECT_EQ(transfer(station.program).records, 0);
    EXPECT_EQ(transfer(station.program).records, 1);
    EXPECT_EQ(lastNames(), QStringList{"Ames"});
    EXPECT_EQ(log(), QByteArray());
    const QStringList shown = t.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 2);
    for (const QString& text : shown)
        EXPECT_TRUE(text.startsWith(QStringLiteral("Error inserting test data in the Remote Test Result data base.")));
}

INSTANTIATE_TEST_SUITE_P(Databases, ResultsTransfer, Backends(), BackendName);

} // namespace
