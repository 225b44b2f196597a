/*
 * Supplies the two values from which the discovery broadcast address is computed: a local address
 * and then the mask that belongs to it.
 */
#include "link/discovery/LocalNetwork.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace LocalNetwork {

QString discoveryAddress()
{
    // A pinned address is returned unchecked; if no interface holds it, subnetMaskOf() then gives
    // an empty text.
    QString pinned = qEnvironmentVariable("KVX2_DISCOVERY_ADDR").trimmed();
    if (!pinned.isEmpty())
        return pinned;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::CanBroadcast))
            continue;
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return entry.ip().toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}

QString subnetMaskOf(const QString& address)
{
    const QHostAddress wanted(address.trimmed());
    // Text that is not an IP address, such as a host name, has no IPv4 protocol and ends here.
    if (wanted.protocol() != QAbstractSocket::IPv4Protocol)
        return {};
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            if (entry.ip() == wanted)
                return entry.netmask().toString();
        }
    }
    return {};
}

}
