#pragma once

#include <QTableWidget>

// Sets up a grid that only shows: fixed columns, no row numbers, no editing, selection or focus.
void setUpReadOnlyGrid(QTableWidget& grid);
