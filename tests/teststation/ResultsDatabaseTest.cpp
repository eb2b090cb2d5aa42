/*
 * Checks how a finished strap test becomes a row in a remote results table. The first tests call
 * BuildResultsRow alone and compare the statement and its bound values, so they need no database.
 * The next ones run InsertRemoteResult with settings it must refuse quietly or a connection it
 * cannot open. The parameterised tests at the end insert through the same function into SQLite and
 * PostgreSQL and read the rows back through ResultsTable. They share one TestStation, whose
 * settings, sign-in state and recorded messages steer and show each outcome.
 */
#include "remotedb/ResultsDatabase.h"

#include "support/ResultsTable.h"
#include "teststation/TestStation.h"

#include <QSqlDatabase>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Fills the date, time, id and names with fixed values, so that a test states just the status
// codes, the readings and, where it matters, the number of decimals. Tests that need another name
// or id change the returned record.
ResultsRecord Record(const char* wrist, const char* left, const char* right, float w, float l, float r,
                     bool twoDecimal = true)
{
    ResultsRecord record;
    record.date = QStringLiteral("03-05-2006");
    record.time = QStringLiteral("08:01:02");
    // The id is split at its dash when the row is built: SMT goes to DEPT and 1042 to EMPID.
    record.id = QStringLiteral("SMT-1042");
    record.lastName = QStringLiteral("Brandt");
    record.firstName = QStringLiteral("Odile");
    record.wristStatus = QString::fromLatin1(wrist);
    record.leftFootStatus = QString::fromLatin1(left);
    record.rightFootStatus = QString::fromLatin1(right);
    record.wristReading = w;
    record.leftFootReading = l;
    record.rightFootReading = r;
    record.twoDecimalReadings = twoDecimal;
    return record;
}

// The status and reading columns of a row, wrist to right foot.
QStringList StrapColumns(const QMap<QString, QString>& row)
{
    return {row["WRIST_STATUS"],     row["LFOOT_STATUS"],     row["RFOOT_STATUS"],
            row["WRIST_RESISTANCE"], row["LFOOT_RESISTANCE"], row["RFOOT_RESISTANCE"]};
}

// ---- The statement ---------------------------------------------------------

