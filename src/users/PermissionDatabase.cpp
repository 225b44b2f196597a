/*
 * Reads, checks, creates and rewrites the SQLite permission file with its tables Users and
 * SpecificUserPermission. Every operation maps the path through fileOnDisk and opens a connection
 * of its own, so nothing stays open between calls. Reads and saves go through OpenPermissionFile,
 * which refuses Access files and wrong tables before any statement runs; the two checks make the
 * same tests in checkFile. Saves replace whole sets of rows inside one transaction, and a new
 * database is built under a temporary name. Results come back as a DatabaseOutcome, or as 1 or 0
 * from the checks.
 */
#include "users/PermissionDatabase.h"

#include "base/GroupSharing.h"
#include "users/AccessFileProbe.h"
#include "users/DatabaseConnection.h"
#include "users/PasswordHash.h"
#include "users/PermissionSchema.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>
#include <utility>

namespace {

// The exact spellings written to the Permissions and ConnectAdditionalBox columns. No also stands
// in for an entry that SaveUsersTable finds empty.
const QString No = QStringLiteral("NO");
const QString Yes = QStringLiteral("Yes");

DatabaseOutcome failed(const QString& error, bool busy = false)
{
    return {false, error, busy};
}

DatabaseOutcome failed(const QSqlQuery& query)
{
    // Reads the query's last error, so it must be called before the query runs anything else.
    return failed(engineText(query), failedBusy(query));
}

DatabaseOutcome succeeded()
{
    return {true, {}};
}

// A text to store: never a null string, which the driver would store as a missing value.
QVariant storedText(const QString& text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QVariant storedText(const StoredText& text)
{
    // An absent value is bound as a typed null and stored as NULL, while "" stays "". With
    // readText this lets a NULL survive being read and saved again.
    return text ? storedText(*text) : QVariant(QMetaType::fromType<QString>());
}

StoredText readText(const QSqlQuery& query, int column)
{
    if (query.isNull(column))
        return std::nullopt;
    // The opposite of storedText: only NULL becomes nullopt, and an empty text comes back as a
    // non-null "".
    const QString text = query.value(column).toString();
    return text.isNull() ? QStringLiteral("") : text;
}

QString readName(const QSqlQuery& query, int column)
{
    // For columns where NULL and "" need not be told apart; a NULL comes back as a null string,
    // which storedText would write as "".
    return readText(query, column).value_or(QString());
}

// The Users row the query stands on: Name, PWD, Permissions and, when selected, ConnectAdditionalBox.
UserRow userRowAt(const QSqlQuery& query, bool withConnectColumn)
{
    // Columns are taken by position, so the SELECT must list them in this order. The flag must be
    // the one that chose the SELECT: without the fourth column, index 3 does not exist and
    // ConnectAdditionalBox keeps its initial value.
    UserRow row;
    row.Name = readName(query, 0);
    row.PWD = readText(query, 1);
    row.Permissions = readText(query, 2);
    if (withConnectColumn)
        row.ConnectAdditionalBox = readText(query, 3);
    return row;
}

// What is stored in PWD for one entry: typed and legacy plain passwords become hashes.
QString passwordToStore(const UserEntry& entry)
{
    // A typed password takes precedence over the stored one, and a typed "" removes the password.
    QString password = entry.NewPassword ? *entry.NewPassword : entry.StoredPWD;
    if (password.isEmpty())
        return QStringLiteral("");
    // Only a stored value may pass as a hash. A typed text that happens to look like one is still
    // hashed, because it is what the user will type at the log-in.
    if (!entry.NewPassword && PasswordHash::isHash(password))
        return password;
    // A null result means that hashing failed. The empty password above is returned as a non-null
    // "", so SaveUsersTable can test isNull() for the failure alone.
    return PasswordHash::hash(password);
}

// What keeps an opened file of the right engine from being a permission file; "" when nothing does.
QString shapeProblem(const QString& file, const PermissionSchema::Shape& shape)
{
    // The tables are tested before the columns, as column names mean nothing without the table
    // Users. An empty file opens as a valid SQLite database without tables, hence its own message.
    if (!shape.hasBothTables)
        return QFileInfo(file).size() == 0
            ? QStringLiteral("%1 is not a permission file: it is empty.").arg(file)
            : QStringLiteral("%1 is not a permission file: it lacks the table Users or SpecificUserPermission.")
                  .arg(file);
    if (!PermissionSchema::usersColumnsUsable(shape.usersColumns))
        return QStringLiteral("%1 is not a permission file: its table Users does not begin with the columns "
                              "Name, PWD and Permissions.")
            .arg(file);
    return {};
}

// Every file the program writes holds password hashes: it keeps the mode of a new one.
// A file of another account cannot be changed, and is written as its owner left it.
void keepWrittenFileToGroup(const QString& file)
{
    // The result is dropped on purpose: a mode that cannot be changed does not stop the save.
    GroupSharing::keepToOwnerAndGroup(file);
}

// An open permission file whose tables are in place, ready for an operation.
class OpenPermissionFile {
public:
    // Each step needs the one before it: the signature is tested before the engine sees the file,
    // and the tables are inspected only on an open connection. The first failure stops the
    // sequence and leaves its text in error_.
    OpenPermissionFile(const QString& file, int busyTimeoutMs) : file_(file)
    {
        if (AccessFileProbe::isAccessDatabase(file)) {
            error_ = AccessFileProbe::refusal(file);
            return;
        }
        connection_.emplace(file, DatabaseConnection::Mode::ExistingFile, busyTimeoutMs);
        if (!connection_->isOpen()) {
            error_ = connection_->error();
            return;
        }
        shape_ = PermissionSchema::inspect(*connection_);
        busy_ = shape_.busy;
        error_ = shape_.error.isEmpty() ? shapeProblem(file, shape_) : shape_.error;
    }

    // An empty error_ is the sole mark of success, so every failing step must leave a text.
    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    DatabaseOutcome failure() const { return failed(error_, busy_); }
    // Call only after ok(): for a refused Access file connection_ is still empty.
    DatabaseConnection& connection() { return *connection_; }
    const PermissionSchema::Shape& shape() const { return shape_; }

    // Runs `work` between BEGIN IMMEDIATE and COMMIT: the write lock is taken (or waited
    // for) at once, so no reader can be caught half-way by a busy upgrade. Any failure
    // rolls everything back, and the old rows stay whole.
    template <typename Work>
    DatabaseOutcome inTransaction(Work&& work)
    {
        // Before the first write: the engine gives its journal the file's mode.
        keepWrittenFileToGroup(file_);
        // If this fails no transaction has begun, so the method returns without a ROLLBACK.
        QString error = connection_->exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!error.isEmpty())
            return failed(error);
        // The work returns "" to ask for the COMMIT and an error text to ask for the ROLLBACK. A
        // COMMIT that fails takes the ROLLBACK path too.
        error = std::forward<Work>(work)();
        if (error.isEmpty())
            error = connection_->exec(QStringLiteral("COMMIT"));
        if (!error.isEmpty()) {
            // The result is ignored so that the caller gets the first error, the one that caused
            // the rollback.
            connection_->exec(QStringLiteral("ROLLBACK"));
            return failed(error);
        }
        return succeeded();
    }

private:
    QString file_;
    // Optional because the connection is made only after the signature test has passed.
    std::optional<DatabaseConnection> connection_;
    PermissionSchema::Shape shape_;
    QString error_;
    bool busy_ = false;
};

QString switchColumns()
{
    // One list for both reading and writing: readSwitchRows takes columns 0 to 13 by position and
    // SaveUserProfile binds 14 values in this order. A column added or moved here must be changed
    // in both.
    return QStringLiteral("ProfileName, BoxNo, SwitchNumber, SwitchLabel, SwitchActive, InitialState, "
                          "Port1Label, Port2Label, Port3Label, Port4Label, Port5Label, Port6Label, Port7Label, "
                          "Port8Label");
}

}

