/*
 * Chooses the link afresh on each call from the current connection state.
 */
#include "link/LinkRouter.h"

EthernetLink& LinkRouter::ethernetLinkFor(qint16 channel)
{
    EthernetLink& main = links_.eth();
    if (channel != PollChannel || !isSet(conn_.EthernetMode) || main.PreferedProtocol != ProtocolTelnet)
        return main;
    EthernetLink& poll = links_.eth2();
    // Copied on every call, so the second session follows the main link's current settings.
    poll.PreferedProtocol = ProtocolTelnet;
    poll.DeviceIPAddress = main.DeviceIPAddress;
    poll.DevicePWD = main.DevicePWD;
    poll.DeviceTelnetPort = main.DeviceTelnetPort;
    return poll;
}

bool LinkRouter::linkBusy(qint16 channel)
{
    if (isSet(conn_.DemoMode))
        return false;
    if (isSet(conn_.EthernetMode))
        return ethernetLinkFor(channel).isBusy();
    // hasUsb() comes first because usb() would create the link.
    return links_.hasUsb() && links_.usb().isBusy();
}
