#pragma once

#include <QStringList>

class QTableView;

// The least width, in pixels, at which a column of a grid shows its heading and
// the given texts whole (no ellipsis), in the grid's own fonts, with the margins
// its style keeps around a heading and a cell's text.
int LeastColumnWidth(const QTableView& grid, int column, const QStringList& texts);
