#include "engine/ChassisConfigReader.h"

#include "base/SettingsFiles.h"
#include "engine/AppCore.h"
#include "link/LinkContract.h"
#include "model/ChassisConfigText.h"

#include <QFileInfo>
#include <stdexcept>

namespace {

// Tool tips of the switch keys from the key-name file; an empty file is treated like a missing one.
void applyKeyNames(AppCore& core)
{
    const QString path = core.paths.KeyFolder + QStringLiteral("/KeyConfig.txt");
    if (!QFileInfo::exists(path))
        return;
    QString text;
    ReadWholeFile(core.log, path, text);
    if (text.isEmpty())
        return;
    const QStringList tips = ChassisConfigText::keyToolTips(text);
    for (int key = 0; key < tips.size(); ++key)
        core.display.setKeyToolTip(key, tips.at(key));
}

bool failureExit(AppCore& core)
{
    const QString message =
        QStringLiteral("Error: Switch Types File not found or empty.\r\nPlease run Setup Package and try again");
    core.prompt.ask(message, PromptIcon::Critical, PromptButtons::Ok);
    core.log.WriteLog(message, true);
    return false;
}

// Whether the reply to a query is the chassis' own: the command path returns "Failed"
// when no reply came, the Ethernet links "-1", and a chassis connected before the query
// and lost by it went silent (an unrecognised command also gives empty text, but it was answered).
bool chassisAnswered(const AppCore& core, const QString& reply, bool connectedBefore)
{
    if (reply == QLatin1String("Failed") || (connectedBefore && !isSet(core.conn.IsConnected)))
        return false;
    return !(isSet(core.conn.EthernetMode) && reply == QLatin1String(EthernetNoAnswer));
}
}

bool ReadChassisConfig(AppCore& core)
{
    bool answered = true;
    return ReadChassisConfig(core, answered);
}

bool ReadChassisConfig(AppCore& core, bool& answered)
{
    answered = true;
    applyKeyNames(core);

    ChassisModel& chassis = core.chassis;
    chassis.SwitchCount = 0;
    QString switchTypes;
    ReadWholeFile(core.log, core.paths.SwitchTypesFile, switchTypes);
    if (switchTypes.isEmpty())
        return failureExit(core);

    QString codes;
    if (isSet(core.conn.DemoMode)) {
        codes = QString::fromLatin1(DemoConfiguration);
    } else {
        const bool connectedBefore = isSet(core.conn.IsConnected);
        const QString reply = core.RunCommand(CommandEngine::MainChannel, QStringLiteral(":Config:App?"), false);
        answered = chassisAnswered(core, reply, connectedBefore);
        codes = reply.mid(4);
    }
    try {
        ChassisConfigText::decodeSlotCodes(chassis, codes);
    } catch (const std::exception&) {
        return failureExit(core);
    }

    chassis.NoFans = False;
    if (answered && isSet(core.conn.IsConnected)
        && core.RunCommand(CommandEngine::MainChannel, QStringLiteral("FanState?"), false) == QLatin1String("N"))
        chassis.NoFans = True;
    return true;
}
