/*
 * Builds the shared folder trees from the top down and opens each newly made level to its group
 * before making the next. The order matters because openToGroupWhereShared looks at the parent's
 * setgid bit.
 */
#include "base/PublicFolders.h"

#include "base/GroupSharing.h"

#include <QDir>

namespace PublicFolders {

QString preparePublicDataFolder(const QString& publicFolder)
{
    const QString halvorn = publicFolder + QStringLiteral("/Halvorn");
    QString data = halvorn + QStringLiteral("/KVX2");
    // Created one level at a time, each only when missing; failures leave the path as it is.
    QDir().mkpath(publicFolder);
    for (const QString& folder : {halvorn, data}) {
        // mkdir returns false for a folder that already exists, so the permissions of existing
        // folders stay as they are.
        if (QDir().mkdir(folder))
            GroupSharing::openToGroupWhereShared(folder);
    }
    return data;
}

// "A/B" becomes "A_B" and "../X" becomes ".._X", so the result cannot lead out of the folder it is
// appended to.
QString modelFolderName(const QString& modelName)
{
    QString name = modelName;
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('_');
    }
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return QStringLiteral("_");
    return name;
}

QString prepareModelSettingsFolder(const QString& publicFolder, const QString& modelName)
{
    const QString model = publicFolder + QStringLiteral("/Halvorn/") + modelFolderName(modelName);
    QString settings = model + QStringLiteral("/Settings");
    // The public folder itself is only created if missing; its permissions are not adjusted.
    QDir().mkpath(publicFolder);
    for (const QString& folder : {publicFolder + QStringLiteral("/Halvorn"), model, settings,
                                  model + QStringLiteral("/Projects")}) {
        if (QDir().mkdir(folder))
            GroupSharing::openToGroupWhereShared(folder);
    }
    return settings;
}

}
