#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// How the Ethernet configuration dialog writes addresses: dotted decimal, and a MAC address as
// six upper-case two-digit hexadecimal numbers joined by "-".
namespace EthernetAddressText {
QString dotted(qint16 b1, qint16 b2, qint16 b3, qint16 b4);
QString mac(const std::array<qint16, 6>& bytes);
// The four parts of a dotted label copied into boxes first .. first+3; a label that is not four
// parts leaves its boxes as they are.
void copyDottedInto(const QString& label, std::array<QString, 12>& boxes, int first);
}
