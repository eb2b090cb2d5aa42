/*
 * Judges one station's reply by copying its buffer and employee row into the program's shared test
 * state, judging and logging there, and returning the outcome by value. The next station's reading
 * overwrites that shared state.
 */
#include "stations/StationJudge.h"

#include "core/Program.h"
#include "teststation/LogFile.h"
#include "teststation/ReadingJudge.h"

StationJudgement JudgeStationReading(Program& program, int station)
{
    // Set ahead of the checks, so it is 1 even when the station is out of range or has no
    // employee.
    program.test.ReadingDone = 1;
    if (station < 0 || station > StationTable::LastStation)
        return {};
    StationTable& stations = program.stations;
    const qint32 row = stations.StationEmployee[size_t(station)];
    // A row beyond the table is left from before a reload: no employee either.
    if (!program.employees.isValidRow(row))
        return {};
    program.employees.CurrentEmployee = row;
    program.test.TesterBuffer = stations.StationMeterBuffer[size_t(station)];
    auto& gridRow = stations.StationStatusGrid[size_t(station) + 1];
    gridRow[StationTable::ActionColumn] = QStringLiteral("Checking Readings");
    gridRow[StationTable::ReadingsColumn] = program.test.TesterBuffer;

    const TestOutcome outcome = JudgeTesterBufferFor(program, row);
    LogTestResult(program, outcome);
    StationJudgement judgement;
    judgement.passed = outcome.failFlags == 0;
    judgement.outcome = outcome;
    judgement.employeeRow = row;
    // After a communication failure verdict stays empty, while outcome and employeeRow are still
    // filled for the log row.
    if (!outcome.commFailed)
        judgement.verdict = ResultPulseCode(outcome.wristStatus, outcome.leftFootStatus, outcome.rightFootStatus);
    return judgement;
}
