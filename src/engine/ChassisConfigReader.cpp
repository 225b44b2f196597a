#include "engine/ChassisConfigReader.h"

#include "base/NumericText.h"
#include "base/SettingsFiles.h"
#include "engine/AppCore.h"
#include "model/SwitchTypes.h"

#include <QFileInfo>
#include <stdexcept>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Tool tips of the switch keys from the key-name file; false when it exists but is empty.
void applyKeyNames(AppCore& core)
{
    const QString path = core.paths.KeyFolder + QStringLiteral("/KeyConfig.txt");
    if (!QFileInfo::exists(path))
        return;
    QString text;
    ReadWholeFile(core.log, path, text);
    if (text.isEmpty())
        return;  // an empty key-name file is treated like a missing one
    const QStringList lines = text.split(CrLf);
    for (int k = 2; k <= 25 && k < lines.size(); ++k) {
        const QString& line = lines.at(k);
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        const QString name = comma >= 0 ? line.mid(comma + 1) : line;
        core.display.setKeyToolTip(k - 2, QStringLiteral("SW") + QString::number(k - 1) + QStringLiteral(": ") + name);
    }
}

void decodeCodes(ChassisModel& chassis, const QString& codesText)
{
    const QStringList fields = codesText.isEmpty() ? QStringList() : codesText.split(QLatin1Char(';'));
    if (fields.size() > ChassisModel::SlotRows)
        throw std::out_of_range("more slots than a chassis holds");
    chassis.SwitchCount = static_cast<qint16>(fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        chassis.TypeCodes[static_cast<size_t>(i)] = NumericText::toInt16(NumericText::leadingNumber(fields.at(i)));
        SlotRow& row = chassis.SlotTable[static_cast<size_t>(i)];
        row.slotNumber = QString::number(i + 1);
        // A code of no known type leaves the slot without one: keeping the type an
        // earlier configuration gave it would show, and address, a switch of
        // another chassis.
        row.typeName = TypeNameOfCode(fields.at(i));
    }
}

bool failureExit(AppCore& core)
{
    const QString message = QStringLiteral("Error: Switch Types File not found or empty.\r\nPlease run Setup Package and try again");
    core.prompt.ask(message, PromptIcon::Critical, PromptButtons::Ok);
    core.log.WriteLog(message, true);
    return false;
}

}

bool ReadChassisConfig(AppCore& core)
{
    applyKeyNames(core);

    ChassisModel& chassis = core.chassis;
    chassis.SwitchCount = 0;
    QString switchTypes;
    ReadWholeFile(core.log, core.paths.SwitchTypesFile, switchTypes);
    if (switchTypes.isEmpty())
        return failureExit(core);

    QString codes;
    if (isSet(core.conn.DemoMode))
        codes = QString::fromLatin1(DemoConfiguration);
    else
        codes = core.RunCommand(CommandEngine::MainChannel, QStringLiteral(":Config:App?"), false).mid(4);
    try {
        decodeCodes(chassis, codes);
    } catch (const std::exception&) {
        return failureExit(core);
    }

    chassis.NoFans = False;
    if (isSet(core.conn.IsConnected)
        && core.RunCommand(CommandEngine::MainChannel, QStringLiteral("FanState?"), false) == QLatin1String("N"))
        chassis.NoFans = True;
    return true;
}
