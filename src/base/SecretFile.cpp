/*
 * Reads a password from a file's first line once the file's kind and permissions have passed. Each
 * refusal returns early with `problem` filled and `secret` left empty, so callers can tell the
 * cases apart by `problem`.
 */
#include "base/SecretFile.h"

#include "base/SecretHolding.h"

#include <QFile>
#include <QFileInfo>

namespace SecretFile {

Read firstLine(const QString& path)
{
    Read read;
    const QFileInfo info(path);
    if (!info.exists()) {
        read.problem = QStringLiteral("the password file ") + path + QStringLiteral(" does not exist");
        return read;
    }
    if (!info.isFile()) {
        read.problem = QStringLiteral("the password file ") + path + QStringLiteral(" is not a regular file");
        return read;
    }
    // Either bit is enough to refuse: 0640 fails on the group bit, 0600 passes.
    if (info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) {
        read.problem = QStringLiteral("the password file ") + path
            + QStringLiteral(" may be read by others; make it readable by its owner alone (chmod 600)");
        return read;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.problem = QStringLiteral("the password file ") + path + QStringLiteral(" cannot be read");
        return read;
    }
    // Held from the moment the process' buffers hold it.
    SecretHolding::holdSecret();
    QByteArray line = file.readLine();
    // Takes off "\r\n" as well as "\n"; blanks stay, as they may belong to the password.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    read.secret = QString::fromUtf8(line);
    return read;
}

}
