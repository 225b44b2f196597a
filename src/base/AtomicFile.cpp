#include "base/AtomicFile.h"

#include "base/GroupSharing.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The rename that puts a saved file in place is an entry of its folder: until the folder
// reaches the disk, a power loss right after a save can bring back the old file, or none.
// The file is in place by then, so a folder that cannot be synced does not fail the save.
void syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}

bool WriteFileAtomically(const QString& path, const QByteArray& content, QString* error)
{
    QSaveFile file(path);
    const auto fail = [&file, error] {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail();
    // The explicit flush matters: commit() does not notice a buffered write
    // that fails while it closes (a full disk), and would rename a cut file into place.
    if (file.write(content) != content.size() || !file.flush() || file.size() != content.size())
        return fail();
    // commit() syncs the file's data before it renames the file into place.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    GroupSharing::openToGroupWhereShared(path);
    syncFolderOf(path);
    return true;
}
