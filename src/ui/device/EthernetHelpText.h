#pragma once

#include <QString>

// The explanation shown in the Ethernet configuration dialog's help panel.
namespace EthernetHelpText {
QString text();
}
