#pragma once

#include <QString>
#include <QtGlobal>

// The chassis' own network settings, read and written the same way whichever
// link reaches the chassis (USB reports or Ethernet text commands); the
// Ethernet configuration dialog works through this alone.
//
// Addresses are four numbers, one per octet (0 to 255), most significant
// first; ports are 0 to 65535; flags are 1 on and 0 off, and a write takes any
// value but 0 as on. A read returns 1 with its outputs written, or 0 when the
// chassis did not answer or its reply could not be read; outputs not yet
// written keep their values. The two flag reads return the flag, or -1 when
// the chassis did not answer (0 on a closed USB link). A write returns 1 when
// it went out and 0 when the link refused it: over USB a value out of range,
// a closed link or no echo; the Ethernet link always returns 1, since a write
// the chassis refuses ends the application there.
class EthernetSettingsAccess {
public:
    virtual ~EthernetSettingsAccess() = default;

    // The stored settings, which take effect when the chassis restarts its network.
    virtual qint16 GetEthernet_IPAddress(qint16& b1, qint16& b2, qint16& b3, qint16& b4) = 0;
    virtual qint16 GetEthernet_SubNetMask(qint16& b1, qint16& b2, qint16& b3, qint16& b4) = 0;
    virtual qint16 GetEthernet_NetworkGateway(qint16& b1, qint16& b2, qint16& b3, qint16& b4) = 0;
    virtual qint16 GetEthernet_TCPIPPort(qint32& port) = 0;
    virtual qint16 GetEthernet_TELNETPort(qint32& port) = 0;
    virtual qint16 GetEthernet_SSHPort(qint32& port) = 0;
    virtual qint16 GetEthernet_SSHLoginName(QString& loginName) = 0;
    virtual qint16 GetEthernet_PWD(QString& password) = 0;
    virtual qint16 GetEthernet_UseDHCP() = 0;
    virtual qint16 GetEthernet_UsePWD() = 0;

    // What the chassis is using now.
    virtual qint16 GetEthernet_MACAddress(qint16& m1, qint16& m2, qint16& m3, qint16& m4, qint16& m5, qint16& m6) = 0;
    virtual qint16 GetEthernet_CurrentConfig(qint16& ip1, qint16& ip2, qint16& ip3, qint16& ip4,
                                             qint16& mask1, qint16& mask2, qint16& mask3, qint16& mask4,
                                             qint16& gw1, qint16& gw2, qint16& gw3, qint16& gw4) = 0;

    virtual qint16 SaveEthernet_IPAddress(qint16 b1, qint16 b2, qint16 b3, qint16 b4) = 0;
    virtual qint16 SaveEthernet_SubnetMask(qint16 b1, qint16 b2, qint16 b3, qint16 b4) = 0;
    virtual qint16 SaveEthernet_NetworkGateway(qint16 b1, qint16 b2, qint16 b3, qint16 b4) = 0;
    virtual qint16 SaveEthernet_TCPIPPort(qint32 port) = 0;
    virtual qint16 SaveEthernet_TELNETPort(qint32 port) = 0;
    virtual qint16 SaveEthernet_SSHPort(qint32 port) = 0;
    virtual qint16 SaveEthernet_SSHLoginName(const QString& loginName) = 0;
    virtual qint16 SaveEthernet_PWD(const QString& password) = 0;
    virtual qint16 SaveEthernet_UseDHCP(qint16 useDhcp) = 0;
    virtual qint16 SaveEthernet_UsePWD(qint16 usePwd) = 0;

    // After a store: restarts the chassis' network interface, which takes the stored settings,
    // or its whole processor (needed by chassis that also serve SSH). 1 when the request went out.
    virtual qint16 ResetDevice() = 0;
    virtual qint16 ResetCPU() = 0;
};
