#include "users/admin/StagedPermissionFile.h"

#include "base/GroupSharing.h"
#include "users/DatabaseConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// A name beside `target` that no file has yet.
QString freeNameBeside(const QString& target)
{
    const QFileInfo info(target);
    QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!probe.open())
        return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".saving");
    return probe.fileName();  // removed again when `probe` goes
}

// An empty file at `path` with the mode of a permission file, made before any row is copied
// into it: the engine fills an empty file as it finds it, and would make a missing one
// readable by every account.
QString createEmptyKeptToGroup(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return QStringLiteral("%1 cannot be created: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    ::close(fd);
    if (!GroupSharing::keepToOwnerAndGroup(path))
        return QStringLiteral("The permissions of %1 cannot be set: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

}

StagedPermissionFile::StagedPermissionFile(QString targetFile)
    : target_(std::move(targetFile)), staged_(freeNameBeside(target_))
{
}

StagedPermissionFile::~StagedPermissionFile()
{
    if (!committed_)
        QFile::remove(staged_);
}

DatabaseOutcome StagedPermissionFile::createEmpty()
{
    QFile::remove(staged_);
    return PermissionDatabase(staged_).CreatePermissionDatabase();
}

DatabaseOutcome StagedPermissionFile::copyOf(const QString& sourceFile)
{
    QFile::remove(staged_);
    if (const QString error = createEmptyKeptToGroup(staged_); !error.isEmpty())
        return {false, error};
    // Copied through the engine, not byte for byte: a save killed part-way may have left the
    // source with a journal that only the engine rolls back, and a byte copy would take the
    // half-written pages without it.
    DatabaseConnection source(sourceFile);
    if (!source.isOpen())
        return {false, source.error()};
    QSqlQuery copy(source.database());
    if (!copy.prepare(QStringLiteral("VACUUM INTO ?")))
        return {false, engineText(copy)};
    copy.addBindValue(staged_);
    if (!copy.exec())
        return {false, engineText(copy)};
    return {true, {}};
}

DatabaseOutcome StagedPermissionFile::commit()
{
    std::error_code error;
    // rename() replaces the target in one step.
    std::filesystem::rename(QFile::encodeName(staged_).toStdString(), QFile::encodeName(target_).toStdString(), error);
    if (error)
        return {false, QString::fromStdString(error.message())};
    committed_ = true;
    return {true, {}};
}