PermissionDatabase::PermissionDatabase(QString path, int busyTimeoutMs)
    : path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs)
{
}

QString PermissionDatabase::fileOnDisk(const QString& path)
{
    // One trailing "." is dropped: "users." means the file "users", while "users.." is left as it
    // is. The result never ends in a single ".", so applying the function twice does no harm.
    if (path.endsWith(QLatin1Char('.')) && !path.endsWith(QLatin1String("..")))
        return path.chopped(1);
    return path;
}

namespace {

// Returns 1 for a usable permission file and 0 otherwise. With 0, a text in engineError means that
// the file was refused or the engine failed; an empty one means that it opened but has the wrong
// tables or columns.
int checkFile(const QString& file, bool upgrade, QString* engineError)
{
    if (engineError)
        engineError->clear();
    const auto engineFailed = [engineError](const QString& error) {
        if (engineError)
            *engineError = error;
        return 0;
    };
    if (AccessFileProbe::isAccessDatabase(file))
        return engineFailed(AccessFileProbe::refusal(file));
    // Waits for a lock with the connection's default of 5000 ms, as this function is not given the
    // object's own timeout.
    DatabaseConnection connection(file);
    if (!connection.isOpen())
        return engineFailed(connection.error());
    const PermissionSchema::Shape shape = PermissionSchema::inspect(connection);
    if (!shape.error.isEmpty())
        return engineFailed(shape.error);
    if (!shape.hasBothTables || !PermissionSchema::usersColumnsUsable(shape.usersColumns))
        return 0;
    // Reached only when the tables and the first columns are right, so a foreign database is never
    // altered. The mode is set before the write, as in inTransaction.
    if (upgrade && !PermissionSchema::hasConnectColumn(shape.usersColumns)) {
        keepWrittenFileToGroup(file);
        const QString error = PermissionSchema::appendConnectColumn(connection);
        if (!error.isEmpty())
            return engineFailed(error);
    }
    return 1;
}

}

