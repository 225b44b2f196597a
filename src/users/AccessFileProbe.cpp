/*
 * Recognises older Access files by the engine name within their first 19 bytes, and words the
 * message that turns such a file away.
 */
#include "users/AccessFileProbe.h"

#include <QFile>

namespace AccessFileProbe {

bool isAccessDatabase(const QString& file)
{
    // An empty name or a file that cannot be opened gives false, not an error.
    if (file.isEmpty())
        return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Bytes 4..18 of the file's first page name the engine that wrote it.
    const QByteArray head = f.read(19);
    // A shorter file cannot hold the whole signature.
    if (head.size() < 19)
        return false;
    const QByteArray signature = head.mid(4, 15);
    return signature == "Standard Jet DB" || signature == "Standard ACE DB";
}

QString refusal(const QString& file)
{
    return QStringLiteral("%1 is an Access database, which this program does not read. "
                          "Enter the profiles again in a new permission file.")
        .arg(file);
}

}
