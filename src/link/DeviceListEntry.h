#pragma once

#include <QString>

// One entry of the device list (ComboListSN): the two fixed entries, a USB
// chassis ("<serial> - USB") and a network chassis ("<serial>   <model>    - IP").
// Whatever writes an entry or reads one back goes through here.
namespace DeviceListEntry {

inline constexpr const char* Demo = "Demo Mode";
inline constexpr const char* PromptEthernet = "Prompt Ethernet Connection";

QString usb(const QString& serialNumber);
QString network(const QString& serialNumber, const QString& model);

enum class Kind { Demo, PromptEthernet, Usb, Network };

struct Parsed {
    Kind kind = Kind::Network;
    // The entry without its link tag; a network entry keeps its model after the serial.
    QString serialText;
};

// Any entry that is neither fixed nor mentions "usb" (in any case) is taken for a network chassis.
Parsed parse(const QString& entry);

}
