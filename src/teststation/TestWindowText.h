#pragma once

#include <QMap>
#include <QString>

struct EmployeeRecord;
struct Program;
struct Settings;

// What the test window shows before a reply comes: its fixed texts and the
// employee's own line, limits and straps, in the employee's language.

// The close timer's first interval: TestTimeoutSecs seconds when that is 1 to
// 29, otherwise 30 seconds.
int TestTimeoutMilliseconds(const Settings& settings);

struct TestWindowFixedTexts {
    QString caption;
    QString operatorFrame;
    QString actionFrame;
    QString resultsFrame;
    QString cancelCaption;
    // The texts of the labels named after their ids: Label104 takes text 104 and so on.
    QMap<int, QString> labels;
};

TestWindowFixedTexts FixedTestWindowTexts(const Program& program);

// An employee's own limit as its label shows it: a low limit rounded half up
// to hundredths, a high limit as stored, each in number text followed by
// " Meg" (0.755 gives " .76 Meg"); "DipSw" for 0 or less, where the tester's
// switches set the limit.
QString OwnLowLimitLabel(float limit);
QString OwnHighLimitLabel(float limit);

// The employee's line of the window: limits, required straps and the instruction.
struct TestWindowEmployeeView {
    QString name;
    QString wristUsed;
    QString footUsed;
    // The strap's used label and its two limit labels.
    bool wristEnabled = true;
    bool footEnabled = true;
    QString wristLo;
    QString wristHi;
    QString footLo;
    QString footHi;
    QString instruction;
};

TestWindowEmployeeView TestWindowEmployeeViewOf(const Program& program, const EmployeeRecord& employee);
