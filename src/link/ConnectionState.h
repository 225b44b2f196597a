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

// What the start checks read of the chassis they accepted, and over which settings: the
// connection they lead to takes it instead of asking the same chassis the same again.
struct StartIdentity {
    bool held = false;
    QString serialReply;  // the ":SN?" reply as received
    QString model;        // the ":MN?" reply without "MN="
    QString address, httpPort, telnetPort, sshUser, password;
    int sshPort = 0;
    qint16 askedOver = 0;     // the protocol chosen
    qint16 answeredOver = 0;  // the protocol the link used in the end (Telnet may fall back)
};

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
    StartIdentity StartIdentityRead;
};

enum class LinkKind { Demo, Usb, Http, Telnet, Ssh };
