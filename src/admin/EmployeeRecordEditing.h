#pragma once

#include "admin/StrapLimitTexts.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

struct EmployeeRecord;
struct Program;

// The texts and ticks of the record editor's fields for one record.
struct RecordFields {
    QString line;
    QString lastName;
    QString firstName;
    QString group;
    QString id;
    QString badge;
    StrapLimitTexts limits;
    QString status;
    QString statusStart;
    QString statusStop;
    QString certificationType;
    QString certificationDate;
};

// A limit as its box shows it: the number in the system's number format, or
// "DipSw" (the tester's own limit) for a limit of 0 or less.
QString LimitText(const QLocale& locale, float limit);
// A limit box's value: a number above 0 in the system's number format (or with
// "." as its point), else -1 for the tester's own limit.
float ReadLimitBox(const QLocale& locale, const QString& text);
// The table row a Line box names: its leading number less 1, rounded, within the table (0 when empty).
qint32 LineBoxRow(const QString& line, qint32 employeeCount);

// The employee record editor's work on the table, apart from its window: one
// record shown at a time by its row, stored by Modify, Insert and Append, removed
// by Delete, each writing NAMES.TXT and reading it back.
class EmployeeRecordEditor {
public:
    explicit EmployeeRecordEditor(Program& program) : program_(program) {}

    enum class Next { Stay, Close };

    // The row shown, and the working copy of its leave string.
    qint32 RecordIndex = 0;
    QString LeaveCopy;

    // Opening: the record of CurrentEmployee, after NAMES.TXT is read again.
    RecordFields open();
    RecordFields ShowRecord();
    qint32 scrollMaximum() const;

    // Whether storing the fields would change the shown record (dates aside).
    bool isChanged(const RecordFields& fields) const;
    // Before the window leaves the record: asks, when it was changed, whether to modify it.
    Next ConfirmUnsavedChanges(RecordFields& fields);

    // The fields' Line box and RecordIndex follow the row stored.
    Next Modify(RecordFields& fields);
    void Insert(RecordFields& fields);
    void Append(RecordFields& fields);
    // The record shown after the deletion; nullopt when nothing was deleted.
    std::optional<RecordFields> Delete();

private:
    QLocale locale() const;
    void StoreRecord(RecordFields& fields, qint32 row);
    void askToClearLeave();
    void addRecord(RecordFields& fields, const std::function<qint32()>& addRow);

    Program& program_;
};
