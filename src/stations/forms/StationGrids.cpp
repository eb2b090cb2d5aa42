/*
 * Shows the station status and the measurement log as read-only tables. Both views share
 * GridTextModel, which stores only a row count and fetches each text through a function when the
 * view asks for it. Changed data therefore appears only after the model is told: setRows for a new
 * count, rowChanged for new texts in one row. Column widths are a separate step, taken from the
 * grid's width and texts at the time of the call.
 */
#include "stations/forms/StationGrids.h"

#include "core/Program.h"
#include "forms/GridColumns.h"
#include "stations/StationGrids.h"

#include <QAbstractTableModel>
#include <QHeaderView>

#include <algorithm>
#include <functional>

namespace {

constexpr int twipsPerPixel = 15;

// The texts of a grid, read where they live; a view shows them.
class GridTextModel final : public QAbstractTableModel {
public:
    using CellText = std::function<QString(int row, int column)>;

    // The span does not own the column designs, so they must outlive the model.
    GridTextModel(std::span<const GridColumnDesign> columns, CellText cell, QObject* parent)
        : QAbstractTableModel(parent), columns_(columns), cell_(std::move(cell))
    {}

    // A valid parent means a cell, and cells in a flat table have no children, hence 0.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        // Rows count from 0 without the header. The function gets no range check here, so rows_
        // must not exceed what its source holds.
        return cell_(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= int(columns_.size()))
            return {};
        return columns_[size_t(section)].header.toString();
    }

    void setRows(int rows)
    {
        // A full reset makes the view read every text again, even when the count is unchanged, but
        // it also clears the selection.
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }
    void rowChanged(int row)
    {
        // A row not currently shown is ignored, so callers may report changes for stations beyond
        // the row count.
        if (row >= 0 && row < rows_)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    }

private:
    std::span<const GridColumnDesign> columns_;
    CellText cell_;
    int rows_ = 0;
};

// The class is local to this file, so the views hold only the base type. The cast is valid because
// both constructors create a GridTextModel.
GridTextModel& TextModel(QAbstractTableModel* model)
{
    return static_cast<GridTextModel&>(*model);
}

void PrepareGrid(QTableView& view, const char* name)
{
    view.setObjectName(QString::fromLatin1(name));
    view.verticalHeader()->hide();
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The grid starts hidden; whoever owns the view decides when to show it.
    view.hide();
}

// The design's fractions of the grid's width, each column widened to what its
// heading and its whole texts need in the grid's font.
void SetColumnWidths(QTableView& view, std::span<const GridColumnDesign> columns)
{
    std::vector<double> fractions;
    std::vector<int> least;
    // The view must already have its model, so setModel has to come before any fitting.
    const QAbstractItemModel& model = *view.model();
    for (size_t column = 0; column < columns.size(); ++column) {
        const GridColumnDesign& design = columns[column];
        QStringList whole;
        for (const QStringView text : design.wholeTexts)
            whole.append(text.toString());
        // Reads the rows present now. Rows added later are not measured until the widths are
        // fitted again.
        if (design.cellsWhole)
            for (int row = 0; row < model.rowCount(); ++row)
                whole.append(model.index(row, int(column)).data(Qt::DisplayRole).toString());
        fractions.push_back(design.widthFraction);
        least.push_back(LeastColumnWidth(view, int(column), whole) * twipsPerPixel);
    }
    const std::vector<int> widths = FittedColumnWidths(fractions, view.width() * twipsPerPixel, least);
    // Qt hides a column of width 0. A share of 14 twips would divide to 0 pixels, so each column
    // keeps at least 1.
    for (size_t column = 0; column < widths.size(); ++column)
        view.setColumnWidth(int(column), std::max(1, widths[column] / twipsPerPixel));
}

// Row 0 is the header, so row 1 here is model row 0.
QString ModelCellText(const QAbstractTableModel& model, int row, int column)
{
    if (row == 0)
        return model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return model.data(model.index(row - 1, column), Qt::DisplayRole).toString();
}

} // namespace

