#pragma once

#include <QString>

#include <optional>

class BusyPointer;
struct Program;

// The year of the monthly and vacation reports for a month number: this year,
// or last year (after telling so) for a month later than this one. A month
// outside 1 to 12 is refused with a message: nullopt, and nothing is written.
std::optional<int> SettleReportYear(Program& program, BusyPointer& busy, int month);

// The first line of REPORT.CSV and VACATION.CSV: month, year and when the report was made.
QString MonthCsvHeading(const Program& program, int month, int year);
