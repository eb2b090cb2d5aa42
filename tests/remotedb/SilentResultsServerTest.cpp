// A results server that takes connections and never answers: the first test
// waits the login time for it, then the server counts as offline for a minute, in
// which the test point keeps its pace and the tests wait in LOG.TXT (or are not
// inserted); after the minute it is asked again. The driver's login time is set
// to two seconds here, the least the PostgreSQL driver keeps: the only real time
// the tests spend on it.
#include "remotedb/RemoteDbFixture.h"
#include "support/ResultsTable.h"
#include "support/SilentServer.h"
#include "teststation/LogFile.h"

#include <gtest/gtest.h>

namespace {

const QString openFailure = QStringLiteral("Error opening Remote Test Result data base. ");

struct Usage {
    const char* name;
    qint32 usage;
};

void PrintTo(const Usage& usage, std::ostream* out)
{
    *out << usage.name;
}

class SilentResultsServer : public testing::TestWithParam<Usage> {
protected:
    SilentResultsServer()
    {
        t.database.setLoginTimeout(2);
        Settings& s = t.program.settings;
        s.LogFilePath = t.path(QStringLiteral("LOG.TXT"));
        ResultsTable::Configure(t.program, server.postgresConnect(), QStringLiteral("ESD_RESULTS"), true);
        s.ResultsDbUsage = GetParam().usage;
        employee.EmployeeLastName = QStringLiteral("Brandt");
        employee.EmployeeFirstName = QStringLiteral("Odile");
        employee.EmployeeId = QStringLiteral("SMT-1042");
    }

    // One test point's exit, and what it showed.
    QStringList logExit()
    {
        LogEmployeeExit(t.program, employee);
        return t.ui.takeShownTexts();
    }
    int logLines() const { return int(t.readFile(QStringLiteral("LOG.TXT")).count('\n')); }

    SilentServer server;
    RemoteDbProgram t;
    EmployeeRecord employee;
};

TEST_P(SilentResultsServer, IsAskedOnceAMinuteAndEveryTestIsKeptInTheLog)
{
    ASSERT_NE(server.port(), 0) << "the silent server did not start";
    EXPECT_EQ(logExit(), QStringList{openFailure});
    ASSERT_EQ(server.connectionsTaken(), 1);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(logExit(), QStringList{openFailure});
    EXPECT_EQ(server.connectionsTaken(), 1) << "each test waited for the server again";

    // The minute, at its edge.
    t.clock.advance(60 * 1000 - 1);
    EXPECT_EQ(logExit(), QStringList{openFailure});
    EXPECT_EQ(server.connectionsTaken(), 1);
    t.clock.advance(1);
    EXPECT_EQ(logExit(), QStringList{openFailure});
    EXPECT_EQ(server.connectionsTaken(), 2);
    EXPECT_EQ(logLines(), 8);

    // A server that answers (here another one, in place of the silent one) is asked at
    // once, and the tests kept meanwhile reach it with the next test.
    const QString returned = ResultsTable::SqliteConnect(t.path(QStringLiteral("results.db")));
    ResultsTable table(t.program, returned, false);
    EXPECT_EQ(logExit().filter(openFailure), QStringList());
    if (GetParam().usage == 3) {
        EXPECT_EQ(table.rows().size(), 9u);
        EXPECT_EQ(logLines(), 0);
    } else {
        EXPECT_EQ(table.rows().size(), 1u);
        EXPECT_EQ(logLines(), 9);
    }
}

// A server that refuses at once costs nothing to ask: it is asked at every test.
TEST_P(SilentResultsServer, ARefusingServerIsAskedAtEveryTest)
{
    ASSERT_NE(server.port(), 0) << "the silent server did not start";
    const QString refusing =
        QString(server.postgresConnect()).replace(QString::number(server.port()), QStringLiteral("1"));
    t.program.settings.LogDbConnect = refusing;
    t.program.passwords.PasswordOK = -1;
    for (int n = 0; n < 3; ++n) {
        const QStringList shown = logExit();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(openFailure));
        EXPECT_TRUE(shown[0].contains(QStringLiteral("refused"))) << shown[0].toStdString();
    }
    EXPECT_EQ(logLines(), 3);
}

INSTANTIATE_TEST_SUITE_P(ResultsUsages, SilentResultsServer,
                         testing::Values(Usage{"the log as a buffer", 3}, Usage{"the database and the log", 1}),
                         [](const testing::TestParamInfo<Usage>& info) {
                             return info.param.usage == 3 ? std::string("LogAsABuffer") : std::string("DatabaseAndLog");
                         });

} // namespace
