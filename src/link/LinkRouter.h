#pragma once

#include "link/ConnectionState.h"
#include "link/LinkAdapters.h"
#include "link/LinkSet.h"

// Picks the link an exchange travels on. Channel 1 is the operator's and the
// refresh's; channel 2 is the poll's, which over Telnet uses a second session
// (Etr_Ctrl2) to the same chassis so that it never waits behind the operator.
// The connection state names the kind of link: the demo chassis, Ethernet, or USB.
class LinkRouter {
public:
    static constexpr qint16 MainChannel = 1;
    static constexpr qint16 PollChannel = 2;

    LinkRouter(ConnectionState& conn, LinkSet& links);
    LinkRouter(const LinkRouter&) = delete;
    LinkRouter& operator=(const LinkRouter&) = delete;

    // The link that `channel` uses now. Valid as long as the router; what it reaches
    // follows the connection state and LinkSet at each call.
    ChassisLink& linkFor(qint16 channel);
    // The demo chassis that answers while demo mode is on; until one is given, every
    // demo exchange fails as a command the demo chassis cannot take.
    void setDemoLink(ChassisLink& demo) { demo_ = &demo; }

    // Etr_Ctrl, or for the poll over Telnet Etr_Ctrl2 set to the same chassis.
    EthernetLink& ethernetLinkFor(qint16 channel);
    UsbLink& usb() { return links_.usb(); }
    // True when the link that `channel` would use is in the middle of an exchange.
    bool linkBusy(qint16 channel) { return linkFor(channel).isBusy(); }

private:
    ConnectionState& conn_;
    LinkSet& links_;
    UsbChassisLink usbLink_;
    EthernetChassisLink mainEthernet_;
    EthernetChassisLink pollEthernet_;
    ChassisLink* demo_;
};
