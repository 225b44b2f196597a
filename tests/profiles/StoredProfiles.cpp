/*
 * Creates a permission database file through PermissionDatabase, then lets tests write and read
 * its rows with plain SQL. exec() and select() each open a short-lived SQLite connection through
 * withConnection(), and the row helpers are built on these two. No connection stays open between
 * calls, so the code under test can use the same file in between. A failed open, statement or
 * creation ends the test program through qFatal.
 */
#include "StoredProfiles.h"

#include "users/PermissionDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest/QTest>

namespace {
// Runs `work` on a connection that lasts for this call. The counter exists once per type of
// `Work`, so the callers' names can coincide; that works because each connection is removed before
// the call returns, and it means calls must not be nested.
template <typename Work>
void withConnection(const QString& file, Work&& work)
{
    static int counter = 0;
    const QString name = QStringLiteral("stored-profiles-%1").arg(++counter);
    {
        // The inner block destroys the handle before removeDatabase(), since Qt wants no
        // QSqlDatabase object or query left on a connection that is being removed.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(file);
        if (!database.open())
            qFatal("cannot open %s: %s", qPrintable(file), qPrintable(database.lastError().text()));
        work(database);
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Turns an invalid QVariant into a null of string type, so that a left-out value is bound as NULL.
QVariant nullOr(const QVariant& value)
{
    return value.isValid() ? value : QVariant(QMetaType::fromType<QString>());
}
}

// file_ is built from dir_, so dir_ has to stay declared before it in the class.
StoredProfiles::StoredProfiles() : file_(dir_.filePath(QStringLiteral("staff.KVX224")))
{
    const DatabaseOutcome made = PermissionDatabase(file_).CreatePermissionDatabase();
    if (!made)
        qFatal("cannot create %s: %s", qPrintable(file_), qPrintable(made.error));
}

void StoredProfiles::exec(const QString& sql, const QVariantList& values) const
{
    withConnection(file_, [&](QSqlDatabase& database) {
        QSqlQuery query(database);
        query.prepare(sql);
        for (const QVariant& value : values)
            query.addBindValue(nullOr(value));
        if (!query.exec())
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    });
}

QList<QStringList> StoredProfiles::select(const QString& sql) const
{
    QList<QStringList> rows;
    withConnection(file_, [&](QSqlDatabase& database) {
        QSqlQuery query(database);
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        while (query.next()) {
            QStringList row;
            // NULL gets its own text, so a test can tell it from a stored empty string.
            for (int column = 0; column < query.record().count(); ++column)
                row.append(query.isNull(column) ? QStringLiteral("<null>") : query.value(column).toString());
            rows.append(row);
        }
    });
    return rows;
}

// The password is stored as an empty string, not NULL. Passing an invalid QVariant for either
// right stores NULL there.
void StoredProfiles::addUser(const QString& name, const QVariant& permissions, const QVariant& connect) const
{
    exec(QStringLiteral("INSERT INTO Users (Name, PWD, Permissions, ConnectAdditionalBox) VALUES (?, '', ?, ?)"),
         {name, permissions, connect});
}

// Fills all 14 columns by position: 3 keys plus 11 values. {"Second", "NO"} sets label and active
// and leaves the other nine NULL; values past the eleventh are dropped.
void StoredProfiles::addSwitchRow(const QString& profile, const QString& box, const QString& slot,
                                  const QVariantList& values) const
{
    QVariantList all{profile, box, slot};
    for (int k = 0; k < 11; ++k)
        all.append(k < values.size() ? values.at(k) : QVariant());
    exec(QStringLiteral("INSERT INTO SpecificUserPermission VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), all);
}

QList<QStringList> StoredProfiles::switchRows(const QString& profile) const
{
    // The numbers are stored as text, so the casts put slot 10 after slot 9 rather than after slot
    // 1. ProfileName comes last so that takeLast() can test it and strip it in one step.
    QList<QStringList> rows = select(
        QStringLiteral("SELECT BoxNo, SwitchNumber, SwitchLabel, SwitchActive, InitialState, Port1Label, Port2Label, "
                       "Port3Label, Port4Label, Port5Label, Port6Label, Port7Label, Port8Label, ProfileName "
                       "FROM SpecificUserPermission ORDER BY CAST(BoxNo AS INTEGER), CAST(SwitchNumber AS INTEGER)"));
    QList<QStringList> own;
    for (QStringList& row : rows)
        if (row.takeLast() == profile)
            own.append(row);
    return own;
}
