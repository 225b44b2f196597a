#pragma once

#include <QString>

// The local side of network discovery: which address the search runs from and its subnet mask.
namespace LocalNetwork {

// KVX2_DISCOVERY_ADDR when set; else the first IPv4 address of an interface
// that is up, not loopback and can broadcast; else 127.0.0.1.
QString discoveryAddress();

// Subnet mask of the local interface holding `address`, dotted decimal; empty when none holds it.
QString subnetMaskOf(const QString& address);

}
