#include "link/demo/DemoLink.h"

LinkCapabilities DemoLink::capabilities() const
{
    LinkCapabilities caps;
    caps.reportsStatus = false;
    return caps;
}

LinkExchange DemoLink::send(const QString& command)
{
    // The demo chassis is the one the operator works on: its last command selects its slot.
    selectedSlot_ = static_cast<qint16>(simulation_.apply(command, chassis_));
    LinkExchange exchange;
    exchange.status = 1;
    exchange.reply = QString::fromLatin1(DemoSimulation::Reply);
    return exchange;
}
