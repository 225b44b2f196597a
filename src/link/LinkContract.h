#pragma once

#include "link/EthernetSettingsAccess.h"
#include "link/UsbFirmwareAccess.h"

#include <QString>

// The reply text of an Ethernet link whose chassis did not answer.
inline constexpr char EthernetNoAnswer[] = "-1";

// The transports' own contracts. Status codes: 1 success, 0 failure, other values
// as each operation documents; a reply text "-1" from an Ethernet link means the
// chassis did not answer. Replies come without trailing line ends.
//
// Adding a link: the command path knows only ChassisLink (link/ChassisLink.h). A new
// kind of link implements it: send() returns the status code and the reply ("999"
// when none came), capabilities() says how it differs (whether its status code is
// recorded, whether commands go out in capitals, whether it opens by serial number,
// whether it keeps sessions), and it returns its network settings
// (EthernetSettingsAccess) or firmware access (UsbFirmwareAccess) when it has them;
// then LinkRouter::linkFor hands it out for the connection state that selects it.
// The demo chassis (link/demo/DemoLink.h) is such a link. A transport that fits
// one of the two shapes below instead implements UsbLink or EthernetLink, is
// created by a factory in LinkSet (link/LinkSet.h; tests register their fakes
// there) and reaches the command path through the adapters of link/LinkAdapters.h.
// While an exchange is under way isBusy() is true: the command path never
// starts a second exchange on a busy link (the poll skips its tick instead).

// A chassis reached over USB HID, opened by serial number.
class UsbLink {
public:
    virtual ~UsbLink() = default;
    virtual int GetConnectionStatus() = 0;                 // 1 open, 0 closed
    virtual int Connect(const QString& serialNumber) = 0;  // 0 failure, 1 or 2 success
    virtual int Disconnect() = 0;
    virtual int Send_SCPI(const QString& command, QString& reply) = 0;  // 1 reply, 0 none, 99 too long
    virtual int Read_SN(QString& serialNumber) = 0;
    virtual int Read_ModelName(QString& modelName) = 0;
    virtual bool Check_Connection() = 0;
    // Serial numbers of the attached chassis, separated by single blanks; returns their count.
    virtual int Get_Available_SN_List(QString& snList) = 0;
    // Firmware number; a0..a3 are bytes 2..5 of the firmware record (a1 the model ID,
    // a2 a3 the firmware code characters), docFirmware its printable form.
    virtual int GetExtFirmware(qint16& a0, qint16& a1, qint16& a2, qint16& a3, QString& docFirmware) = 0;
    virtual int GetFirmware() = 0;
    virtual bool isBusy() const = 0;
    // The chassis' network settings over this link; nullptr when the link cannot reach them.
    virtual EthernetSettingsAccess* ethernetSettings() { return nullptr; }
    // The chassis' boot loader and what leads to it; nullptr when the link cannot update firmware.
    virtual UsbFirmwareAccess* firmwareAccess() { return nullptr; }
    // How long each exchange waits for the chassis' reply, in place of the link's own waits.
    virtual void setReplyWaitMs(int ms) { (void)ms; }
};

// A chassis reached over Ethernet; its public settings are set by the connection manager.
class EthernetLink {
public:
    virtual ~EthernetLink() = default;
    QString DeviceIPAddress;
    QString DeviceHttpPort = QStringLiteral("80");
    QString DeviceTelnetPort;
    int DeviceSSHPort = 22;
    QString DeviceSSH_User;
    QString DeviceSSH_PWD;
    QString DevicePWD;
    qint16 PreferedProtocol = 0;
    // -1 while a Telnet or SSH session is open; cleared by whoever changes the
    // settings above, so that the next exchange opens a session to the new ones.
    qint16 TelNetIsOpen = 0;
    qint16 SshIsOpen = 0;

    virtual int Send_SCPI(const QString& command, QString& reply) = 0;  // reply "-1": no answer
    virtual QString GetSN() = 0;  // ":SN?" reply, empty when the chassis did not answer
    virtual QString GetMN() = 0;  // ":MN?" reply without "MN=", empty when no answer
    virtual QString GetFirmware() = 0;
    virtual bool isBusy() const = 0;
    // Ends any open Telnet or SSH session, so that no connection to this chassis
    // outlives the choice of another; the next exchange opens a new one.
    virtual void closeSessions()
    {
        TelNetIsOpen = 0;
        SshIsOpen = 0;
    }
    // The chassis' network settings over this link; nullptr when the link cannot reach them.
    virtual EthernetSettingsAccess* ethernetSettings() { return nullptr; }
    // True when the last session was refused because the chassis' SSH host key changed.
    // The operator has been shown that refusal, which says all there is to say.
    virtual bool hostKeyRefused() const { return false; }
    // False when the last exchange could not open a connection to the chassis at all (refused
    // or timed out): a chassis that cannot be reached, not one that stays silent.
    virtual bool lastExchangeReached() const { return true; }
    // How long each exchange waits for the chassis' reply (HTTP: each step of a try), in place
    // of the link's own waits; opening a session keeps its own.
    virtual void setReplyWaitMs(int ms) { (void)ms; }
};
