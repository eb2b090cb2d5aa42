#pragma once

#include <QAbstractListModel>

class EmployeeTable;

// The numbered names list of the main window, as a model over the employee table so
// that 100,000 employees need no item of their own. Its rows are fixed when it is
// filled: one line per employee, an empty line, and with 60 or more employees a
// line of three blanks. It also holds the list's selected row.
class NamesListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr qint32 BlankLineFrom = 60;

    explicit NamesListModel(const EmployeeTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The text of one row.
    QString line(int row) const;

    // Takes the table's rows afresh; the selection moves to the first line, or to none
    // when the table is empty.
    void fill();

    // -1 when no line is selected.
    int selectedRow() const { return selectedRow_; }
    void setSelectedRow(int row);

Q_SIGNALS:
    void selectedRowChanged(int row);

private:
    const EmployeeTable& table_;
    qint32 employeeRows_ = 0;
    int rows_ = 0;
    int selectedRow_ = -1;
};

// The names list line of a row counted from 0: a blank, the row number + 1 right-aligned
// in five characters, ". " and the full name.
QString NamesListLine(qint32 row, const QString& fullName);
