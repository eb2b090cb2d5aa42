#pragma once

#include <QTableView>

class QAbstractTableModel;
struct Program;
struct StationLogGrid;

// The station status grid of a station server's main window: one row per
// station, its texts from the station table.
class StationStatusGridView final : public QTableView {
    Q_OBJECT

public:
    StationStatusGridView(Program& program, QWidget* parent);
    ~StationStatusGridView() override;

    // One row per station in use.
    void layOut();
    // The column widths from the grid's width now.
    void fitColumns();
    void stationRowChanged(int station);
    int stationRowCount() const;
    // The text of a cell of the status grid as the person sees it (row 0 is the header).
    QString cellText(int row, int column) const;

private:
    Program& program_;
    QAbstractTableModel* model_;
};

// The measurement log grid: one row per completed station test, the newest at the bottom.
class StationLogGridView final : public QTableView {
    Q_OBJECT

public:
    StationLogGridView(const StationLogGrid& grid, QWidget* parent);
    ~StationLogGridView() override;

    // Back to the rows the log holds after its layout.
    void layOut();
    void fitColumns();
    void rowsChanged();
    // Its height over the height of its header row.
    double heightInHeaderRows() const;
    int gridRowCount() const; // the header included
    QString cellText(int row, int column) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void keepInsideParent();

    const StationLogGrid& grid_;
    QAbstractTableModel* model_;
};
