#pragma once

#include "link/ConnectionState.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The texts of network discovery: the query, what is read from a chassis'
// reply, the search-list entry made from it, and the entry read back on Select.
namespace DiscoveryReply {

// "KVX2-SERIES?", 12 bytes, no line end.
QByteArray queryDatagram();

// Replies longer than this are dropped: a chassis describes itself in a few hundred bytes.
constexpr qsizetype MaxReplyBytes = 4096;

// True when the reply contains the family filter or the model filter (case-sensitive).
bool accepts(const QString& reply, const ConnectionState& conn);

// Address and ports that a reply announces. `hasTelnet` is false when the
// reply has no "Telnet:" part; `sshPort` is empty when it has no "SSH:" part.
struct Endpoint {
    QString ip;
    QString httpPort;
    QString telnetPort;
    bool hasTelnet = false;
    std::optional<QString> sshPort;
    // Who answered: the texts after "Model Name:" and "Serial Number:" up to
    // their line ends, as one printable line; empty when the reply lacks the label.
    QString model;
    QString serial;
};
Endpoint parse(const QString& reply);

// Why a reply cannot be listed: its address is no IPv4 address (four decimal octets
// 0..255, no leading zeros), or a port it names is outside 1..65535 (an HTTP port
// that is absent or "xx" stands for none). Empty when it can.
QString problem(const Endpoint& endpoint);

// Who answered from where: a chassis that answers one search twice from one address is listed once.
QString sender(const Endpoint& endpoint);

// The search-list entry: "IP:HTTP Telnet: T[ SSH: S]", " Telnet: 23" when the
// reply named no Telnet port, the bare address when the HTTP port is "xx".
// Empty when the reply carries no address (nothing to list).
QString searchListEntry(const Endpoint& endpoint);

// What Select takes from an entry. The Telnet port is the number after "Telnet: "
// ("0" when none); `sshPort` is set only when the entry names one.
struct Selection {
    QString ip;
    QString httpPort;
    QString telnetPort;
    std::optional<QString> sshPort;
};
Selection parseSearchListEntry(const QString& entry);

// Octet-wise address OR (255 - mask), dotted decimal; empty when either text is not an IPv4 address.
QString broadcastAddress(const QString& ip, const QString& mask);

}
