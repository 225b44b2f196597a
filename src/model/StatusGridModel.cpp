#include "model/StatusGridModel.h"

const std::array<QString, StatusGridModel::Columns> StatusGridModel::Headers{
    QStringLiteral("#"),     QStringLiteral("SW Name"),   QStringLiteral("Type"),
    QStringLiteral("State"), QStringLiteral("Port Name"), QStringLiteral("Count")};

void StatusGridModel::redraw(QVector<QStringList> rows)
{
    rows_ = std::move(rows);
    notCurrent_.clear();
    // Read just now: a chassis chosen again after a loss is no longer shown as its last known values.
    lastKnown_ = false;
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
    notCurrent_.clear();
    lastKnown_ = false;
    emit redrawn();
}

void StatusGridModel::setRow(int index, QStringList row)
{
    if (index < 0)
        return;
    // A refresh of more slots than the last one grows the grid row by row; the redraw that
    // ends it settles the number of rows.
    if (index >= rows_.size())
        rows_.resize(index + 1);
    rows_[index] = std::move(row);
    if (index < notCurrent_.size())
        notCurrent_[index] = false;
    emit rowChanged(index);
}

void StatusGridModel::markNotCurrent(int index, const QStringList& placeholder)
{
    if (index < 0)
        return;
    if (index >= rows_.size())
        rows_.resize(index + 1);
    if (rows_.at(index).isEmpty())
        rows_[index] = placeholder;
    if (index >= notCurrent_.size())
        notCurrent_.resize(index + 1, false);
    notCurrent_[index] = true;
    emit rowChanged(index);
}
