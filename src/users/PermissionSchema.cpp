/*
 * Lays out the two permission tables in an empty database and reports what an existing one holds.
 * The inspection gathers table and column names into a Shape; the column checks then work on that
 * list alone, without going back to the database. Engine failures come back as text, and an empty
 * text means success.
 */
#include "users/PermissionSchema.h"

#include "users/DatabaseConnection.h"

#include <QSqlQuery>

namespace {

const QString ConnectColumn = QStringLiteral("ConnectAdditionalBox");

// The engine treats table and column names without regard to case, and so does the check.
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The size test runs first, so a short table gives false instead of an out-of-range access: with
// three columns, position 3 fails on 3 > 3.
bool columnAt(const QStringList& columns, int position, const QString& name)
{
    return columns.size() > position && sameName(columns.at(position), name);
}

}

namespace PermissionSchema {

QString create(DatabaseConnection& connection)
{
    const QStringList statements = {
        QStringLiteral("CREATE TABLE Users (Name TEXT NOT NULL, PWD TEXT, Permissions TEXT, "
                       "ConnectAdditionalBox TEXT)"),
        QStringLiteral("CREATE UNIQUE INDEX NameIndex ON Users (Name)"),
        QStringLiteral("CREATE TABLE SpecificUserPermission (ProfileName TEXT NOT NULL, BoxNo TEXT NOT NULL, "
                       "SwitchNumber TEXT NOT NULL, SwitchLabel TEXT, SwitchActive TEXT, InitialState TEXT, "
                       "Port1Label TEXT, Port2Label TEXT, Port3Label TEXT, Port4Label TEXT, Port5Label TEXT, "
                       "Port6Label TEXT, Port7Label TEXT, Port8Label TEXT)"),
        QStringLiteral("CREATE INDEX ProfileNameIndex ON SpecificUserPermission (ProfileName)"),
    };
    // Each table comes before its index, which cannot be made without it. The first failure ends
    // the run, and tables already made are not undone here.
    for (const QString& statement : statements) {
        QString error = connection.exec(statement);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

Shape inspect(DatabaseConnection& connection)
{
    Shape shape;
    QSqlQuery tables(connection.database());
    if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        shape.error = engineText(tables);
        shape.busy = failedBusy(tables);
        return shape;
    }
    bool users = false;
    bool switches = false;
    while (tables.next()) {
        const QString name = tables.value(0).toString();
        users = users || sameName(name, QStringLiteral("Users"));
        switches = switches || sameName(name, QStringLiteral("SpecificUserPermission"));
    }
    shape.hasBothTables = users && switches;
    // The error stays empty here, which lets a caller tell a file of the wrong shape from one the
    // engine could not read.
    if (!users)
        return shape;

    QSqlQuery columns(connection.database());
    if (!columns.exec(QStringLiteral("PRAGMA table_info(Users)"))) {
        // hasBothTables may already be true at this point, so a caller has to look at the error
        // before trusting the rest of the Shape.
        shape.error = engineText(columns);
        shape.busy = failedBusy(columns);
        return shape;
    }
    // table_info lists the columns in position order; column 1 of its rows is the name.
    while (columns.next())
        shape.usersColumns.append(columns.value(1).toString());
    return shape;
}

bool usersColumnsUsable(const QStringList& usersColumns)
{
    return columnAt(usersColumns, 0, QStringLiteral("Name")) && columnAt(usersColumns, 1, QStringLiteral("PWD"))
        && columnAt(usersColumns, 2, QStringLiteral("Permissions"));
}

bool hasConnectColumn(const QStringList& usersColumns)
{
    // Stricter than holdsConnectColumn: if another column sits at position 3 and
    // ConnectAdditionalBox at 4, this is false and that one true.
    return columnAt(usersColumns, 3, ConnectColumn);
}

bool holdsConnectColumn(const QStringList& usersColumns)
{
    for (const QString& column : usersColumns)
        if (sameName(column, ConnectColumn))
            return true;
    return false;
}

QString appendConnectColumn(DatabaseConnection& connection)
{
    // SQLite adds a new column last, so it lands at position 3 only when Users has exactly three
    // columns; a column of that name already present makes the statement fail.
    return connection.exec(QStringLiteral("ALTER TABLE Users ADD COLUMN ConnectAdditionalBox TEXT"));
}

}
