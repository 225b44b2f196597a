#include "base/LogFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

LogFile::~LogFile()
{
    closeFile();
}

void LogFile::setPath(const QString& path)
{
    if (path != path_)
        closeFile();
    path_ = path;
}

void LogFile::closeFile() const
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool LogFile::openCurrent() const
{
    // A log removed (a fresh start) or moved aside (rotated by another run) since the last line:
    // the next line goes to the file now at the path, as when the log was opened for each line.
    const QByteArray name = QFile::encodeName(path_);
    struct stat at {};
    if (fd_ >= 0 && ::stat(name.constData(), &at) == 0 && static_cast<quint64>(at.st_dev) == device_
        && static_cast<quint64>(at.st_ino) == inode_)
        return true;
    closeFile();
    fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0)
        return false;
    struct stat opened {};
    if (::fstat(fd_, &opened) != 0) {
        closeFile();
        return false;
    }
    device_ = static_cast<quint64>(opened.st_dev);
    inode_ = static_cast<quint64>(opened.st_ino);
    return true;
}

void LogFile::WriteLog(const QString& text, bool stamp) const
{
    if (path_.isEmpty() || !openCurrent())
        return;
    const QByteArray line = ((stamp ? stampPrefix() + text : text) + QStringLiteral("\r\n")).toLatin1();
    const char* data = line.constData();
    qsizetype left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        left -= written;
    }
}

void LogFile::writeError(const QString& procedure, const QString& description) const
{
    WriteLog(QStringLiteral("Error: (") + procedure + QStringLiteral(" )") + description, true);
}

void LogFile::rotate(const QString& path, qint64 maxBytes, int keep)
{
    if (QFileInfo(path).size() <= maxBytes)
        return;
    // Two runs started together must not both shift the old logs.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(1000) || QFileInfo(path).size() <= maxBytes)
        return;
    const auto numbered = [&path](int n) { return path + QLatin1Char('.') + QString::number(n); };
    QFile::remove(numbered(keep));
    for (int n = keep - 1; n >= 1; --n) {
        if (QFileInfo::exists(numbered(n)))
            QFile::rename(numbered(n), numbered(n + 1));
    }
    QFile::rename(path, numbered(1));
}

QString LogFile::stampPrefix(const QDateTime& when)
{
    return QLatin1Char('[') + generalDate(when) + QStringLiteral("] ");
}

QString LogFile::stampPrefix()
{
    // The lines of one thread come in order; each thread keeps the stamp of its last second.
    thread_local qint64 second = -1;
    thread_local QString prefix;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 nowSecond = now >= 0 ? now / 1000 : (now - 999) / 1000;
    if (nowSecond != second) {
        prefix = stampPrefix(QDateTime::fromSecsSinceEpoch(nowSecond));
        second = nowSecond;
    }
    return prefix;
}

QString LogFile::generalDate(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
