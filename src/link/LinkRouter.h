#pragma once

#include "link/ConnectionState.h"
#include "link/LinkSet.h"

// Picks the link an exchange travels on. Channel 1 is the operator's and the
// refresh's; channel 2 is the poll's, which over Telnet uses a second session
// (Etr_Ctrl2) to the same chassis so that it never waits behind the operator.
class LinkRouter {
public:
    static constexpr qint16 MainChannel = 1;
    static constexpr qint16 PollChannel = 2;

    LinkRouter(ConnectionState& conn, LinkSet& links) : conn_(conn), links_(links) {}

    // Etr_Ctrl, or for the poll over Telnet Etr_Ctrl2 set to the same chassis.
    EthernetLink& ethernetLinkFor(qint16 channel);
    UsbLink& usb() { return links_.usb(); }
    // True when the link that `channel` would use is in the middle of an exchange.
    bool linkBusy(qint16 channel);

private:
    ConnectionState& conn_;
    LinkSet& links_;
};
