#include "model/StatusGridModel.h"

const std::array<QString, StatusGridModel::Columns> StatusGridModel::Headers{
    QStringLiteral("#"), QStringLiteral("SW Name"), QStringLiteral("Type"),
    QStringLiteral("State"), QStringLiteral("Port Name"), QStringLiteral("Count")};

void StatusGridModel::redraw(QVector<QStringList> rows)
{
    rows_ = std::move(rows);
    emit redrawn();
}

void StatusGridModel::setRow(int index, QStringList row)
{
    if (index < 0 || index >= rows_.size())
        return;
    rows_[index] = std::move(row);
    emit rowChanged(index);
}
