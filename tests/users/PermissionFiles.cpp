/*
 * Builds the files the tests work on and reads them back by plain SQL or raw bytes; created()
 * alone goes through PermissionDatabase. The SQL helpers hand a lambda to withConnection, which
 * opens a fresh SQLite connection, runs the lambda and drops the connection again, so calls share
 * nothing but the file. Paths lie in dir_, whose folder is removed with the object, so a
 * PermissionFiles must outlive the use of its paths.
 */
#include "PermissionFiles.h"

#include "users/PermissionDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Keeps "missing" and "empty" apart when binding. Qt's SQL drivers store a null QString as NULL,
// so a text that is present but null becomes "" first; only nullopt turns into a null QVariant and
// so into NULL.
QVariant value(const StoredText& text)
{
    return text ? QVariant(text->isNull() ? QStringLiteral("") : *text) : QVariant(QMetaType::fromType<QString>());
}

// Runs `work` on a connection of its own to `file`, removed again afterwards.
template <typename Work>
void withConnection(const QString& file, Work&& work)
{
    static int counter = 0;
    // The number keeps names unique: addDatabase with a name already in use would replace that
    // connection.
    const QString name = QStringLiteral("test-files-%1").arg(++counter);
    {
        // The handle lives in this inner block because removeDatabase warns about a connection
        // still in use while a QSqlDatabase for it exists, and the tests that fail on warnings
        // would then fail.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(file);
        QVERIFY2(database.open(), qPrintable(database.lastError().text()));
        work(database);
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}

PermissionFiles::PermissionFiles()
{
    QVERIFY(dir_.isValid());
}

QString PermissionFiles::path(const QString& name) const
{
    return dir_.filePath(name);
}

QString PermissionFiles::created(const QString& name)
{
    const QString file = path(name);
    // The helpers that return a path stop the program with qFatal, since the bare return inside
    // QVERIFY does not compile in a function with a result.
    const DatabaseOutcome made = PermissionDatabase(file).CreatePermissionDatabase();
    if (!made)
        qFatal("cannot create %s: %s", qPrintable(file), qPrintable(made.error));
    return file;
}

QString PermissionFiles::withStatements(const QString& name, const QStringList& statements)
{
    const QString file = path(name);
    exec(file, statements);
    return file;
}

QString PermissionFiles::withBytes(const QString& name, const QByteArray& bytes)
{
    const QString file = path(name);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file));
    return file;
}

void PermissionFiles::exec(const QString& file, const QStringList& statements)
{
    withConnection(file, [&](QSqlDatabase& database) {
        for (const QString& statement : statements) {
            QSqlQuery query(database);
            // A failed check returns from the lambda only: the later statements are skipped, but
            // withConnection still closes and removes the connection.
            QVERIFY2(query.exec(statement), qPrintable(statement + QStringLiteral(": ") + query.lastError().text()));
        }
    });
}

QList<QStringList> PermissionFiles::select(const QString& file, const QString& sql)
{
    QList<QStringList> rows;
    withConnection(file, [&](QSqlDatabase& database) {
        QSqlQuery query(database);
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
        while (query.next()) {
            QStringList row;
            for (int column = 0; column < query.record().count(); ++column)
                row.append(query.isNull(column) ? QStringLiteral("<null>") : query.value(column).toString());
            rows.append(row);
        }
    });
    return rows;
}

QStringList PermissionFiles::usersColumns(const QString& file)
{
    QStringList columns;
    // table_info gives one row per column, with the position in field 0 and the name in field 1. A
    // file without a Users table gives an empty list.
    for (const QStringList& row : select(file, QStringLiteral("PRAGMA table_info(Users)")))
        columns.append(row.at(1));
    return columns;
}

void PermissionFiles::addUser(const QString& file, const QString& name, const StoredText& pwd,
                              const StoredText& permissions, const StoredText& connect)
{
    // The three-column layout has no place for `connect`, so the value is dropped there and the
    // statement has one placeholder less; the bound values must match the placeholders in number
    // and order.
    const bool withConnect = usersColumns(file).contains(QStringLiteral("ConnectAdditionalBox"));
    withConnection(file, [&](QSqlDatabase& database) {
        QSqlQuery query(database);
        query.prepare(withConnect ? QStringLiteral("INSERT INTO Users (Name, PWD, Permissions, ConnectAdditionalBox) "
                                                   "VALUES (?, ?, ?, ?)")
                                  : QStringLiteral("INSERT INTO Users (Name, PWD, Permissions) VALUES (?, ?, ?)"));
        query.addBindValue(name);
        query.addBindValue(value(pwd));
        query.addBindValue(value(permissions));
        if (withConnect)
            query.addBindValue(value(connect));
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    });
}

void PermissionFiles::addSwitchRow(const QString& file, const SwitchRow& row)
{
    withConnection(file, [&](QSqlDatabase& database) {
        QSqlQuery query(database);
        // Without a column list the values go by table position: 3 bound directly, 3 through
        // value() and 8 port labels make 14, so the table must have exactly 14 columns.
        query.prepare(QStringLiteral("INSERT INTO SpecificUserPermission VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                     "?, ?)"));
        query.addBindValue(row.ProfileName);
        query.addBindValue(row.BoxNo);
        query.addBindValue(row.SwitchNumber);
        query.addBindValue(value(row.SwitchLabel));
        query.addBindValue(value(row.SwitchActive));
        query.addBindValue(value(row.InitialState));
        for (const StoredText& label : row.PortLabel)
            query.addBindValue(value(label));
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    });
}

QByteArray PermissionFiles::bytesOf(const QString& file)
{
    QFile in(file);
    // A file that cannot be opened, such as a missing one, reads the same as a file of zero bytes.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

SwitchRow switchRow(const QString& profile, const QString& box, int slot, const QString& active,
                    const QString& initialState, const QString& label)
{
    SwitchRow row;
    row.ProfileName = profile;
    row.BoxNo = box;
    row.SwitchNumber = QString::number(slot);
    row.SwitchLabel = label;
    row.SwitchActive = active;
    row.InitialState = initialState;
    // These labels are present but null, so value() stores them as "" and not as NULL.
    for (int port = 0; port < 8; ++port)
        row.PortLabel[port] = QString();
    return row;
}