int PermissionDatabase::CheckPermissionFile(QString* engineError)
{
    // May change the file: one of the older layout gains its ConnectAdditionalBox column here.
    return checkFile(fileOnDisk(path_), true, engineError);
}

int PermissionDatabase::CheckProfileFile(QString* engineError)
{
    // The same test without the upgrade; an older layout still counts as usable and is left as it
    // is.
    return checkFile(fileOnDisk(path_), false, engineError);
}

DatabaseOutcome PermissionDatabase::CreatePermissionDatabase()
{
    const QString file = fileOnDisk(path_);
    if (QFileInfo::exists(file))
        return failed(QStringLiteral("The file %1 exists already.").arg(file));
    // The tables are made under a temporary name and the finished file renamed into place,
    // so no half-made database is ever found under the chosen name.
    const QString building = file + QStringLiteral(".building-%1").arg(QCoreApplication::applicationPid());
    // Clears a leftover of an earlier run that had the same process number; its tables would stand
    // in the way of the new ones.
    QFile::remove(building);
    QString error;
    {
        // The block ends the connection before the mode is set and the file renamed, so the engine
        // has let go of it by then.
        DatabaseConnection connection(building, DatabaseConnection::Mode::CreateFile);
        error = connection.isOpen() ? PermissionSchema::create(connection) : connection.error();
    }
    // The mode is set before the rename, so the file never stands under its final name with wider
    // rights. Unlike in the saves, a failure here stops the creation.
    if (error.isEmpty() && !GroupSharing::keepToOwnerAndGroup(building))
        error = QStringLiteral("The permissions of %1 cannot be set.").arg(file);
    if (error.isEmpty()) {
        QFile finished(building);
        // rename() refuses to replace a file that appeared meanwhile.
        if (!finished.rename(file))
            error = finished.errorString();
    }
    if (!error.isEmpty()) {
        // Removes only the temporary file; whatever stands under the chosen name is not touched.
        QFile::remove(building);
        return failed(error);
    }
    return succeeded();
}

QString PermissionDatabase::ReadUserNames()
{
    QList<UserRow> rows;
    // A failed read and a table without names both give an empty result; readAllUsers tells them
    // apart. Otherwise each name follows a line feed, as in "\nA\nB".
    if (!readAllUsers(rows))
        return {};
    QString names;
    for (const UserRow& row : rows)
        names += QLatin1Char('\n') + row.Name;
    return names;
}

