#include "users/admin/StagedPermissionFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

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
    QFile source(sourceFile);
    if (!source.copy(staged_))
        return {false, source.errorString()};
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
