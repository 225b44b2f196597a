#include "base/AtomicFile.h"

#include "base/GroupSharing.h"

#include <QSaveFile>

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
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    GroupSharing::openToGroupWhereShared(path);
    return true;
}
