#pragma once

#include <QString>

#include <functional>

// Changes of the employee table saved to NAMES.TXT, and the current employee kept
// across the reloads that saving and polling cause.

class EmployeeTable;
struct Program;

// The row that holds the employee with this ID and badge (exact comparison), or -1
// when nobody does. A hint row that still holds that employee is taken first, so of
// two rows alike the same one is found again.
qint32 FindEmployeeAgain(const EmployeeTable& table, const QString& id, const QString& badge, qint32 hintRow = -1);

// Keeps the current employee across a reload of the table, which moves it to row 0:
// on leaving the scope the employee is found again by ID and badge, and when that
// employee is gone the current employee is cleared (-1). A current row that named
// no employee is put back as it was.
class CurrentEmployeeAcrossReload {
public:
    explicit CurrentEmployeeAcrossReload(EmployeeTable& table);
    ~CurrentEmployeeAcrossReload();
    CurrentEmployeeAcrossReload(const CurrentEmployeeAcrossReload&) = delete;
    CurrentEmployeeAcrossReload& operator=(const CurrentEmployeeAcrossReload&) = delete;

private:
    EmployeeTable& table_;
    const qint32 row_;
    const bool named_;
    QString id_;
    QString badge_;
};

// Told when a change could not be saved because another computer rewrote NAMES.TXT meanwhile.
inline const QString ChangeNotSavedText = QStringLiteral(
    "The change was not saved, because the names.txt file was changed on another computer meanwhile.  Please try "
    "again.");

enum class NamesChangeSaved {
    Saved,        // NAMES.TXT written and loaded again
    KeptInMemory, // the write failed (and told so); the change stands in the table only
    NotMade,      // the change found nothing to change
    Lost,         // overtaken twice by another computer's rewrite, or its employee went with one
};

// Makes a change to the table and saves it: NAMES.TXT is written and loaded again.
// The change returns false when it has nothing to change. When the write found that
// another computer had changed the file and took that file instead, the change is made
// once more on the table as loaded (finding its employee again itself) and written
// again. When that fails too, ChangeNotSavedText tells the person. CurrentEmployee is
// left as the load leaves it.
NamesChangeSaved SaveNamesChange(Program& program, const std::function<bool()>& change);

// The same for a change of one employee: the change returns the row it changed or
// appended (-1: no change, nothing saved). Returns the changed employee's row
// afterwards, found again by ID and badge (-1 when it is gone); when the write failed,
// the row as it stands with the change in memory.
qint32 ChangeAndSaveNamesFile(Program& program, const std::function<qint32()>& change);
