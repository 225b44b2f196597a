#pragma once

#include "base/Flag.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

// Protocol codes of the Ethernet link.
enum EthernetProtocol : qint16 { ProtocolHttp = 0, ProtocolTelnet = 1, ProtocolSsh = 5 };

// One chassis found by network discovery: model, serial, IP, HTTP port, mask, gateway, MAC, Telnet port, SSH port.
using NetDeviceRecord = std::array<QString, 9>;

// Which chassis the application talks to and over which link; read by every part that sends commands.
struct ConnectionState {
    Flag IsConnected = False;
    Flag EthernetMode = False;
    Flag DemoMode = False;
    Flag UniversalFirmware = False;
    QString CurrentSN;
    QString EthIP, EthHttpPort, EthTelnetPort, EthSSHPort, EthPassword;
    QString EthSSHUser;
    qint16 EthProtocol = ProtocolHttp;
    QString StartUSBSN;
    QString StartEthernetSN;
    QString SelectedListIndex = QStringLiteral("-1");
    QString LastGoodListIndex = QStringLiteral("-1");
    QString DiscoveryText;
    QString ManualDeviceRecord;
    QString ModelFilter = QStringLiteral("KV");
    QString FamilyFilter = QStringLiteral("KV-X");
    QStringList USBSNList;
    QVector<NetDeviceRecord> NetDeviceTable;
    // The start window is open and no choice has handed over to the main window:
    // closing it then ends the application.
    Flag StartWindowOpen = False;
};

enum class LinkKind { Demo, Usb, Http, Telnet, Ssh };
