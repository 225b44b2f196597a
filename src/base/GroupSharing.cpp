/*
 * Adjusts the permission bits of one path; only the first function depends on the folder around
 * it.
 */
#include "base/GroupSharing.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace GroupSharing {

void openToGroupWhereShared(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const QByteArray parent = QFile::encodeName(QFileInfo(path).absolutePath());
    struct stat folder {};
    struct stat entry {};
    if (::stat(parent.constData(), &folder) != 0 || !(folder.st_mode & S_ISGID))
        return;
    // lstat looks at the entry itself, because chmod follows a link and would change its target.
    if (::lstat(native.constData(), &entry) != 0 || S_ISLNK(entry.st_mode))
        return;
    mode_t wanted = entry.st_mode | S_IRGRP | S_IWGRP;
    if (S_ISDIR(entry.st_mode))
        wanted |= S_IXGRP | S_ISGID;
    // The mask drops the file type bits: a file's 0644 becomes 0664, a folder's 0755 becomes
    // 02775.
    if ((wanted & 07777) != (entry.st_mode & 07777))
        ::chmod(native.constData(), wanted & 07777);  // someone else's entry: not ours to change, and that is fine
}

bool keepToOwnerAndGroup(const QString& path)
{
    return ::chmod(QFile::encodeName(path).constData(), OwnerAndGroupMode) == 0;
}

}
