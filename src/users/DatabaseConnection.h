#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

class QSqlQuery;

// One open SQLite connection under a name of its own, closed and unregistered
// when the object goes. Opening never creates the file (unless `create` is asked
// for), and a busy database is waited for a few seconds before the engine reports it.
class DatabaseConnection {
public:
    enum class Mode { ExistingFile, CreateFile };

    // `busyTimeoutMs`: how long a query waits for another process to let go of the file.
    explicit DatabaseConnection(const QString& file, Mode mode = Mode::ExistingFile, int busyTimeoutMs = -1);
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    bool isOpen() const { return database_.has_value() && error_.isEmpty(); }
    // Why the connection could not be opened.
    const QString& error() const { return error_; }
    QSqlDatabase& database() { return *database_; }

    // Runs `sql` (no bound values) and returns the engine's text on failure, "" on success.
    QString exec(const QString& sql);

private:
    QString name_;
    std::optional<QSqlDatabase> database_;
    QString error_;
};

// The engine's own text for a failed query (the driver's when the engine gave none).
QString engineText(const QSqlQuery& query);
// Whether a query failed only because another connection holds the file locked.
bool failedBusy(const QSqlQuery& query);

// How long a connection waits for another process to let go of the database.
inline constexpr int BusyTimeoutMs = 5000;
