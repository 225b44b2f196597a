#include "model/StatusGridModel.h"

const std::array<QString, StatusGridModel::Columns> StatusGridModel::Headers{
    QStringLiteral("#"), QStringLiteral("SW Name"), QStringLiteral("Type"),
    QStringLiteral("State"), QStringLiteral("Port Name"), QStringLiteral("Count")};

void StatusGridModel::redraw(QVector<QStringList> rows)
{
    rows_ = std::move(rows);
    emit redrawn();
}
