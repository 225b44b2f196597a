#pragma once

#include <QString>
#include <array>

// What the Ethernet configuration dialog's editable fields hold, as the operator typed them.
// Boxes 0-3 are the static IP address, 4-7 the subnet mask, 8-11 the gateway.
struct EthernetFormValues {
    std::array<QString, 12> boxes;
    QString httpPort;
    QString telnetPort;
    QString sshPort;
    QString sshLogin;
    QString password;
    bool usePassword = false;
    bool useDhcp = false;
};

// The configuration the chassis is using now, as its labels show it (empty when not read).
struct EthernetCurrentConfig {
    QString ipAddress;
    QString subnetMask;
    QString gateway;
    QString macAddress;
};
