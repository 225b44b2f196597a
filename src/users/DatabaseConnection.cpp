#include "users/DatabaseConnection.h"

#include "base/GroupSharing.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <atomic>

namespace {

// The atomic counter keeps names distinct across threads: kvx2-permissions-1, then
// kvx2-permissions-2. Reusing a registered name would replace the connection that holds it.
QString nextConnectionName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("kvx2-permissions-%1").arg(counter.fetch_add(1) + 1);
}

// An SQLite URI for `file`: mode=rw keeps the engine from creating a missing file.
QString databaseUri(const QString& file, DatabaseConnection::Mode mode)
{
    // QUrl percent-encodes characters such as "?" and "#" in the path, which would otherwise cut
    // the URI short.
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    url.setQuery(mode == DatabaseConnection::Mode::CreateFile ? QStringLiteral("mode=rwc") : QStringLiteral("mode=rw"));
    return QString::fromLatin1(url.toEncoded());
}

QString errorText(const QSqlError& error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

}

QString engineText(const QSqlQuery& query)
{
    return errorText(query.lastError());
}

bool failedBusy(const QSqlQuery& query)
{
    // The driver gives the engine's result code; its low byte is the primary code.
    constexpr int Busy = 5;    // SQLITE_BUSY: another connection holds a lock
    constexpr int Locked = 6;  // SQLITE_LOCKED: a lock within this process
    bool number = false;
    const int code = query.lastError().nativeErrorCode().toInt(&number) & 0xff;
    return number && (code == Busy || code == Locked);
}

DatabaseConnection::DatabaseConnection(const QString& file, Mode mode, int busyTimeoutMs) : name_(nextConnectionName())
{
    if (file.isEmpty()) {
        error_ = QStringLiteral("No permission file is named.");
        return;
    }
    const QFileInfo info(file);
    if (mode == Mode::ExistingFile && !info.exists()) {
        error_ = QStringLiteral("The file %1 does not exist.").arg(file);
        return;
    }
    if (info.exists() && !info.isFile()) {
        error_ = QStringLiteral("%1 is not a file.").arg(file);
        return;
    }
    database_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    database_->setDatabaseName(databaseUri(file, mode));
    database_->setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1")
                                     .arg(busyTimeoutMs < 0 ? BusyTimeoutMs : busyTimeoutMs));
    if (!database_->open()) {
        error_ = errorText(database_->lastError());
        if (error_.isEmpty())
            error_ = QStringLiteral("The file %1 cannot be opened.").arg(file);
        return;
    }
    // Updated in place by every operator of a shared public folder.
    GroupSharing::openToGroupWhereShared(file);
}

DatabaseConnection::~DatabaseConnection()
{
    if (database_) {
        database_->close();
        database_.reset();  // the last handle must be gone before the name is released
        QSqlDatabase::removeDatabase(name_);
    }
}

QString DatabaseConnection::exec(const QString& sql)
{
    QSqlQuery query(*database_);
    if (!query.exec(sql))
        return engineText(query);
    return {};
}
