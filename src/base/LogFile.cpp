/*
 * Opens, appends to and closes the file for each entry, so nothing stays open between calls; an
 * empty path switches logging off.
 */
#include "base/LogFile.h"

#include <QFile>

void LogFile::WriteLog(const QString& text, bool stamp) const
{
    if (path_.isEmpty())
        return;
    QFile file(path_);
    if (!file.open(QIODevice::Append))
        return;
    // The line end is spelled out because the file is not opened in text mode, which would
    // translate it.
    const QString line = (stamp ? stampPrefix() + text : text) + QStringLiteral("\r\n");
    file.write(line.toLatin1());
}

void LogFile::writeError(const QString& procedure, const QString& description) const
{
    WriteLog(QStringLiteral("Error: (") + procedure + QStringLiteral(" )") + description, true);
}

QString LogFile::stampPrefix(const QDateTime& when)
{
    return QLatin1Char('[') + generalDate(when) + QStringLiteral("] ");
}

QString LogFile::generalDate(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
