#include "base/LogFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

void LogFile::WriteLog(const QString& text, bool stamp) const
{
    if (path_.isEmpty())
        return;
    QFile file(path_);
    if (!file.open(QIODevice::Append))
        return;
    const QString line = (stamp ? stampPrefix() + text : text) + QStringLiteral("\r\n");
    file.write(line.toLatin1());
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

QString LogFile::generalDate(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
