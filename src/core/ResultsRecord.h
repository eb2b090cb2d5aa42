#pragma once

#include <QString>

// One row of the remote results table: a test, a communication failure
// (statuses "ComFail", "*", "*") or an exit ("Out", "Out", "Out"). It holds
// every value itself, taken when its log line was composed, so an insert made
// later never stores what the current test has become since.
struct ResultsRecord {
    QString date; // "mm-dd-yyyy"
    QString time; // "hh:mm:ss"
    QString id;   // work group, "-", ID number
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
