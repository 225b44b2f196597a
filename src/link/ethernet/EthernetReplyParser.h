#pragma once

#include <QString>
#include <array>
#include <optional>

// Reads the network-settings replies of a chassis. Each reader writes its
// outputs in order and stops at the first part that is missing or out of
// range, returning false; outputs after that part keep their old values.
namespace EthernetReplyParser {
// "a.b.c.d" into four numbers.
bool readAddress(const QString& reply, std::array<qint16*, 4> out);
// "02-00-00-12-34-5C" into six numbers (hexadecimal parts).
bool readMac(const QString& reply, std::array<qint16*, 6> out);
// "address;mask;gateway", each dotted decimal, into twelve numbers.
bool readCurrentConfig(const QString& reply, std::array<qint16*, 12> out);
// A decimal number that fits 32 bits.
std::optional<qint32> readPort(const QString& reply);
// A decimal number that fits 16 bits.
std::optional<qint16> readFlag(const QString& reply);
}
