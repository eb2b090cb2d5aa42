#pragma once

#include <QString>
#include <QStringList>

struct Program;

// One row of the remote results table: a test, a communication failure
// (statuses "ComFail", "*", "*") or an exit ("Out", "Out", "Out"). It holds
// every value itself, taken when its log line was composed, so an insert made
// later never stores what the current test has become since.
struct ResultsRecord {
    QString date;  // "mm-dd-yyyy"
    QString time;  // "hh:mm:ss"
    QString id;    // work group, "-", ID number
    QString lastName;
    QString firstName;
    QString wristStatus;
    QString leftFootStatus;
    QString rightFootStatus;
    float wristReading = 0;
    float leftFootReading = 0;
    float rightFootReading = 0;
    // The range of the readings: the 100 megohm range (two decimals) or the 1000.
    bool twoDecimalReadings = true;
};

// The statement and its values for a record, by the results-database settings:
// the administrator's prefix and column names stand in the text, every value
// goes to a "?" marker.
struct ResultsRow {
    QString statement;
    QStringList values;
};

// Whether the results database is set up: a connect string of more than 9
// characters (kept trimmed), a statement prefix and a date-time column.
bool ResultsDatabaseConfigured(Program& program);

ResultsRow BuildResultsRow(const Program& program, const ResultsRecord& record);

// Inserts one row; true when it was inserted. False without a message when the
// database is not set up; false with a 2-second message when the connection or
// the statement fails (the details only while the administrator password holds).
bool InsertRemoteResult(Program& program, const ResultsRecord& record);
