/*
 * Turns a picker button into the name and row of the report selection, and serves the names to
 * pick from. The model holds the table by reference, so the table must outlive it, and it shows no
 * rows until fill has run. The button functions all end in Choose, which sets name and row
 * together.
 */
#include "reports/EmployeePicker.h"

#include "core/EmployeeTable.h"
#include "reports/ReportSelectionRules.h"

namespace {

void Choose(ReportSelection& selection, const QString& name, qint32 row)
{
    selection.ReportEmployeeName = name;
    selection.ReportEmployeeIndex = row;
}

// The row of the name: first exact, then in any letter case; -1 when nobody has it.
qint32 RowOfName(const EmployeeTable& table, const QString& name)
{
    if (const qint32 row = table.firstRowNamed(name); row >= 0)
        return row;
    for (qint32 row = 0; row < table.EmployeeCount; ++row)
        if (table[row].EmployeeFullName.compare(name, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

} // namespace

EmployeeNamesModel::EmployeeNamesModel(const EmployeeTable& table, QObject* parent)
    : QAbstractListModel(parent), table_(table)
{}

int EmployeeNamesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

QVariant EmployeeNamesModel::data(const QModelIndex& index, int role) const
{
    // If the table has shrunk from 10 rows to 8 since the last fill, row 9 gives an empty value
    // instead of a read past the table.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid() || index.row() >= rows_
        || index.row() >= table_.EmployeeCount)
        return QVariant();
    return table_[index.row()].EmployeeFullName;
}

void EmployeeNamesModel::fill()
{
    beginResetModel();
    rows_ = int(std::max(table_.EmployeeCount, qint32(0)));
    endResetModel();
}

void EmployeePickerAll(ReportSelection& selection)
{
    // A cancel also leaves the row at -1, so only the name, here a single blank, tells the two
    // apart.
    Choose(selection, QStringLiteral(" "), -1);
}

void EmployeePickerCancel(ReportSelection& selection)
{
    Choose(selection, QString(), -1);
}

void EmployeePickerOk(ReportSelection& selection, const EmployeeTable& table, const QString& text, int listPosition)
{
    const QString name = text.trimmed();
    if (name.isEmpty()) {
        EmployeePickerAll(selection);
        return;
    }
    // With one name at rows 2 and 7 and position 7 chosen, row 7 is kept, where a search by name
    // would stop at row 2.
    const qint32 row = table.isValidRow(listPosition) && table[listPosition].EmployeeFullName == name
                           ? listPosition
                           : RowOfName(table, name);
    if (row < 0) {
        EmployeePickerCancel(selection);
        return;
    }
    Choose(selection, table[row].EmployeeFullName, row);
}