TEST(ResultsRow, StatementNamesTheSetColumnsAndMarksEveryValue)
{
    TestStation t;
    const ResultsRow full = BuildResultsRow(t.program, Record("Wok", "Lok", "Rok", 5.67f, 30.12f, 50.45f));
    // The column list and the question marks must stay in step: eleven columns, eleven marks, and
    // the values below in the same order. Neither STATION nor GMT_DIFF appears, as this test has
    // named no field for them at this point.
    EXPECT_EQ(full.statement,
              QStringLiteral("INSERT INTO ESD_RESULTS (DATE_TIME, EMPID, LAST_NAME, FIRST_NAME, DEPT, WRIST_STATUS, "
                             "LFOOT_STATUS, RFOOT_STATUS, WRIST_RESISTANCE, LFOOT_RESISTANCE, RFOOT_RESISTANCE) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    EXPECT_EQ(full.values.texts(), (QStringList{"03-05-2006 08:01:02", "1042", "Brandt", "Odile", "SMT", "Pass", "Pass",
                                                "Pass", "05.67", "30.12", "50.45"}));

    // A column whose field name is empty drops out of the statement along with its value, while a
    // named field with an empty value stays and gets a blank. So DEPT and WRIST_STATUS vanish
    // here, and STATION is added with " " as its last value, which leaves ten columns.
    t.program.settings.LogDbGroupField.clear();
    t.program.settings.LogDbWristStatField.clear();
    t.program.settings.LogDbStationIdField = QStringLiteral("STATION");
    t.program.settings.TestStationId.clear();
    ResultsRecord record = Record("ComFail", "*", "*", 0, 0, 0);
    // The name holds a quote and SQL of its own. It must turn up unchanged among the values and
    // nowhere in the statement, which shows that values travel through the marks and are not
    // pasted into the text.
    record.lastName = QStringLiteral("x'); DROP TABLE ESD_RESULTS; --");
    const ResultsRow row = BuildResultsRow(t.program, record);
    EXPECT_EQ(row.statement, QStringLiteral("INSERT INTO ESD_RESULTS (DATE_TIME, EMPID, LAST_NAME, FIRST_NAME, "
                                            "LFOOT_STATUS, RFOOT_STATUS, WRIST_RESISTANCE, LFOOT_RESISTANCE, "
                                            "RFOOT_RESISTANCE, STATION) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Without the wrist column the foot columns still mark the failure, so the readings are "*".
    EXPECT_EQ(row.values.texts().mid(4), (QStringList{"*", "*", "*", "*", "*", " "}));
    EXPECT_EQ(row.values.texts()[2], record.lastName);
}

// The stored difference leaves out daylight saving. New York is four hours behind in July but must
// still give -5, the same as in January, and Paris gives 1 in July although its clocks are then
// two hours ahead.
TEST(ResultsRow, GmtDifferenceIsTheStandardZoneInWholeHoursEast)
{
    TestStation t;
    t.program.settings.LogDbGmtDiffField = QStringLiteral("GMT_DIFF");
    // Builds a fresh row on each call, so it picks up the zone and clock set just before. The
    // difference is read as the last value because GMT_DIFF is the final column here.
    const auto gmt = [&] {
        return BuildResultsRow(t.program, Record("Wok", "Lok", "Rok", 1, 1, 1)).values.texts().last();
    };
    t.system.setTimeZone(QTimeZone("America/New_York"));
    t.clock.setNow(QDateTime(QDate(2026, 7, 1), QTime(12, 0), QTimeZone("America/New_York")));
    EXPECT_EQ(gmt(), QStringLiteral("-5"));
    t.clock.setNow(QDateTime(QDate(2026, 1, 15), QTime(12, 0), QTimeZone("America/New_York")));
    EXPECT_EQ(gmt(), QStringLiteral("-5"));
    t.system.setTimeZone(QTimeZone("Europe/Paris"));
    t.clock.setNow(QDateTime(QDate(2026, 7, 1), QTime(12, 0), QTimeZone("Europe/Paris")));
    EXPECT_EQ(gmt(), QStringLiteral("1"));
}

// Each step mends the setting that stopped the call before it and breaks another, so each refusal
// has a single cause: first the short connect string, then the short write statement, then the
// missing date and time field.
TEST(ResultsRow, NotConfiguredDatabaseInsertsNothingAndSaysNothing)
{
    TestStation t;
    Settings& s = t.program.settings;
    ResultsRecord record = Record("Wok", "Lok", "Rok", 1, 1, 1);
    s.LogDbConnect = QStringLiteral("  DSN=short  "); // 9 characters once trimmed
    EXPECT_FALSE(InsertRemoteResult(t.program, record));
    // The trimmed string is written back to the settings even though the insert is refused.
    EXPECT_EQ(s.LogDbConnect, QStringLiteral("DSN=short"));
    s.LogDbConnect = QStringLiteral("DRIVER=SQLite3;Database=") + t.path(QStringLiteral("r.db"));
    s.LogDbSqlWrite = QStringLiteral("INSERT");
    EXPECT_FALSE(InsertRemoteResult(t.program, record));
    s.LogDbSqlWrite = QStringLiteral("INSERT INTO ESD_RESULTS");
    s.LogDbDateTimeField.clear();
    EXPECT_FALSE(InsertRemoteResult(t.program, record));
    EXPECT_TRUE(t.ui.nothingShown());
    // The busy state is never entered, so the refusal comes before any attempt to connect.
    EXPECT_EQ(t.ui.busyCalls(), 0);
}

// The same failed opening is tried twice, first with nobody signed in and then with PasswordOK at
// -1. Only the second message carries the error number and the driver's text, here recognised by
// the name of the driver that does not exist.
TEST(ResultsRow, UnopenableDatabaseIsReported)
{
    TestStation t;
    t.program.settings.LogDbConnect = QStringLiteral("DRIVER=NoSuchOdbcDriver;Database=x");
    ResultsRecord record = Record("Wok", "Lok", "Rok", 1, 1, 1);
    EXPECT_FALSE(InsertRemoteResult(t.program, record));
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Error opening Remote Test Result data base. "});
    EXPECT_FALSE(t.ui.busy());
    // Qt keeps named connections in a list for the whole process. A failed opening must remove its
    // own, or it would linger there and upset later tests that expect the list to be empty.
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
    t.program.passwords.PasswordOK = -1;
    EXPECT_FALSE(InsertRemoteResult(t.program, record));
    // Taking the texts also removes them, which is why the size below is 1 and not 2 after the
    // earlier failure. The result is kept in a variable as it is examined several times.
    const QStringList shown = t.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Error opening Remote Test Result data base. Error # ")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("NoSuchOdbcDriver")));
}

// ---- Rows in real databases ------------------------------------------------

struct Backend {
    const char* name;
    // Chooses the connection in SetUp and is handed on to ResultsTable. PostgreSQL folds unquoted
    // names to lower case, whereas the tests look columns up in upper case for both databases.
    bool lowerCase;
};

// GoogleTest finds this overload through the argument's namespace and prints the database's name
// for the parameter instead of its raw bytes.
void PrintTo(const Backend& c, std::ostream* out)
{
    *out << c.name;
}

// Runs each test below once per Backend. SetUp creates the table and only then does the test body
// run, so a body can use table without checking it.
class ResultsInsert : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        QString connect;
        if (GetParam().lowerCase) {
            const char* postgres = std::getenv("TOLVANE_TEST_POSTGRES");
            // Skipping inside SetUp returns at once and keeps the test body from running. The
            // table is then left empty, which does no harm because nothing goes on to use it.
            if (!postgres)
                GTEST_SKIP() << "TOLVANE_TEST_POSTGRES is not set (tools/run-tests.sh sets it)";
            connect = QString::fromUtf8(postgres);
        } else {
            connect = ResultsTable::SqliteConnect(t.path(QStringLiteral("results.db")));
        }
        table.emplace(t.program, connect, GetParam().lowerCase);
    }

    bool insert(const ResultsRecord& record) { return InsertRemoteResult(t.program, record); }

    TestStation t;
    // Optional because the connect string is known only in SetUp. It is declared after t and so
    // destroyed before it, while the program it was built with still exists.
    std::optional<ResultsTable> table;
};

