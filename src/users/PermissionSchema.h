#pragma once

#include <QString>
#include <QStringList>

class DatabaseConnection;

// The tables of a permission file: how a new file is laid out and how an existing
// one is judged. Columns are judged by position, as older files are laid out.
namespace PermissionSchema {

// What an open database holds, as far as the permission tables go.
struct Shape {
    QString error;               // the engine's text when the file could not be read at all
    bool busy = false;           // it could not, because another connection holds the file locked
    bool hasBothTables = false;  // Users and SpecificUserPermission
    QStringList usersColumns;    // the Users columns in position order
};

// Both tables with their indexes, on an empty database. "" or the engine's text.
QString create(DatabaseConnection& connection);

Shape inspect(DatabaseConnection& connection);

// Column 0 Name, 1 PWD, 2 Permissions.
bool usersColumnsUsable(const QStringList& usersColumns);
// Column 3 is ConnectAdditionalBox.
bool hasConnectColumn(const QStringList& usersColumns);
// Some column (at any position) is ConnectAdditionalBox: what can be read and written by name.
bool holdsConnectColumn(const QStringList& usersColumns);
// Appends ConnectAdditionalBox to Users; existing rows hold no value in it. "" or the engine's text.
QString appendConnectColumn(DatabaseConnection& connection);

}
