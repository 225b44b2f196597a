#include "users/PointerFile.h"

#include "base/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <optional>

namespace {

// A pointer file holds a path and a digit; anything larger is not one, and is not read whole.
constexpr qint64 LargestPointerFile = qint64{64} * 1024;

QString pointerPath(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(PointerFile::FileName));
}

// The bytes of the pointer file, or nothing when it is missing or unreadable. One byte more
// than a pointer file can hold is read, so that parse() refuses a larger file unread.
std::optional<QByteArray> readBytes(const QString& folder)
{
    QFile file(pointerPath(folder));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(LargestPointerFile + 1);
}

}

namespace PointerFile {

std::optional<Content> parse(const QByteArray& bytes)
{
    if (bytes.size() < 2 || bytes.size() > LargestPointerFile)
        return std::nullopt;
    // A NUL byte never belongs to a path: such a file is damaged, not a pointer.
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    Content content;
    content.dataFileName = lines.first();
    if (lines.size() > 1) {
        bool number = false;
        const int value = lines.at(1).trimmed().toInt(&number);
        content.controlIsRequired = number ? value : 0;
    }
    return content;
}

QString ReadPermissionFileLocation(const QString& modelSettingsFolder)
{
    const std::optional<QByteArray> bytes = readBytes(modelSettingsFolder);
    const std::optional<Content> content = bytes ? parse(*bytes) : std::nullopt;
    return content ? content->dataFileName : QString();
}

QString GetUsersPermissionsFileName(const QString& modelSettingsFolder, int& controlIsRequired)
{
    controlIsRequired = 0;
    const std::optional<QByteArray> bytes = readBytes(modelSettingsFolder);
    const std::optional<Content> content = bytes ? parse(*bytes) : std::nullopt;
    if (!content)
        return {};
    controlIsRequired = content->controlIsRequired;
    return content->dataFileName;
}

bool SaveUsersPermissionsFileName(const QString& modelSettingsFolder, const QString& dataFileName,
                                  int controlIsRequired, QString* error)
{
    const QString path = pointerPath(modelSettingsFolder);
    const QByteArray content =
        (dataFileName + QStringLiteral("\r\n") + QString::number(controlIsRequired) + QStringLiteral("\r\n")).toUtf8();
    if (!WriteFileAtomically(path, content, error))
        return false;
    if (!QFile::setPermissions(path,
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                   | QFileDevice::WriteGroup)) {
        if (error)
            *error = QStringLiteral("The permissions of %1 cannot be set.").arg(path);
        return false;
    }
    return true;
}

}
