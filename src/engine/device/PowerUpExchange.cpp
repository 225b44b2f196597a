#include "engine/device/PowerUpExchange.h"

#include "engine/AppCore.h"
#include "engine/SwitchPanelRules.h"
#include "link/LinkContract.h"
#include "link/LinkOperator.h"

namespace {
// What a chassis answers to a setting it refuses.
const QString Refused = QStringLiteral("0");
}

std::optional<QString> PowerUpExchange::ask(const QString& command)
{
    ConnectionState& conn = core_.conn;
    if (isSet(conn.DemoMode))
        return std::nullopt;
    QString reply;
    if (isSet(conn.EthernetMode)) {
        core_.links.eth().Send_SCPI(command, reply);
        if (reply == QLatin1String(EthernetNoAnswer))
            return std::nullopt;
        return reply;
    }
    if (conn.CurrentSN.isEmpty())
        return std::nullopt;
    UsbLink& usb = core_.links.usb();
    if (usb.GetConnectionStatus() == 0)
        usb.Connect(conn.CurrentSN);
    if (usb.Send_SCPI(command, reply) != 1) {
        // A chassis with the universal firmware may leave a command unanswered; the command
        // path takes that as the reply "0", and so does this one.
        if (!isSet(conn.UniversalFirmware))
            return std::nullopt;
        reply = Refused;
    }
    return reply;
}

PowerUpSettings PowerUpExchange::read()
{
    ChassisActivity::Scope busy(core_.activity, QStringLiteral("Reading the power-up settings..."));
    PowerUpSettings settings = PowerUpRules::attenuatorLines(core_.chassis);
    settings.restoreLastStates =
        PowerUpRules::restoresLastStates(ask(PowerUpRules::switchModeQuery()).value_or(QString()));
    for (PowerUpAttenuator& line : settings.attenuators) {
        line.mode = PowerUpRules::modeOfReply(ask(PowerUpRules::modeQuery(line.caption)).value_or(QString()));
        line.value = PowerUpRules::valueOfReply(ask(PowerUpRules::valueQuery(line.caption)).value_or(QString()));
    }
    return settings;
}

bool PowerUpExchange::send(const QString& command)
{
    const std::optional<QString> reply = ask(command);
    if (isSet(core_.conn.EthernetMode)) {
        // Settings that the chassis refuses or never takes end the application, as every
        // Ethernet settings command does.
        if (!reply || *reply == Refused) {
            LinkOperator{&core_.conn, &core_.prompt, &core_.exit}.endOnBrokenEthernet();
            return false;
        }
        return true;
    }
    if (!reply) {
        // No reply over USB: the link is lost, as for any command.
        if (!isSet(core_.conn.DemoMode) && core_.showDisconnect)
            core_.showDisconnect();
        return false;
    }
    return true;
}

PowerUpExchange::SaveResult PowerUpExchange::save(const PowerUpSettings& settings)
{
    const PowerUpRules::SaveSeries series = PowerUpRules::saveSeries(settings);
    if (series.refusedLine >= 0) {
        core_.prompt.ask(QString::fromLatin1(SwitchPanelRules::IllegalValueMessage), PromptIcon::None,
                         PromptButtons::Ok);
        return {SaveOutcome::Refused, series.refusedLine};
    }
    {
        ChassisActivity::Scope busy(core_.activity, QStringLiteral("Saving the power-up settings..."));
        // The controller board is written twice, one whole series after the other.
        for (int pass = 0; pass < 2; ++pass)
            for (const QString& command : series.commands)
                if (!send(command))
                    return {SaveOutcome::Stopped, -1};
    }
    core_.prompt.ask(QString::fromLatin1(PowerUpRules::SavedMessage), PromptIcon::None, PromptButtons::Ok);
    return {SaveOutcome::Saved, -1};
}
