#include "serve/AllowList.h"

#include <QNetworkInterface>

namespace {

// An IPv4 peer reached through a dual-stack socket shows as ::ffff:a.b.c.d.
QHostAddress plain(const QHostAddress& address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4) : address;
}

int fullPrefix(const QHostAddress& address)
{
    return address.protocol() == QAbstractSocket::IPv6Protocol ? 128 : 32;
}

// The networks of the machine's own interfaces that `listen` takes connections on.
QList<QPair<QHostAddress, int>> listenNetworks(const QHostAddress& listen)
{
    QList<QPair<QHostAddress, int>> networks;
    // A loopback listener serves the programs of this machine, which connect from the very
    // address it listens on; another loopback address has to be allowed by name.
    if (plain(listen).isLoopback()) {
        networks.append({plain(listen), fullPrefix(plain(listen))});
        return networks;
    }
    const bool any = listen == QHostAddress::Any || listen == QHostAddress::AnyIPv4 || listen == QHostAddress::AnyIPv6;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            if (entry.prefixLength() < 0)
                continue;
            if (any || plain(entry.ip()) == plain(listen))
                networks.append({entry.ip(), entry.prefixLength()});
        }
    }
    if (networks.isEmpty() && !any)
        networks.append({plain(listen), fullPrefix(listen)});
    return networks;
}

}

std::optional<QPair<QHostAddress, int>> AllowList::parseNetwork(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (!trimmed.contains(QLatin1Char('/'))) {
        const QHostAddress host(trimmed);
        if (host.isNull())
            return std::nullopt;
        return QPair<QHostAddress, int>{plain(host), fullPrefix(plain(host))};
    }
    // Qt reads "/24" alone as a network of its own making.
    if (QHostAddress(trimmed.section(QLatin1Char('/'), 0, 0)).isNull())
        return std::nullopt;
    const QPair<QHostAddress, int> subnet = QHostAddress::parseSubnet(trimmed);
    if (subnet.first.isNull() || subnet.second < 0)
        return std::nullopt;
    return subnet;
}

std::optional<AllowList> AllowList::make(const QHostAddress& listen, const QStringList& allowed, QString& problem)
{
    AllowList list;
    list.networks_ = listenNetworks(listen);
    for (const QString& text : allowed) {
        const auto network = parseNetwork(text);
        if (!network) {
            problem = QStringLiteral("--allow takes a network such as 192.168.1.0/24, not ") + text;
            return std::nullopt;
        }
        list.networks_.append(*network);
        list.widened_ = true;
    }
    return list;
}

bool AllowList::admits(const QHostAddress& peer) const
{
    const QHostAddress address = plain(peer);
    for (const auto& network : networks_)
        if (address.isInSubnet(network))
            return true;
    return false;
}
