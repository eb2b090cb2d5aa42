#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringView>

#include <string>
#include <vector>

template <typename View>
struct BasicLogTestRecord;
using LogTestRecord = BasicLogTestRecord<QStringView>;
class EmployeeTable;
struct EmployeeRecord;
struct Program;
class ReportFile;
struct ReportMessages;
struct Settings;

// What the two exception reports (of a day, and twice-tested) share: the three
// strap letters per employee and the heading of EXCEPT.TXT.

// A test fails when a required strap is not good, or when neither the wrist nor
// both heels are good.
bool FailsStrapRule(const EmployeeRecord& employee, bool wristGood, bool leftGood, bool rightGood);

struct ExceptionGridLetters {
    QChar wrist;
    QChar left;
    QChar right;

    // "x" for a required strap not measured yet, "-" for one not required.
    static ExceptionGridLetters start(const EmployeeRecord& employee);
    // The verdicts set the letters they name ("g", "L", "H"); a communication
    // failure sets all three to "*"; anything else leaves them.
    void apply(const LogTestRecord& record);
    // A high reading of a strap the employee does not use, while the other kind
    // is used, becomes "-".
    void forgiveUnusedHigh(const EmployeeRecord& employee);
    bool failsStrapRule(const EmployeeRecord& employee) const;
    bool hasLowOrHigh() const;
    // Each letter "-" or "x": nothing was measured.
    bool nothingMeasured() const;
    // The three characters of a listed employee: the leave letter of the day
    // three times when it is not "A", else the strap letters.
    QString status(const EmployeeRecord& employee, const QDate& day) const;
    // The same appended to a line being built, the day given by its number in the year.
    void appendStatus(std::u16string& line, const EmployeeRecord& employee, int dayOfYear) const;
};

// The letters of every row of the table at the start of a run.
std::vector<ExceptionGridLetters> StartExceptionLetters(const EmployeeTable& employees);

// The messages of both exception reports.
ReportMessages ExceptionMessages(const Settings& settings);

// The heading lines of EXCEPT.TXT, the title naming the report (followed by the
// explanation line when there is one), the letter key (with the leave letters
// unless only failures are shown) and the column heads; and the date line of EXCEPT.CSV.
void WriteExceptionHeadings(const Program& program, const QDate& reportDate, QStringView reportName,
                            QStringView explanation, ReportFile& txt, ReportFile& csv);
