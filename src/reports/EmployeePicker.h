#pragma once

#include <QAbstractListModel>

class EmployeeTable;
struct ReportSelection;

// The entries of the employee picker: the full name of every employee, in table
// order, as a model over the table so that 100,000 employees need no item of
// their own. Its rows are fixed when it is filled.
class EmployeeNamesModel final : public QAbstractListModel {
public:
    explicit EmployeeNamesModel(const EmployeeTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Takes the table's rows afresh.
    void fill();

private:
    const EmployeeTable& table_;
    int rows_ = 0;
};

// The picker's buttons. All: every employee. Cancel: no report.
void EmployeePickerAll(ReportSelection& selection);
void EmployeePickerCancel(ReportSelection& selection);

// OK with the text in the picker's box and the list position chosen (-1: none).
// An empty (or blank) text means every employee; a text that is one employee's full name
// (the chosen entry first, then the first row of that name, then of that name
// in other letter case) picks that row. A text that names nobody is a cancel.
void EmployeePickerOk(ReportSelection& selection, const EmployeeTable& table, const QString& text, int listPosition);
