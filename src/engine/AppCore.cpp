#include "engine/AppCore.h"

#include "model/Palette.h"

AppCore::AppCore(OperatorPrompt& prompt_, ApplicationExit& exit_)
    : prompt(prompt_), exit(exit_), showDisconnect([this] { markDisconnected(); })
{
    links.setOperator({&conn, &prompt, &exit});
}

EthernetLink& AppCore::ethernetLinkFor(qint16 channel)
{
    EthernetLink& main = links.eth();
    if (channel != CommandEngine::PollChannel || !isSet(conn.EthernetMode) || main.PreferedProtocol != ProtocolTelnet)
        return main;
    EthernetLink& poll = links.eth2();
    poll.PreferedProtocol = ProtocolTelnet;
    poll.DeviceIPAddress = main.DeviceIPAddress;
    poll.DevicePWD = main.DevicePWD;
    poll.DeviceTelnetPort = main.DeviceTelnetPort;
    return poll;
}

bool AppCore::linkBusy(qint16 channel)
{
    if (isSet(conn.DemoMode))
        return false;
    if (isSet(conn.EthernetMode))
        return ethernetLinkFor(channel).isBusy();
    return links.hasUsb() && links.usb().isBusy();
}

void AppCore::markDisconnected()
{
    conn.IsConnected = False;
    conn.SelectedListIndex = QStringLiteral("-1");
    conn.DiscoveryText.clear();
    display.setConnectionStatus(QStringLiteral("Not Connected"), Palette::AlarmColor);
}
