/*
 * Builds each list line from the employee table when it is asked for, while the number of rows
 * stays as fill set it. A fill resets the model and then selects through setSelectedRow, which
 * signals only a real change.
 */
#include "core/NamesListModel.h"

#include "core/EmployeeTable.h"

NamesListModel::NamesListModel(const EmployeeTable& table, QObject* parent) : QAbstractListModel(parent), table_(table)
{}

int NamesListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

QVariant NamesListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_)
        return QVariant();
    return line(index.row());
}

QString NamesListModel::line(int row) const
{
    if (row < 0 || row >= rows_)
        return QString();
    if (row < employeeRows_)
        // A row the table lost since the fill (a removal whose write failed) shows empty.
        return row < table_.EmployeeCount ? NamesListLine(row, table_[row].EmployeeFullName) : QString();
    return row == employeeRows_ ? QString() : QStringLiteral("   ");
}

void NamesListModel::fill()
{
    beginResetModel();
    employeeRows_ = std::max(table_.EmployeeCount, qint32(0));
    // 59 employees give 60 rows, 60 employees give 62.
    rows_ = int(employeeRows_) + 1 + (employeeRows_ >= BlankLineFrom ? 1 : 0);
    // Cleared without a signal, so that the selection below counts as a change and is signalled
    // even if row 0 was selected before.
    selectedRow_ = -1;
    endResetModel();
    setSelectedRow(employeeRows_ > 0 ? 0 : -1);
}

void NamesListModel::setSelectedRow(int row)
{
    if (row < -1 || row >= rows_)
        row = -1;
    if (row == selectedRow_)
        return;
    selectedRow_ = row;
    Q_EMIT selectedRowChanged(row);
}

QString NamesListLine(qint32 row, const QString& fullName)
{
    return u' ' + QString::number(row + 1).rightJustified(5, u' ') + QStringLiteral(". ") + fullName;
}
