#include "engine/firmware/FirmwareFileRules.h"

#include "model/firmware/IntelHexFile.h"

namespace FirmwareFileRules {

namespace {
// The prefix every file of the external updater's chassis family carries in its name.
constexpr char ExternalFilePrefix[] = "VU-Vaviver_12_Uzuri_Zerovava_";
}

bool usesExternalUpdater(const QString& firmwareText)
{
    return firmwareText.contains(QLatin1String("ID101"));
}

bool isNoChoice(const QString& path)
{
    return path.isEmpty() || path == QLatin1String("*.hex");
}

QString refusalForExternalUpdater(const QString& path)
{
    const bool passes =
        path.contains(QLatin1String(ExternalFilePrefix)) && path.endsWith(QLatin1String("HEX"), Qt::CaseInsensitive);
    return passes ? QString() : QString::fromLatin1(ExternalRefusal);
}

QString refusalForInApplicationUpdate(const QString& path, const QString& modelName)
{
    // Without a model name read from the chassis no file can be shown to be meant for it.
    const bool passes = !path.trimmed().isEmpty() && !modelName.isEmpty() && path.contains(modelName, Qt::CaseSensitive)
        && path.endsWith(QLatin1String(".HEX"), Qt::CaseInsensitive);
    return passes ? QString() : QString::fromLatin1(InApplicationRefusal);
}

QString refusalForInApplicationContent(const IntelHexFile& file)
{
    if (file.isValid())
        return QString();
    return QString::fromLatin1(InApplicationRefusal) + QLatin1Char('\n') + file.problem();
}

}
