/*
 * Keeps the texts of a profile's switch table and serves them to Qt views, one row per slot.
 * build() fills the rows from the chassis; later changes go through setCellText(), whether they
 * come from an editor by way of setData() or from a click by way of clickCell(). Slots count from
 * 1 while model rows and the list count from 0, so the Qt overrides add 1 and accesses to the list
 * subtract it.
 */
#include "users/profile/ProfileGridModel.h"

#include "model/ChassisModel.h"

#include <QColor>
#include <algorithm>

using namespace ProfileColumns;

namespace {
bool validColumn(int column)
{
    return column >= 0 && column < Count;
}
}

ProfileGridModel::ProfileGridModel(int box, QObject* parent) : QAbstractTableModel(parent), box_(box) {}

void ProfileGridModel::build(const ChassisModel& chassis, const QString& modelName)
{
    beginResetModel();
    rows_.clear();
    // A negative switch count is treated as 0 and gives an empty table.
    const int count = std::max<int>(chassis.SwitchCount, 0);
    // In box 2 the switch numbers go on after 12: slot 1 becomes number 13, though its model row
    // is still 0.
    const int numberOffset = box_ == 2 ? 12 : 0;
    for (int slot = 1; slot <= count; ++slot)
        rows_.append(profileSlotDefaults(chassis, slot, slot + numberOffset, modelName));
    endResetModel();
}

// The pointer leads into rows_ and holds only until the list is changed. A slot outside the table
// gives null, which callers have to test.
const ProfileSlotDefaults* ProfileGridModel::rowOf(int slot) const
{
    return slot >= 1 && slot <= rows_.size() ? &rows_.at(slot - 1) : nullptr;
}

QString ProfileGridModel::cellText(int slot, int column) const
{
    const ProfileSlotDefaults* row = rowOf(slot);
    return row && validColumn(column) ? row->texts[size_t(column)] : QString();
}

// Editability is not checked here, which lets clickCell() change columns that setData() refuses.
// An equal text sends no dataChanged.
void ProfileGridModel::setCellText(int slot, int column, const QString& text)
{
    if (!rowOf(slot) || !validColumn(column))
        return;
    QString& cell = rows_[slot - 1].texts[size_t(column)];
    if (cell == text)
        return;
    cell = text;
    const QModelIndex at = index(slot - 1, column);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
}

bool ProfileGridModel::isEditable(int slot, int column) const
{
    const ProfileSlotDefaults* row = rowOf(slot);
    if (!row)
        return false;
    // With a portCount of 4, columns 5 to 8 are editable and 9 to 12 are not.
    return column == Label || (isPort(column) && column - FirstPort < row->portCount);
}

bool ProfileGridModel::isShaded(int slot, int column) const
{
    const ProfileSlotDefaults* row = rowOf(slot);
    // With a portCount of 4, columns 9 to 12 are shaded, provided the row asks for shading at all.
    return row && row->shadesUnusedPorts && isPort(column) && column - FirstPort >= row->portCount;
}

bool ProfileGridModel::clickCell(int slot, int column, bool adminLoggedIn)
{
    const ProfileSlotDefaults* row = rowOf(slot);
    if (!row)
        return false;
    // Kept as a copy, since setCellText() replaces the text it is compared with below. A click
    // that alters nothing, such as one on the Active column without the Admin log-in, returns
    // false.
    const QString before = cellText(slot, column);
    if (column == Active && adminLoggedIn)
        setCellText(slot, column, toggledActive(before));
    else if (column == InitialState)
        setCellText(slot, column, nextInitialState(row->initialStates, before));
    return cellText(slot, column) != before;
}

int ProfileGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int ProfileGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count;
}

QVariant ProfileGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int slot = index.row() + 1;
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return cellText(slot, column);
    case Qt::BackgroundRole: return isShaded(slot, column) ? QVariant(QColor::fromRgb(ShadeRgb)) : QVariant();
    case Qt::TextAlignmentRole: {
        const bool centred = column == Number || column == Active || column == InitialState;
        return QVariant::fromValue(Qt::Alignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter));
    }
    default: return {};
    }
}

QVariant ProfileGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers are left to the base class, which numbers them from 1 and so agrees with the
    // slots.
    if (orientation != Qt::Horizontal || !validColumn(section))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(Headers[size_t(section)]);
    return {};
}

Qt::ItemFlags ProfileGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isEditable(index.row() + 1, index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ProfileGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !isEditable(index.row() + 1, index.column()))
        return false;
    // The length limit applies to edits made through the view; setCellText() itself stores a text
    // uncut.
    setCellText(index.row() + 1, index.column(), value.toString().left(EditorMaxLength));
    return true;
}
