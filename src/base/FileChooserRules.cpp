#include "base/FileChooserRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FileChooserRules {

namespace {

// Suffix of the probe file made next to the chosen name.
const QLatin1Char ProbeSuffix('_');

// The typed text as a wildcard pattern that matches exactly that text.
QString literalWildcard(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('['))
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

}

QStringList namePatterns(const QString& pattern)
{
    const QString p = pattern.trimmed();
    if (p.isEmpty())
        return {QStringLiteral("*")};
    if (p.endsWith(QLatin1String(".*")))
        return {p, p.chopped(2)};
    return {p};
}

QStringList namesStartingWith(const QString& typed)
{
    return {literalWildcard(typed) + QLatin1Char('*')};
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString joinFolderAndName(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool canCreateFileAt(const QString& path)
{
    const QString probe = path + ProbeSuffix;
    const QFileInfo existing(probe);
    if (existing.exists() || existing.isSymLink())
        return QFileInfo(existing.absolutePath()).isWritable();
    QFile file(probe);
    // NewOnly: created here or not at all, so what is removed below is only ever this probe.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    file.close();
    file.remove();
    return true;
}

bool isUsableFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

Choice chooseFile(const QString& folder, const QString& name)
{
    if (name.isEmpty())
        return {Choice::Outcome::NoName, {}};
    if (!isPlainFileName(name))
        return {Choice::Outcome::Illegal, {}};
    const QString path = joinFolderAndName(folder, name);
    // A folder of that name can never be the chosen file.
    if (QFileInfo(path).isDir() || !canCreateFileAt(path))
        return {Choice::Outcome::Illegal, {}};
    return {Choice::Outcome::Usable, path};
}

}
