#include "model/StatusGridModel.h"

const std::array<QString, StatusGridModel::Columns> StatusGridModel::Headers{
    QStringLiteral("#"), QStringLiteral("SW Name"), QStringLiteral("Type"),
    QStringLiteral("State"), QStringLiteral("Port Name"), QStringLiteral("Count")};

void StatusGridModel::redraw(QVector<QStringList> rows)
{
    rows_ = std::move(rows);
    emit redrawn();
}

void StatusGridModel::setLastKnown(bool lastKnown)
{
    if (lastKnown_ == lastKnown)
        return;
    lastKnown_ = lastKnown;
    emit redrawn();
}

void StatusGridModel::clear()
{
    StatusTable.clear();
    rows_.clear();
    lastKnown_ = false;
    emit redrawn();
}
