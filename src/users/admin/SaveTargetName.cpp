/*
 * Builds a permission file's name from a chosen path and the model name, leaving the folder as it
 * is: for model "AB-12", "/d/users." becomes "/d/users.AB12".
 */
#include "users/admin/SaveTargetName.h"

namespace SaveTargetName {

QString extensionFor(const QString& modelName)
{
    QString extension = modelName;
    return extension.remove(QLatin1Char('-'));
}

QString targetFor(const QString& chosen, const QString& modelName)
{
    const qsizetype slash = chosen.lastIndexOf(QLatin1Char('/'));
    const QString folder = chosen.left(slash + 1);
    QString name = chosen.mid(slash + 1);
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    if (name.isEmpty())
        return {};
    const QString extension = extensionFor(modelName);
    if (!name.contains(extension))
        name += QLatin1Char('.') + extension;
    // Reached when the name holds the extension without a dot: "usersAB12" becomes "usersAB12.".
    if (!name.contains(QLatin1Char('.')))
        name += QLatin1Char('.');
    return folder + name;
}

}
