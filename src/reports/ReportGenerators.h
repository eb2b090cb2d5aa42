#pragma once

#include <QString>

struct Program;

// The report generators. Each reads the report selection (Program::reportSelection),
// the employee table and, for the test reports, LOG.TXT; replaces its .TXT and
// .CSV report files whole; shows the hourglass pointer while it runs; and
// reports its own failures in message boxes, after which the files it did not
// finish keep their previous content. None shows its files.

// DAILY.TXT/.CSV: the log lines of ReportDate in the selected work groups. When
// exit times are logged, the log report with exit times of that one day for
// every employee (ReportEmployeeName is emptied, start and stop become ReportDate).
void WriteDailyLogReport(Program& program);

// INDIV.TXT/.CSV: the log lines from ReportStartDate to ReportStopDate of
// ReportEmployeeName (everybody when empty); with exit times logged, the log
// report with exit times.
void WriteIndividualLogReport(Program& program);

// The entries of ReportStartDate to ReportStopDate with the exits that closed
// them, and the exits that closed nothing, in the given files.
void WriteLogReportWithExits(Program& program, const QString& txtPath, const QString& csvPath);

// EXCEPT.TXT/.CSV: the selected employees whose tests of ReportDate show a
// failure or a missing required strap, or who were absent.
void WriteExceptionReport(Program& program);

// EXCEPT.TXT/.CSV in the twice-tested form: the selected employees without two
// passes more than 3 hours apart in the 12 hours up to ReportDate at the time of day now.
void WriteTwiceTestedReport(Program& program);

// CERTIF.TXT/.CSV: the selected employees whose certification expires on or before ReportDate.
void WriteCertificationReport(Program& program);

// ATTEND.TXT/.CSV: the year of the employee in ReportEmployeeIndex, asked for
// here, with "*" on the days the log holds a line of that employee. Sets
// ReportMonth to the current month, or to 0 when the year was not given.
void WriteAttendanceReport(Program& program);

// REPORT.TXT/.CSV: every day of ReportMonth, strap by strap, for the selected employees.
void WriteMonthlyReport(Program& program);

// VACATION.TXT/.CSV: the leave letters of ReportMonth for the selected employees.
void WriteVacationReport(Program& program);

// TRAINING.TXT/.CSV: the completions of the training database or record folder
// (TrainingDbPath) move the matched employees' certification expirations forward,
// by names usage also in the remote names database; the employees of the
// selected work groups with a pass date are listed, and NAMES.TXT is saved.
void WriteTrainingReport(Program& program);
