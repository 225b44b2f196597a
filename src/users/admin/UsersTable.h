#pragma once

#include "users/PermissionRows.h"

#include <QAbstractTableModel>
#include <QList>
#include <optional>

// The users table of the users administration window: one row per profile,
// five columns (name, password, "Edit...", and the two rights, which the window
// keeps hidden and carries through load and save unchanged). Rows are model
// rows 0.. (the grid's header row is the view's header). A stored password is
// never handed out: the password column shows a fixed row of "*" while the
// row has one, and its editor starts empty.
class UsersTable : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        NameColumn = 0,
        PasswordColumn = 1,
        ConfigurationColumn = 2,
        PermissionsColumn = 3,
        AdditionalBoxColumn = 4
    };
    static constexpr int ColumnCount = 5;
    static constexpr int NameLength = 30;  // Users.Name holds at most 30 characters
    static const QString EditText;         // "Edit..."
    static const QString PasswordMask;     // shown for a set password, whatever its length

    struct Row {
        QString name;
        QString storedPWD;                   // as read from the file; never shown
        std::optional<QString> newPassword;  // what the operator typed ("" clears the password)
        QString permissions;
        QString connectAdditionalBox;
        bool hasPassword() const { return newPassword ? !newPassword->isEmpty() : !storedPWD.isEmpty(); }
    };

    explicit UsersTable(QObject* parent = nullptr);

    int userRowCount() const { return static_cast<int>(rows_.size()); }
    const Row& row(int r) const { return rows_.at(r); }

    // The empty layout: two rows, the first named "Admin" when `adminFirst`.
    void reset(bool adminFirst);
    // The reset layout, then one row per stored user and two spare rows after them.
    void fill(const QList<UserRow>& users);
    void appendSpareRow();
    // Delete on the table: with two rows (or one) the row's password and rights
    // are emptied and its name stays; otherwise the row goes. Returns the row
    // that is current afterwards.
    int deleteRow(int r);
    // Shift+Delete in the cell editor: the row goes, except the table's last row,
    // which is emptied instead. Returns the row that is current afterwards.
    int removeRow(int r);
    // Insert: rows from `r` move one down and `r` becomes an empty row.
    void insertEmptyRowAt(int r);

    void setName(int r, const QString& name);
    void setNewPassword(int r, const QString& password);

    // Whether some row's name is exactly "Admin".
    bool RequireAdminRow() const;
    // The first name that two rows carry, if any.
    std::optional<QString> duplicateName() const;
    // The rows that are saved (those with a name), in table order.
    QList<UserEntry> entries() const;

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool validRow(int r) const { return r >= 0 && r < userRowCount(); }
    void rowChanged(int r);
    QList<Row> rows_;
};
