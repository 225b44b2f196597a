/*
 * Holds the users table in memory as a list of rows and shows it to Qt views. fill() takes the
 * stored users in, edits arrive through setData() or the direct setters, and entries() gives back
 * the named rows for saving. A stored password and a newly typed one are kept apart, so that a
 * password left alone can be told from one that was cleared. Changes to the list of rows are
 * bracketed by the begin and end calls Qt models require, while changes inside a row are announced
 * through rowChanged().
 */
#include "users/admin/UsersTable.h"

#include "base/TextTrim.h"

#include <QSet>

const QString UsersTable::EditText = QStringLiteral("Edit...");
const QString UsersTable::PasswordMask = QStringLiteral("********");

namespace {
const QString AdminName = QStringLiteral("Admin");
}

UsersTable::UsersTable(QObject* parent) : QAbstractTableModel(parent) {}

void UsersTable::reset(bool adminFirst)
{
    beginResetModel();
    rows_.clear();
    rows_.append(Row{adminFirst ? AdminName : QString(), {}, {}, {}, {}});
    rows_.append(Row{});
    endResetModel();
}

void UsersTable::fill(const QList<UserRow>& users)
{
    beginResetModel();
    rows_.clear();
    rows_.reserve(users.size() + 2);
    // A missing password or right becomes an empty string, but newPassword stays nullopt, because
    // "" there would clear the password.
    for (const UserRow& user : users)
        rows_.append(Row{user.Name, user.PWD.value_or(QString()), std::nullopt, user.Permissions.value_or(QString()),
                         user.ConnectAdditionalBox.value_or(QString())});
    rows_.append(Row{});
    rows_.append(Row{});
    endResetModel();
}

void UsersTable::appendSpareRow()
{
    // Qt wants the row numbers as they will be after the insertion: with 4 rows, the new one is
    // announced as 4 to 4 before the list grows.
    beginInsertRows({}, userRowCount(), userRowCount());
    rows_.append(Row{});
    endInsertRows();
}

int UsersTable::deleteRow(int r)
{
    // An index outside the table deletes nothing and is clamped: with 5 rows, 7 gives 4 and -1
    // gives 0.
    if (!validRow(r))
        return std::max(0, std::min(r, userRowCount() - 1));
    if (userRowCount() <= 2) {
        Row& row = rows_[r];
        // The name is copied into the new Row before the assignment overwrites the old one. With
        // the stored and the new password both gone, hasPassword() turns false.
        row = Row{row.name, {}, {}, {}, {}};
        rowChanged(r);
        return r;
    }
    beginRemoveRows({}, r, r);
    rows_.removeAt(r);
    endRemoveRows();
    // The row below has moved up to r. After deleting the last of 5 rows (r = 4) there is none, so
    // row 3 becomes current.
    return std::min(r, userRowCount() - 1);
}

// Unlike deleteRow(), this still takes a row out of a table of two, and the single row left at the
// end loses its name as well.
int UsersTable::removeRow(int r)
{
    if (!validRow(r))
        return std::max(0, std::min(r, userRowCount() - 1));
    if (userRowCount() == 1) {
        // The table keeps one row to type into.
        rows_[r] = Row{};
        rowChanged(r);
        return r;
    }
    beginRemoveRows({}, r, r);
    rows_.removeAt(r);
    endRemoveRows();
    return std::min(r, userRowCount() - 1);
}

void UsersTable::insertEmptyRowAt(int r)
{
    // r equal to the row count is allowed and appends at the end.
    r = std::clamp(r, 0, userRowCount());
    beginInsertRows({}, r, r);
    rows_.insert(r, Row{});
    endInsertRows();
}

void UsersTable::setName(int r, const QString& name)
{
    if (!validRow(r))
        return;
    rows_[r].name = name.left(NameLength);
    rowChanged(r);
}

void UsersTable::setNewPassword(int r, const QString& password)
{
    if (!validRow(r))
        return;
    // Even an empty string sets the optional, and from then on hasPassword() no longer looks at
    // storedPWD.
    rows_[r].newPassword = password;
    rowChanged(r);
}

namespace {

// Blanks around a typed name are no part of it: "Edit..." opens the profile by the trimmed
// name, so a profile saved with them would never get its switch rows.
QString savedName(const QString& typed)
{
    return TrimSpaces(typed);
}

}

bool UsersTable::RequireAdminRow() const
{
    // Compares the name as it would be saved, so blanks around it do not matter, but upper and
    // lower case do.
    return std::any_of(rows_.cbegin(), rows_.cend(), [](const Row& row) { return savedName(row.name) == AdminName; });
}

std::optional<QString> UsersTable::duplicateName() const
{
    // Reports the first repeat met going down: names A, B, B, A give B. Rows without a name are
    // skipped, or two spare rows would count as duplicates.
    QSet<QString> seen;
    for (const Row& row : rows_) {
        const QString name = savedName(row.name);
        if (name.isEmpty())
            continue;
        if (seen.contains(name))
            return name;
        seen.insert(name);
    }
    return std::nullopt;
}

QList<UserEntry> UsersTable::entries() const
{
    QList<UserEntry> saved;
    for (const Row& row : rows_) {
        const QString name = savedName(row.name);
        if (!name.isEmpty())
            saved.append(UserEntry{name, row.storedPWD, row.newPassword, row.permissions, row.connectAdditionalBox});
    }
    return saved;
}

int UsersTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : userRowCount();
}

int UsersTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant UsersTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !validRow(index.row()) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const Row& row = rows_.at(index.row());
    switch (index.column()) {
    case NameColumn: return row.name;
    // The editor of a password starts empty: what is typed there is the new password.
    case PasswordColumn: return role == Qt::EditRole || !row.hasPassword() ? QString() : PasswordMask;
    case ConfigurationColumn: return EditText;
    case PermissionsColumn: return row.permissions;
    case AdditionalBoxColumn: return row.connectAdditionalBox;
    default: return {};
    }
}

bool UsersTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    switch (index.column()) {
    case NameColumn: setName(index.row(), value.toString()); return true;
    case PasswordColumn: setNewPassword(index.row(), value.toString()); return true;
    default: return false;
    }
}

QVariant UsersTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn: return QStringLiteral("Profile Name");
    case PasswordColumn: return QStringLiteral("Password");
    case ConfigurationColumn: return QStringLiteral("Configuration");
    // The two rights columns get an empty title instead of the section number the base class would
    // supply.
    default: return QString();
    }
}

Qt::ItemFlags UsersTable::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == NameColumn || index.column() == PasswordColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// The whole row is announced because one call can alter several columns, as when deleteRow()
// empties the password and the rights together.
void UsersTable::rowChanged(int r)
{
    emit dataChanged(index(r, 0), index(r, ColumnCount - 1));
}
