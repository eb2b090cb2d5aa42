// Many test points, one results server: eight test points, each a process of
// its own with its own LOG.TXT, log 1,000 records each into one results table.
#include "remotedb/RemoteDbFixture.h"
#include "remotedb/ServerOutage.h"
#include "support/ChildJobs.h"
#include "support/ResultsTable.h"
#include "teststation/LogFile.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kTestPoints = 8;
constexpr int kRecordsEach = 1000;
// Seconds a test point waits for a login, against the program's 15.
constexpr int kLoginWaitSeconds = 600;

// One test point: "<directory>|<connect>|<table>|<results usage>|<test point number>|<outage or steady>".
// It ends with 3 when it showed anything but what a server outage shows, or took
// the server for one that does not answer.
int LogRecords(const QString& job)
{
    const QStringList parts = job.split(u'|');
    if (parts.size() != 6)
        return 2;
    RemoteDbProgram t;
    // A busy machine can make a login take longer than the program waits for one;
    // the program then takes the server for one that does not answer and leaves it
    // alone for a minute of its clock, which stands still here: the point would
    // never send its log again. The outage's refusals come at once all the same.
    t.database.setLoginTimeout(kLoginWaitSeconds);
    Settings& s = t.program.settings;
    s.LogFilePath = parts[0] + QStringLiteral("/LOG.TXT");
    ResultsTable::Configure(t.program, parts[1], parts[2], true);
    s.ResultsDbUsage = parts[3].toInt();
    EmployeeRecord employee;
    employee.EmployeeLastName = QStringLiteral("Point") + parts[4];
    employee.EmployeeId = QStringLiteral("SMT-") + parts[4];
    // While the server is down each record says so, and the records kept meanwhile go
    // with the next one that gets through; the test point goes on.
    const bool outage = parts[5] == u"outage";
    const QStringList outageNotices =
        outage
            ? QStringList{QStringLiteral("Error opening Remote Test Result data base. "),
                          QStringLiteral("Error inserting test data in the Remote Test Result data base. "),
                          QStringLiteral("Data was found in the log.txt data base, so will transfer it to the remote "
                                         "database.")}
            : QStringList();
    bool otherShown = false;
    // How often each accepted notice came, and at which record first and last: a
    // point that stops sending shows in them why, since it shows nothing else.
    struct Seen {
        int times = 0;
        int first = 0;
        int last = 0;
    };
    QMap<QString, Seen> seen;
    for (int n = 0; n < kRecordsEach; ++n) {
        // The outage lasts for a number of refusals, whichever points make them: a
        // point faster than the others meanwhile could log all its other records
        // in it, and they would wait in its log for a record that never comes. Its
        // last one waits until the test closes its input, the server up again.
        if (outage && n == kRecordsEach - 1)
            while (std::fgetc(stdin) != EOF) {}
        employee.EmployeeFirstName = QStringLiteral("Record%1").arg(n);
        LogEmployeeExit(t.program, employee);
        for (const QString& text : t.ui.takeShownTexts()) {
            Seen& notice = seen[text];
            if (notice.times++ == 0)
                notice.first = n;
            notice.last = n;
            if (!outageNotices.contains(text)) {
                std::fprintf(stderr, "test point %s showed: %s\n", qPrintable(parts[4]), qPrintable(text));
                otherShown = true;
            }
        }
    }
    for (auto notice = seen.cbegin(); notice != seen.cend(); ++notice)
        std::fprintf(stderr, "test point %s: %d times from record %d to %d: %s\n", qPrintable(parts[4]), notice->times,
                     notice->first, notice->last, qPrintable(notice.key()));
    if (!t.program.logWriter.unansweredConnect.isEmpty()) {
        std::fprintf(stderr, "test point %s took the server for one that does not answer\n", qPrintable(parts[4]));
        return 3;
    }
    return otherShown ? 3 : 0;
}

