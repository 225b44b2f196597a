/*
 * Shows the status grid model as a read-only table. A redrawn signal rebuilds the row count, the
 * cells and the column widths, while rowChanged rewrites one row. Cells are created on first use
 * and then reused, so each pass must also reset the colour, font and tool tip left by the one
 * before.
 */
#include "ui/main/StatusGridView.h"

#include "model/Palette.h"
#include "model/StatusGridModel.h"

#include "ui/common/ReadOnlyGrid.h"

#include <QHeaderView>
#include <cmath>

StatusGridView::StatusGridView(StatusGridModel& model, QWidget* parent) : QTableWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("MSFlexGrid1"));
    setAccessibleName(tr("Switch status"));
    setColumnCount(StatusGridModel::Columns);
    QStringList headers;
    for (const QString& header : StatusGridModel::Headers)
        headers.append(header);
    setHorizontalHeaderLabels(headers);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setUpReadOnlyGrid(*this);
    connect(&model_, &StatusGridModel::redrawn, this, &StatusGridView::render);
    connect(&model_, &StatusGridModel::rowChanged, this, &StatusGridView::renderRow);
    // Shows the rows the model already holds, for which no signal will come.
    render();
}

void StatusGridView::render()
{
    const auto& rows = model_.rows();
    setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        renderRow(r);
    applyColumnWidths();
}

void StatusGridView::renderRow(int index)
{
    const auto& rows = model_.rows();
    // An index the model does not have is ignored.
    if (index < 0 || index >= rows.size())
        return;
    // A row can be reported before a full redraw has made room for it.
    if (index >= rowCount())
        setRowCount(static_cast<int>(rows.size()));
    for (int c = 0; c < StatusGridModel::Columns; ++c) {
        QTableWidgetItem* cell = item(index, c);
        if (!cell) {
            cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignCenter);
            setItem(index, c, cell);
        }
        // A row with fewer texts than columns leaves the remaining cells blank.
        cell->setText(c < rows.at(index).size() ? rows.at(index).at(c) : QString());
        // Without a colour of its own a cell follows the view's palette, enabled or not.
        const bool current = model_.isCurrent(index);
        // Grey covers both cases, but italics and the tool tip mark only rows that are not
        // current.
        if (model_.lastKnown() || !current)
            cell->setForeground(Palette::LastKnownColor);
        else
            cell->setData(Qt::ForegroundRole, QVariant());
        QFont font = cell->font();
        font.setItalic(!current);
        cell->setFont(font);
        cell->setToolTip(current ? QString() : QStringLiteral("Not read again by the last status refresh"));
    }
}

void StatusGridView::applyColumnWidths()
{
    const int width = viewport()->width();
    // With a share of 0.25, a width of 401 pixels gives 100.25, rounded to 100.
    for (int c = 0; c < StatusGridModel::Columns; ++c)
        setColumnWidth(c, static_cast<int>(std::lround(width * StatusGridModel::WidthShares[static_cast<size_t>(c)])));
}

void StatusGridView::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    applyColumnWidths();
}