DatabaseOutcome PermissionDatabase::readAllUsers(QList<UserRow>& rows)
{
    // Cleared first, so a caller that ignores a failure to open does not go on with rows of an
    // earlier read.
    rows.clear();
    OpenPermissionFile opened(fileOnDisk(path_), busyTimeoutMs_);
    if (!opened.ok())
        return opened.failure();
    const bool connect = PermissionSchema::holdsConnectColumn(opened.shape().usersColumns);
    QSqlQuery query(opened.connection().database());
    // The rows are walked once from first to last, so the driver need not cache them.
    query.setForwardOnly(true);
    // In stored order: without ORDER BY the engine may walk the name index instead.
    const QString sql = connect ? QStringLiteral("SELECT Name, PWD, Permissions, ConnectAdditionalBox FROM Users "
                                                 "WHERE Name IS NOT NULL ORDER BY rowid")
                                : QStringLiteral("SELECT Name, PWD, Permissions FROM Users "
                                                 "WHERE Name IS NOT NULL ORDER BY rowid");
    if (!query.exec(sql))
        return failed(query);
    while (query.next())
        rows.append(userRowAt(query, connect));
    return succeeded();
}

DatabaseOutcome PermissionDatabase::readProfile(const QString& name, std::optional<UserRow>& row,
                                                bool* hasConnectColumn)
{
    // Success with an empty row means that there is no such profile; a failed outcome means that
    // it could not be looked up. Of several rows with the name, the first stored one is returned.
    row.reset();
    if (hasConnectColumn)
        *hasConnectColumn = false;
    OpenPermissionFile opened(fileOnDisk(path_), busyTimeoutMs_);
    if (!opened.ok())
        return opened.failure();
    const QStringList& columns = opened.shape().usersColumns;
    const bool connect = PermissionSchema::holdsConnectColumn(columns);
    // Filled in before the lookup, so the caller learns the layout even when the profile is not
    // found.
    if (hasConnectColumn)
        *hasConnectColumn = PermissionSchema::hasConnectColumn(columns);
    QSqlQuery query(opened.connection().database());
    query.setForwardOnly(true);
    query.prepare(connect ? QStringLiteral("SELECT Name, PWD, Permissions, ConnectAdditionalBox FROM Users "
                                           "WHERE Name = ? ORDER BY rowid LIMIT 1")
                          : QStringLiteral("SELECT Name, PWD, Permissions FROM Users WHERE Name = ? "
                                           "ORDER BY rowid LIMIT 1"));
    query.addBindValue(storedText(name));
    if (!query.exec())
        return failed(query);
    if (query.next())
        row = userRowAt(query, connect);
    return succeeded();
}

DatabaseOutcome PermissionDatabase::readSwitchRows(const QString& profile, const QString& box, QList<SwitchRow>& rows)
{
    rows.clear();
    OpenPermissionFile opened(fileOnDisk(path_), busyTimeoutMs_);
    if (!opened.ok())
        return opened.failure();
    QSqlQuery query(opened.connection().database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1 FROM SpecificUserPermission WHERE ProfileName = ? AND BoxNo = ? "
                                 "ORDER BY rowid")
                      .arg(switchColumns()));
    // The values are bound in the order of the question marks, profile before box.
    query.addBindValue(storedText(profile));
    query.addBindValue(storedText(box));
    if (!query.exec())
        return failed(query);
    while (query.next()) {
        SwitchRow row;
        row.ProfileName = readName(query, 0);
        row.BoxNo = readName(query, 1);
        row.SwitchNumber = readName(query, 2);
        row.SwitchLabel = readText(query, 3);
        row.SwitchActive = readText(query, 4);
        row.InitialState = readText(query, 5);
        // The port labels follow the six leading columns: port 0 reads column 6 (Port1Label) and
        // port 7 reads column 13 (Port8Label).
        for (int port = 0; port < 8; ++port)
            row.PortLabel[port] = readText(query, 6 + port);
        rows.append(row);
    }
    return succeeded();
}