const bool testPointRegistered = RegisterChildJob("test-point-logs-records", &LogRecords);

struct Run {
    int usage;
    bool outage;
};

void PrintTo(const Run& run, std::ostream* out)
{
    *out << "usage " << run.usage << (run.outage ? " with an outage" : "");
}

class ManyTestPoints : public testing::TestWithParam<Run> {};

TEST_P(ManyTestPoints, EveryRecordReachesTheTableExactlyOnce)
{
    const char* postgres = std::getenv("TOLVANE_TEST_POSTGRES");
    if (!postgres)
        GTEST_SKIP() << "TOLVANE_TEST_POSTGRES is not set (tools/run-tests.sh sets it)";
    RemoteDbProgram t;
    ResultsTable table(t.program, QString::fromUtf8(postgres), true);
    // The outage begins after a quarter of the records and lasts for another quarter.
    const int port =
        QRegularExpression(QStringLiteral("PORT=(\\d+)")).match(QString::fromUtf8(postgres)).captured(1).toInt();
    ServerOutage server(port, GetParam().outage ? kTestPoints * kRecordsEach / 4 : kTestPoints * kRecordsEach,
                        GetParam().outage ? kTestPoints * kRecordsEach / 4 : 0);
    QString connect = QString::fromUtf8(postgres);
    connect.replace(QRegularExpression(QStringLiteral("PORT=\\d+")), QStringLiteral("PORT=%1").arg(server.port()));

    std::vector<std::unique_ptr<QProcess>> points;
    for (int p = 0; p < kTestPoints; ++p) {
        const QString directory = t.path(QStringLiteral("point%1").arg(p));
        ASSERT_TRUE(QDir().mkpath(directory));
        auto process = std::make_unique<QProcess>();
        StartChildJob(*process, "test-point-logs-records",
                      QStringList{directory, connect, table.table(), QString::number(GetParam().usage),
                                  QString::number(p),
                                  GetParam().outage ? QStringLiteral("outage") : QStringLiteral("steady")}
                          .join(u'|'));
        points.push_back(std::move(process));
    }
    if (GetParam().outage) {
        // Each record tries a connection: the records before the points' last ones
        // are more than the outage's connections and refusals, so it ends whatever
        // the points' speeds, and their last records find the server up. A point
        // that ends meanwhile failed before its last record, and its records might
        // have been the ones to end the outage.
        while (!server.isBackUp()) {
            for (const auto& process : points)
                ASSERT_TRUE(process->state() != QProcess::NotRunning && !process->waitForFinished(10))
                    << "a test point ended before the outage was over";
        }
        for (const auto& process : points)
            process->closeWriteChannel();
    }
    // However long a busy machine makes their connections, the points are waited for.
    for (const auto& process : points) {
        ASSERT_TRUE(process->waitForFinished(-1));
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0);
    }
    EXPECT_EQ(server.wasDown(), GetParam().outage);

    QSet<QString> records;
    int rows = 0;
    for (const auto& row : table.rows()) {
        ++rows;
        records.insert(row["LAST_NAME"] + u' ' + row["FIRST_NAME"]);
    }
    EXPECT_EQ(rows, kTestPoints * kRecordsEach);
    EXPECT_EQ(records.size(), kTestPoints * kRecordsEach);
    for (int p = 0; p < kTestPoints; ++p) {
        const QByteArray log = t.readFile(QStringLiteral("point%1/LOG.TXT").arg(p));
        // Usage 3 keeps LOG.TXT as a buffer that ends empty; usage 1 keeps every line, usage 2 none.
        EXPECT_EQ(log.count('\n'), GetParam().usage == 1 ? kRecordsEach : 0)
            << "test point " << p << ", first line: " << log.left(log.indexOf('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(ResultsUsages, ManyTestPoints, testing::Values(Run{3, true}, Run{1, false}, Run{2, false}),
                         [](const auto& info) { return "Usage" + std::to_string(info.param.usage); });

} // namespace
