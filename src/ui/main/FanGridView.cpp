/*
 * Draws the FanGridModel in a read-only table. Each change of the model runs render(), which sizes
 * the table, fills in the cells' text, colour and alignment, and then sets the column widths; a
 * resize repeats only the widths. Double-clicks are passed on as a signal, which the main window
 * uses to open the temperature trend.
 */
#include "ui/main/FanGridView.h"

#include "model/FanGridModel.h"
#include "model/Palette.h"

#include "ui/common/ReadOnlyGrid.h"

#include <QHeaderView>

namespace {
Qt::Alignment alignmentOf(CellAlignment code)
{
    switch (code) {
    case CellAlignment::LeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case CellAlignment::LeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case CellAlignment::CenterCenter: break;
    }
    return Qt::AlignCenter;
}
}

FanGridView::FanGridView(FanGridModel& model, QWidget* parent) : QTableWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("MSFlexGrid3"));
    setAccessibleName(tr("Temperature and fans"));
    horizontalHeader()->setVisible(false);
    setUpReadOnlyGrid(*this);
    connect(&model_, &FanGridModel::changed, this, &FanGridView::render);
    // The signal reports later changes only; this call shows what the model already holds.
    render();
}

void FanGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableWidget::mouseDoubleClickEvent(event);
    emit doubleClickedAnywhere();
}

void FanGridView::render()
{
    const FanGridModel::Layout& layout = model_.layout();
    setRowCount(layout.rows);
    setColumnCount(layout.columns);
    const auto& cells = model_.cells();
    for (int r = 0; r < layout.rows; ++r) {
        for (int c = 0; c < layout.columns; ++c) {
            // Items are kept from one render to the next and created only where the table has
            // none.
            QTableWidgetItem* cell = item(r, c);
            if (!cell) {
                cell = new QTableWidgetItem;
                setItem(r, c, cell);
            }
            // The layout may ask for more cells than the model holds; those are left blank.
            const bool present = r < cells.size() && c < cells.at(r).size();
            cell->setText(present ? cells.at(r).at(c).text : QString());
            QColor color = present ? cells.at(r).at(c).color : QColor();
            if (model_.lastKnown())
                color = Palette::LastKnownColor;
            // Without a colour of its own a cell follows the view's palette, enabled or not.
            if (color.isValid())
                cell->setForeground(color);
            else
                cell->setData(Qt::ForegroundRole, QVariant());
            const CellAlignment code = c < layout.columnAlignment.size() ? layout.columnAlignment.at(c) : CellAlignment::CenterCenter;
            cell->setTextAlignment(alignmentOf(code));
        }
    }
    applyColumnWidths();
}

void FanGridView::applyColumnWidths()
{
    // The widths are worked out from the viewport, the area inside the frame, so they must be set
    // again after each resize.
    const QVector<int> widths = model_.columnWidthsPx(viewport()->width());
    for (int c = 0; c < widths.size() && c < columnCount(); ++c)
        setColumnWidth(c, widths.at(c));
}

void FanGridView::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    applyColumnWidths();
}
