/*
 * Turns a permission database into one byte array that callers can compare with ==. The file is
 * opened, the engine gives its integrity verdict, and the rows of both tables are appended in a
 * fixed order. The first step that fails puts its text in `why` and ends the dump, so no partial
 * one is returned.
 */
#include "durability/DatabaseDump.h"

#include "users/DatabaseConnection.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// The rows of `table`, each value with a mark that tells a missing value from an empty text.
std::optional<QByteArray> rowsOf(DatabaseConnection& connection, const QString& table, QString* why)
{
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    // Without ORDER BY the engine promises no order, and equal tables could give different dumps.
    if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table))) {
        *why = engineText(query);
        return std::nullopt;
    }
    QByteArray dump = table.toUtf8() + '\n';
    while (query.next()) {
        // A row of the text A, a NULL and an empty text becomes "=A|-|=|".
        for (int column = 0; column < query.record().count(); ++column)
            dump += query.isNull(column) ? QByteArray("-|") : '=' + query.value(column).toString().toUtf8() + '|';
        dump += '\n';
    }
    return dump;
}

}

std::optional<QByteArray> PermissionDatabaseDump(const QString& file, QString* why)
{
    DatabaseConnection connection(file);
    if (!connection.isOpen()) {
        *why = connection.error();
        return std::nullopt;
    }
    QSqlQuery check(connection.database());
    if (!check.exec(QStringLiteral("PRAGMA integrity_check")) || !check.next()) {
        *why = engineText(check);
        return std::nullopt;
    }
    if (const QString verdict = check.value(0).toString(); verdict != QLatin1String("ok")) {
        *why = QStringLiteral("the integrity check says: ") + verdict;
        return std::nullopt;
    }
    // Only the first row was fetched; finish() releases the statement before the tables are read.
    check.finish();
    QByteArray dump;
    for (const QString& table : {QStringLiteral("Users"), QStringLiteral("SpecificUserPermission")}) {
        const std::optional<QByteArray> rows = rowsOf(connection, table, why);
        if (!rows)
            return std::nullopt;
        dump += *rows;
    }
    return dump;
}
