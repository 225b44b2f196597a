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
    render();
}

void StatusGridView::render()
{
    const auto& rows = model_.rows();
    setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < StatusGridModel::Columns; ++c) {
            QTableWidgetItem* cell = item(r, c);
            if (!cell) {
                cell = new QTableWidgetItem;
                cell->setTextAlignment(Qt::AlignCenter);
                setItem(r, c, cell);
            }
            cell->setText(c < rows.at(r).size() ? rows.at(r).at(c) : QString());
            cell->setForeground(model_.lastKnown() ? QBrush(Palette::LastKnownColor) : palette().text());
        }
    }
    applyColumnWidths();
}

void StatusGridView::applyColumnWidths()
{
    const int width = viewport()->width();
    for (int c = 0; c < StatusGridModel::Columns; ++c)
        setColumnWidth(c, static_cast<int>(std::lround(width * StatusGridModel::WidthShares[static_cast<size_t>(c)])));
}

void StatusGridView::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    applyColumnWidths();
}
