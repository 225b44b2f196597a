#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Every row of the permission database's two tables in stored order, one line a row, after
// the engine's integrity check has passed; nullopt with `why` when the file does not open or
// fails the check. Opening rolls back what a killed save left in the journal.
std::optional<QByteArray> PermissionDatabaseDump(const QString& file, QString* why);