// Six records go in first and are read back together, so rows[n] belongs to the n-th insert,
// counted from 0.
TEST_P(ResultsInsert, StoresEachKindOfRecordWithItsWords)
{
    t.program.settings.TestStationId = QStringLiteral("ST7");
    ASSERT_TRUE(insert(Record("Wok", "Lok", "Rok", 5.67f, 30.12f, 50.45f)));
    ASSERT_TRUE(insert(Record("Out", "Out", "Out", 0, 0, 0)));
    ASSERT_TRUE(insert(Record("ComFail", "*", "*", 0, 0, 0)));
    ASSERT_TRUE(insert(Record("W- ", "Llo", "Rhi", 100.0f, 0.5f, 100.0f)));
    ASSERT_TRUE(insert(Record("W-", "L- ", "R- ", 100.0f, 5.0f, 100.0f)));
    // The only record with one decimal. Numbers are padded with zeros to five characters in both
    // forms, so 5.6 becomes 005.6 here while 5.67 becomes 05.67 in the first record.
    ASSERT_TRUE(insert(Record("Whi", "Lok", "R- ", 567.8f, 5.6f, 1000.0f, false)));
    EXPECT_TRUE(t.ui.nothingShown());
    EXPECT_FALSE(t.ui.busy());
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());

    const std::vector<QMap<QString, QString>> rows = table->rows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0]["DATE_TIME"], QStringLiteral("03-05-2006 08:01:02"));
    EXPECT_EQ(rows[0]["EMPID"], QStringLiteral("1042"));
    EXPECT_EQ(rows[0]["DEPT"], QStringLiteral("SMT"));
    EXPECT_EQ(rows[0]["STATION"], QStringLiteral("ST7"));
    EXPECT_EQ(rows[0]["GMT_DIFF"], QStringLiteral("0"));
    EXPECT_EQ(StrapColumns(rows[0]), (QStringList{"Pass", "Pass", "Pass", "05.67", "30.12", "50.45"}));
    // Three Out codes are stored as Exit in the wrist column alone; the feet and the readings get
    // "*", just as after a communication failure.
    EXPECT_EQ(StrapColumns(rows[1]), (QStringList{"Exit", "*", "*", "*", "*", "*"}));
    EXPECT_EQ(StrapColumns(rows[2]), (QStringList{"ComFail", "*", "*", "*", "*", "*"}));
    // The wrist reading of 100 with the not-used code is stored as a dash, but the same 100 with
    // the high code on the right foot is stored as 100.00.
    EXPECT_EQ(StrapColumns(rows[3]), (QStringList{"NotUsed", "Low", "High", "-", "00.50", "100.00"}));
    // Without its blank the not-used code still reads NotUsed but keeps its number.
    EXPECT_EQ(StrapColumns(rows[4]), (QStringList{"NotUsed", "NotUsed", "NotUsed", "100.00", "05.00", "-"}));
    // The right foot's 1000 with one decimal becomes a dash as 100 does with two. The blank alone
    // is not enough: in the row before, "L- " with 5.0 kept its 05.00.
    EXPECT_EQ(StrapColumns(rows[5]), (QStringList{"High", "Pass", "NotUsed", "567.8", "005.6", "-"}));
}