DatabaseOutcome PermissionDatabase::SaveUsersTable(const QList<UserEntry>& entries,
                                                   const std::function<void(int)>& afterRow)
{
    const QString file = fileOnDisk(path_);
    // Hashing takes a while per password: done before the write lock is taken.
    QStringList passwords;
    // Runs parallel to entries: the password at index i belongs to entry i, so no entry may be
    // skipped in this loop.
    passwords.reserve(entries.size());
    for (const UserEntry& entry : entries) {
        passwords.append(passwordToStore(entry));
        // Returns before the file is opened, so one password that cannot be hashed leaves the
        // whole table as it was.
        if (passwords.last().isNull())
            return failed(QStringLiteral("The password of %1 cannot be stored: there is not enough memory to hash it.")
                              .arg(entry.Name));
    }

    OpenPermissionFile opened(file, busyTimeoutMs_);
    if (!opened.ok())
        return opened.failure();
    const bool connect = PermissionSchema::holdsConnectColumn(opened.shape().usersColumns);
    return opened.inTransaction([&]() -> QString {
        QSqlQuery query(opened.connection().database());
        // The table is written anew: a user missing from entries is gone after the COMMIT, and an
        // empty list leaves an empty table. Inserting in list order gives rising rowids, which is
        // the order readAllUsers returns.
        if (!query.exec(QStringLiteral("DELETE FROM Users")))
            return engineText(query);
        query.prepare(connect ? QStringLiteral("INSERT INTO Users (Name, PWD, Permissions, ConnectAdditionalBox) "
                                               "VALUES (?, ?, ?, ?)")
                              : QStringLiteral("INSERT INTO Users (Name, PWD, Permissions) VALUES (?, ?, ?)"));
        for (int i = 0; i < entries.size(); ++i) {
            const UserEntry& entry = entries.at(i);
            // After each exec() the positional binding starts again at the first question mark, so
            // one prepared statement serves all rows. Every pass must bind as many values as the
            // statement has: four with the connect column, three without.
            query.addBindValue(storedText(entry.Name));
            query.addBindValue(storedText(passwords.at(i)));
            query.addBindValue(storedText(entry.Permissions.isEmpty() ? No : entry.Permissions));
            if (connect)
                query.addBindValue(storedText(entry.ConnectAdditionalBox.isEmpty() ? No : entry.ConnectAdditionalBox));
            if (!query.exec())
                return engineText(query);
            // Called inside the open transaction: a row reported here can still be rolled back if
            // a later row or the COMMIT fails.
            if (afterRow)
                afterRow(i);
        }
        return {};
    });
}

DatabaseOutcome PermissionDatabase::SaveUserProfile(const QString& profile, bool permissions, bool connectAdditionalBox,
                                                    const QList<SwitchRow>& rows)
{
    OpenPermissionFile opened(fileOnDisk(path_), busyTimeoutMs_);
    if (!opened.ok())
        return opened.failure();
    // A file of the older layout has no ConnectAdditionalBox; the editor does not upgrade it.
    const bool connect = PermissionSchema::holdsConnectColumn(opened.shape().usersColumns);
    // The flags and the switch rows change together or not at all. PWD is not in the UPDATE, so
    // the password stays as stored.
    return opened.inTransaction([&]() -> QString {
        QSqlQuery query(opened.connection().database());
        query.prepare(connect ? QStringLiteral("UPDATE Users SET Permissions = ?, ConnectAdditionalBox = ? "
                                               "WHERE Name = ?")
                              : QStringLiteral("UPDATE Users SET Permissions = ? WHERE Name = ?"));
        query.addBindValue(storedText(permissions ? Yes : No));
        if (connect)
            query.addBindValue(storedText(connectAdditionalBox ? Yes : No));
        query.addBindValue(storedText(profile));
        if (!query.exec())
            return engineText(query);

        // Removes the profile's rows for all boxes, so the caller must pass the full set and not
        // just the box that was edited.
        query.prepare(QStringLiteral("DELETE FROM SpecificUserPermission WHERE ProfileName = ?"));
        query.addBindValue(storedText(profile));
        if (!query.exec())
            return engineText(query);

        query.prepare(QStringLiteral("INSERT INTO SpecificUserPermission (%1) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                          .arg(switchColumns()));
        for (const SwitchRow& row : rows) {
            // The profile argument is stored rather than row.ProfileName, so rows copied from
            // another profile are saved under this one.
            query.addBindValue(storedText(profile));
            query.addBindValue(storedText(row.BoxNo));
            query.addBindValue(storedText(row.SwitchNumber));
            query.addBindValue(storedText(row.SwitchLabel));
            query.addBindValue(storedText(row.SwitchActive));
            query.addBindValue(storedText(row.InitialState));
            // Six values are bound above, and the eight labels fill the remaining question marks:
            // 6 + 8 = 14.
            for (const StoredText& label : row.PortLabel)
                query.addBindValue(storedText(label));
            if (!query.exec())
                return engineText(query);
        }
        return {};
    });
}