// The station table is read from its row 1 on, so model row 0 shows table row 1. The function
// keeps a reference to program, which must outlive the view; the model is a child of the view and
// is deleted with it.
StationStatusGridView::StationStatusGridView(Program& program, QWidget* parent)
    : QTableView(parent),
      program_(program),
      model_(new GridTextModel(
          StationStatusGridColumns(),
          [&program](int row, int column) { return program.stations.StationStatusGrid[size_t(row) + 1][size_t(column)]; },
          this))
{
    PrepareGrid(*this, "StationStatusGrid");
    setModel(model_);
}

StationStatusGridView::~StationStatusGridView() = default;

void StationStatusGridView::layOut()
{
    // Limits the rows to what the settings allow: a count of -1 gives none, and one above
    // MaxRemoteMeters gives that maximum.
    TextModel(model_).setRows(
        std::clamp(program_.settings.RemoteMeterCount, qint32(0), qint32(Settings::MaxRemoteMeters)));
}

void StationStatusGridView::fitColumns()
{
    SetColumnWidths(*this, StationStatusGridColumns());
}

void StationStatusGridView::stationRowChanged(int station)
{
    // Stations count from 0 here: station 0 is the first row below the header.
    TextModel(model_).rowChanged(station);
}

int StationStatusGridView::stationRowCount() const
{
    return model_->rowCount();
}

QString StationStatusGridView::cellText(int row, int column) const
{
    return ModelCellText(*model_, row, column);
}

// Log entries are read without an offset: model row 0 is entries[0]. The log is held by reference
// and must outlive the view.
StationLogGridView::StationLogGridView(const StationLogGrid& grid, QWidget* parent)
    : QTableView(parent),
      grid_(grid),
      model_(new GridTextModel(
          LogGridColumns(), [&grid](int row, int column) { return grid.entries[size_t(row)][size_t(column)]; }, this))
{
    PrepareGrid(*this, "LogGrid");
    setModel(model_);
}

StationLogGridView::~StationLogGridView() = default;

void StationLogGridView::layOut()
{
    rowsChanged();
}

void StationLogGridView::fitColumns()
{
    SetColumnWidths(*this, LogGridColumns());
}

void StationLogGridView::rowsChanged()
{
    // Needed after each change in the number of entries: if the log shrank and the old count
    // stayed, the view would ask for entries that no longer exist.
    TextModel(model_).setRows(int(grid_.entries.size()));
    // The newest entry, at the bottom, stays in view.
    scrollToBottom();
}

double StationLogGridView::heightInHeaderRows() const
{
    // Before the first layout the header's height can be 0, so its size hint stands in, and the
    // minimum of 1 prevents a division by zero. A grid 300 high with a header of 25 gives 12.
    const int headerHeight = std::max(1, horizontalHeader()->height() > 0 ? horizontalHeader()->height()
                                                                          : horizontalHeader()->sizeHint().height());
    return double(height()) / headerHeight;
}

void StationLogGridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    keepInsideParent();
}

void StationLogGridView::moveEvent(QMoveEvent* event)
{
    QTableView::moveEvent(event);
    // A move changes the room below the grid's top just as a resize changes its height, so both
    // events check it.
    keepInsideParent();
}

// Its height is reckoned from the window's outer height, frame and menu bar
// included, so its bottom would lie below the window's inner edge, and with it the
// newest row: the grid ends at that edge.
void StationLogGridView::keepInsideParent()
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    // With a parent 600 high and the grid at y 400, room is 200, and a height of 250 is cut to
    // 200. The resize brings another resizeEvent, which ends there because the height now fits.
    // The grid is only ever shortened here, and left alone when no room remains.
    const int room = parent->height() - y();
    if (room > 0 && height() > room)
        resize(width(), room);
}

int StationLogGridView::gridRowCount() const
{
    return model_->rowCount() + 1;
}

QString StationLogGridView::cellText(int row, int column) const
{
    return ModelCellText(*model_, row, column);
}
