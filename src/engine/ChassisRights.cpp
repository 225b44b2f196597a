#include "engine/ChassisRights.h"

#include "engine/AppCore.h"

namespace ChassisRights {

namespace {

QString whatIsRefused(Change change)
{
    switch (change) {
    case Change::CustomButtons: return QStringLiteral("Changing, loading or saving the custom buttons");
    case Change::SequenceTable: return QStringLiteral("Editing the sequence table");
    case Change::EthernetSettings: return QStringLiteral("Changing the chassis' Ethernet configuration");
    case Change::PowerUpStates: return QStringLiteral("Changing the chassis' power-up states");
    case Change::Firmware: return QStringLiteral("Updating the chassis' firmware");
    }
    return {};
}

}

bool allows(const LogInState& login, Change)
{
    return isSet(login.ManualCommandsAllowed);
}

QString refusalText(const LogInState& login, Change change)
{
    const QString& profile = login.CurrentProfileName;
    // "0" is the name a new connection gives until a log-in succeeds.
    const QString who = profile.isEmpty() || profile == QLatin1String("0")
        ? QStringLiteral("no profile holding it is logged in.")
        : QStringLiteral("which the profile \"%1\" does not have.").arg(profile);
    QString text = whatIsRefused(change) + QStringLiteral(" needs the right to manual commands, ") + who;
    if (change == Change::SequenceTable)
        text += QStringLiteral(" A recalled sequence still runs as it stands.");
    return text;
}

bool allowChange(AppCore& core, Change change)
{
    if (allows(core.login, change))
        return true;
    const QString text = refusalText(core.login, change);
    core.log.WriteLog(text, true);
    core.prompt.ask(text, PromptIcon::Exclamation, PromptButtons::Ok);
    return false;
}

}
