/*
 * Turns a table widget into a pure display.
 */
#include "ui/common/ReadOnlyGrid.h"

#include <QHeaderView>

void setUpReadOnlyGrid(QTableWidget& grid)
{
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.verticalHeader()->setVisible(false);
    // Row height follows the font: a text height of 16 pixels gives rows of 22.
    grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 6);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionMode(QAbstractItemView::NoSelection);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setFocusPolicy(Qt::NoFocus);
}
