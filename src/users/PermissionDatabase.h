#pragma once

#include "users/PermissionRows.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// What an operation on the database came to: on failure, the engine's own error text.
struct DatabaseOutcome {
    bool ok = false;
    QString error;
    bool busy = false;  // the failure: another connection holds the file locked, and may let go
    explicit operator bool() const { return ok; }
};

// The permission database at one path (SQLite). Every operation opens the file,
// does its work and closes it again under a connection name of its own; no
// connection stays open between operations. Names are always passed to the
// engine as bound values. A path that ends with one "." names the file
// without that dot. A file is never created by opening it: only
// CreatePermissionDatabase makes one.
class PermissionDatabase {
public:
    // `busyTimeoutMs`: how long each operation waits for another process to let go of the
    // file before it fails busy (DatabaseConnection's default when negative).
    explicit PermissionDatabase(QString path, int busyTimeoutMs = -1);

    const QString& path() const { return path_; }
    // The file the path names: the path without one trailing ".".
    static QString fileOnDisk(const QString& path);

    // 1 when the file is a usable permission database, 0 otherwise. A Users table
    // without ConnectAdditionalBox as its column 3 gains that column. `engineError`
    // receives the engine's error text when the engine failed (a file that is no
    // database, an Access file, a locked file); it stays empty when the file is
    // simply of the wrong shape.
    int CheckPermissionFile(QString* engineError = nullptr);
    // The same test without the upgrade.
    int CheckProfileFile(QString* engineError = nullptr);

    // A new, empty database (both tables and indexes) at exactly fileOnDisk();
    // the file is made readable and writable by its owner and group only.
    DatabaseOutcome CreatePermissionDatabase();

    // Every Users.Name in stored order, each preceded by a line feed; "" on any error or an empty table.
    QString ReadUserNames();
    DatabaseOutcome readAllUsers(QList<UserRow>& rows);
    // The Users row named exactly `name` (nullopt when there is none); `hasConnectColumn`
    // tells whether Users has ConnectAdditionalBox as its column 3.
    DatabaseOutcome readProfile(const QString& name, std::optional<UserRow>& row, bool* hasConnectColumn = nullptr);
    // Every switch row of `profile` for `box`, in stored order (one read for a whole profile).
    DatabaseOutcome readSwitchRows(const QString& profile, const QString& box, QList<SwitchRow>& rows);

    // Replaces every Users row with `entries` in one transaction: on any failure
    // (or a killed process) the old rows stay whole. Typed passwords and stored
    // passwords that are not hashes yet are stored as hashes; an empty password stays "".
    // SpecificUserPermission is not touched. `afterRow` (tests) runs after each written row.
    DatabaseOutcome SaveUsersTable(const QList<UserEntry>& entries, const std::function<void(int)>& afterRow = {});
    // In one transaction: sets the rights of `profile` when its Users row exists
    // ("Yes"/"NO") and replaces all of its switch rows with `rows`.
    DatabaseOutcome SaveUserProfile(const QString& profile, bool permissions, bool connectAdditionalBox,
                                    const QList<SwitchRow>& rows);

private:
    QString path_;
    int busyTimeoutMs_ = -1;
};