// The apostrophe must survive untouched. An id without a dash goes whole into EMPID and leaves
// DEPT blank, and empty texts are stored as one blank, not as an empty string or null.
TEST_P(ResultsInsert, StoresNamesAsTheyAreAndBlanksForEmptyOnes)
{
    ResultsRecord record = Record("Wok", "Lok", "Rok", 1, 1, 1);
    record.lastName = QStringLiteral("O'Brien");
    record.firstName.clear();
    record.id = QStringLiteral("4711");
    t.program.settings.TestStationId.clear();
    ASSERT_TRUE(insert(record));
    const std::vector<QMap<QString, QString>> rows = table->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["LAST_NAME"], QStringLiteral("O'Brien"));
    EXPECT_EQ(rows[0]["FIRST_NAME"], QStringLiteral(" "));
    EXPECT_EQ(rows[0]["EMPID"], QStringLiteral("4711"));
    EXPECT_EQ(rows[0]["DEPT"], QStringLiteral(" "));
    EXPECT_EQ(rows[0]["STATION"], QStringLiteral(" "));
}

TEST_P(ResultsInsert, RefusedRowIsReportedAndNothingStored)
{
    ResultsRecord record = Record("Wok", "Lok", "Rok", 1, 1, 1);
    // The same readings are stored without trouble under another last name in the test above, so
    // it is this name that makes the table turn the row away.
    record.lastName = QStringLiteral("Refused");
    EXPECT_FALSE(insert(record));
    EXPECT_EQ(t.ui.takeShownTexts(), QStringList{"Error inserting test data in the Remote Test Result data base. "});
    EXPECT_FALSE(t.ui.busy());
    EXPECT_TRUE(table->rows().empty());

    // The administrator, signed in, also reads the error and the statement.
    t.program.passwords.PasswordOK = -1;
    EXPECT_FALSE(insert(record));
    const QStringList shown = t.ui.takeShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Error inserting test data in the Remote Test Result data base. "
                                                   "Error # ")))
        << shown[0].toStdString();
    // The statement is quoted with its question marks, so the message ends with the column list
    // and marks and does not show the employee's values there.
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("\r\n SQL was: ") + BuildResultsRow(t.program, record).statement));
}

// The lambda makes the database's name the suffix of each test name, such as
// StoresEachKindOfRecordWithItsWords/SQLite. GoogleTest accepts only letters, digits and
// underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Databases, ResultsInsert,
                         testing::Values(Backend{"SQLite", false}, Backend{"PostgreSQL", true}),
                         [](const testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

} // namespace
