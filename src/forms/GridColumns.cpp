#include "forms/GridColumns.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace {

// A text's width laid out in one line, to the next whole pixel: a grid cuts a
// text whose line is wider than its cell by any fraction.
int Advance(const QFontMetrics& metrics, const QString& text)
{
    return int(std::ceil(QFontMetricsF(metrics).horizontalAdvance(text)));
}

} // namespace

int LeastColumnWidth(const QTableView& grid, int column, const QStringList& texts)
{
    int least = 0;
    const QHeaderView& header = *grid.horizontalHeader();
    if (grid.model() && !header.isHidden()) {
        const QString heading = grid.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        least = Advance(header.fontMetrics(), heading) + 2 * margin;
    }
    // The item delegate's margin beside a cell's text, as the style draws it, and
    // the grid's line, which the cell's width includes.
    const int cellMargin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    const int gridLine = grid.showGrid() ? 1 : 0;
    for (const QString& text : texts)
        least = std::max(least, Advance(grid.fontMetrics(), text) + 2 * cellMargin + gridLine);
    return least;
}
