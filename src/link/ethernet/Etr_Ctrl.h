#pragma once

#include "link/ConnectionState.h"
#include "link/EthernetSettingsAccess.h"
#include "link/LinkContract.h"
#include "link/LinkOperator.h"
#include "link/ethernet/EthernetTimings.h"
#include "link/ethernet/ExchangeSequencer.h"
#include "link/ethernet/SshKnownHosts.h"
#include "link/ethernet/SshTransport.h"
#include "link/ethernet/TelnetSession.h"

#include <QString>

// The chassis over Ethernet: sends each command over HTTP, Telnet or SSH as
// PreferedProtocol says, answers the identity queries and carries the
// chassis' network-settings commands.
class Etr_Ctrl final : public EthernetLink, public EthernetSettingsAccess {
public:
    explicit Etr_Ctrl(LinkOperator op = {});

    // Shortened by tests; the defaults are the real time-outs.
    EthernetTimings timings;
    SshKnownHosts knownHosts;

    // The link contract.
    int Send_SCPI(const QString& command, QString& reply) override;
    QString GetSN() override;
    QString GetMN() override;
    QString GetFirmware() override;
    bool isBusy() const override { return sequencer_.busy(); }
    void setReplyWaitMs(int ms) override { timings.setReplyWaits(ms); }
    void closeSessions() override;
    EthernetSettingsAccess* ethernetSettings() override { return this; }

    qint16 Read_SN(QString& serialNumber);
    qint16 Read_ModelName(QString& modelName);
    qint16 ResetCPU() override;
    qint16 ResetDevice() override;
    // Settings send; "0" (after telling the operator and ending the application) when it failed.
    QString SendData(const QString& command);

    qint16 OpenTelNet();
    qint16 CloseTelNet();
    // 1 opened; -2 connection refused or failed (also a refused host key); -3 login refused; -4 no channel.
    int OpenSSH();
    int CloseSSH();
    // Why the last OpenSSH refused the host key (empty otherwise); already shown to the operator.
    QString hostKeyMessage() const { return hostKeyMessage_; }
    bool hostKeyRefused() const override { return PreferedProtocol == ProtocolSsh && !hostKeyMessage_.isEmpty(); }
    bool lastExchangeReached() const override { return reached_; }

    // Network settings of the chassis as text commands: reads through QueryDevice (0 also on a
    // malformed reply, -1 for a flag), writes through SendData (always 1).
    qint16 GetEthernet_IPAddress(qint16& b1, qint16& b2, qint16& b3, qint16& b4) override;
    qint16 GetEthernet_SubNetMask(qint16& b1, qint16& b2, qint16& b3, qint16& b4) override;
    qint16 GetEthernet_NetworkGateway(qint16& b1, qint16& b2, qint16& b3, qint16& b4) override;
    qint16 GetEthernet_TCPIPPort(qint32& port) override;
    qint16 GetEthernet_TELNETPort(qint32& port) override;
    qint16 GetEthernet_SSHPort(qint32& port) override;
    qint16 GetEthernet_SSHLoginName(QString& loginName) override;
    qint16 GetEthernet_PWD(QString& password) override;
    qint16 GetEthernet_UseDHCP() override;
    qint16 GetEthernet_UsePWD() override;
    qint16 GetEthernet_MACAddress(qint16& m1, qint16& m2, qint16& m3, qint16& m4, qint16& m5, qint16& m6) override;
    qint16 GetEthernet_CurrentConfig(qint16& ip1, qint16& ip2, qint16& ip3, qint16& ip4, qint16& mask1, qint16& mask2,
                                     qint16& mask3, qint16& mask4, qint16& gw1, qint16& gw2, qint16& gw3,
                                     qint16& gw4) override;
    qint16 SaveEthernet_IPAddress(qint16 b1, qint16 b2, qint16 b3, qint16 b4) override;
    qint16 SaveEthernet_SubnetMask(qint16 b1, qint16 b2, qint16 b3, qint16 b4) override;
    qint16 SaveEthernet_NetworkGateway(qint16 b1, qint16 b2, qint16 b3, qint16 b4) override;
    qint16 SaveEthernet_TCPIPPort(qint32 port) override;
    qint16 SaveEthernet_TELNETPort(qint32 port) override;
    qint16 SaveEthernet_SSHPort(qint32 port) override;
    qint16 SaveEthernet_SSHLoginName(const QString& loginName) override;
    qint16 SaveEthernet_PWD(const QString& password) override;
    qint16 SaveEthernet_UseDHCP(qint16 useDhcp) override;
    qint16 SaveEthernet_UsePWD(qint16 usePwd) override;

    // ";PWD=<password>;" when a device password is set, else empty.
    QString PasswordSuffix() const;

private:
    QString QueryDevice(const QString& command);
    QString HttpQuery(const QString& command);
    QString HttpSend(const QString& command);
    QString httpTries(const QString& command, bool trimFirst, const QString& failure);
    QString SshQuery(const QString& command);
    QString SshSend(const QString& command);
    bool ensureTelnetWithRetry();
    TelnetSession::Address telnetAddress() const;
    void showSshFailure(int code);

    LinkOperator op_;
    ExchangeSequencer sequencer_;
    TelnetSession telnet_{sequencer_, timings, TelNetIsOpen};
    SshTransport ssh_;
    QString hostKeyMessage_;
    bool reached_ = true;
};
