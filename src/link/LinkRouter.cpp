#include "link/LinkRouter.h"

#include <stdexcept>

namespace {
// Stands for the demo chassis until the engine gives its own.
class NoDemoLink final : public ChassisLink {
public:
    LinkCapabilities capabilities() const override
    {
        LinkCapabilities caps;
        caps.reportsStatus = false;
        return caps;
    }
    LinkExchange send(const QString&) override { throw std::runtime_error("no demo chassis"); }
    bool isBusy() const override { return false; }
};
NoDemoLink noDemo;
}

LinkRouter::LinkRouter(ConnectionState& conn, LinkSet& links)
    : conn_(conn), links_(links), usbLink_(links),
      mainEthernet_([this]() -> EthernetLink& { return ethernetLinkFor(MainChannel); }),
      pollEthernet_([this]() -> EthernetLink& { return ethernetLinkFor(PollChannel); }), demo_(&noDemo)
{
}

ChassisLink& LinkRouter::linkFor(qint16 channel)
{
    if (isSet(conn_.DemoMode))
        return *demo_;
    if (isSet(conn_.EthernetMode))
        return channel == PollChannel ? static_cast<ChassisLink&>(pollEthernet_) : mainEthernet_;
    return usbLink_;
}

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
