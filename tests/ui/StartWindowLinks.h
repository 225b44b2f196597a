/*
 * Supplies a USB link and an Ethernet link with canned answers, which note how they were used.
 * Both write their notes into objects the test owns, a counter and an EthernetAnswers, so the
 * results can still be read once a link is destroyed. Those objects must outlive the link, which
 * holds just a pointer or a reference to them.
 */
#pragma once

#include "link/LinkContract.h"

#include <QStringList>
#include <memory>

// A USB link that lists the given chassis and records what it was asked.
class ListingUsbLink final : public UsbLink {
public:
    explicit ListingUsbLink(QString serials = {}, int* disconnects = nullptr)
        : serials_(std::move(serials)), disconnects_(disconnects) {}
    int GetConnectionStatus() override { return 0; }
    int Connect(const QString&) override { return 1; }
    int Disconnect() override
    {
        // The counter is optional; with the default null pointer the call still reports success.
        if (disconnects_)
            ++*disconnects_;
        return 1;
    }
    int Send_SCPI(const QString&, QString& reply) override { reply.clear(); return 0; }
    int Read_SN(QString&) override { return 0; }
    int Read_ModelName(QString&) override { return 0; }
    bool Check_Connection() override { return false; }
    int Get_Available_SN_List(QString& snList) override
    {
        snList = serials_;
        // Serials are separated by single spaces, so "A B" gives 2. The empty case is handled
        // apart because splitting an empty string yields one empty part, which would count as 1.
        return serials_.isEmpty() ? 0 : static_cast<int>(serials_.split(QLatin1Char(' ')).size());
    }
    int GetExtFirmware(qint16& a0, qint16& a1, qint16& a2, qint16& a3, QString& doc) override
    {
        a0 = a1 = a2 = a3 = 0;
        doc.clear();
        return 0;
    }
    int GetFirmware() override { return 0; }
    bool isBusy() const override { return false; }

private:
    QString serials_;
    int* disconnects_;
};

// What a fake Ethernet chassis answers, and what the link was set to when it was asked.
struct EthernetAnswers {
    QString snReply;   // GetSN: the ":SN?" reply, "" when the chassis is silent
    QString mnReply;   // GetMN
    int snQueries = 0;
    QString ipSeen, httpPortSeen, telnetPortSeen, pwdSeen, sshPwdSeen, sshUserSeen;
    // These start values stay until the first GetSN(), so a test can tell a field that was not
    // recorded from a recorded 0.
    int sshPortSeen = -1;
    qint16 protocolSeen = -1;
    qint16 telnetOpenSeen = 99;
};

// The settings are copied in GetSN() alone, so what a test reads is their state at the latest
// serial query; a change made after it does not show. Each query overwrites the copy, while
// snQueries keeps counting.
class RecordingEthernetLink final : public EthernetLink {
public:
    explicit RecordingEthernetLink(EthernetAnswers& script) : script_(script) {}
    int Send_SCPI(const QString&, QString& reply) override { reply = QStringLiteral("-1"); return 1; }
    QString GetSN() override
    {
        ++script_.snQueries;
        script_.ipSeen = DeviceIPAddress;
        script_.httpPortSeen = DeviceHttpPort;
        script_.telnetPortSeen = DeviceTelnetPort;
        script_.sshPortSeen = DeviceSSHPort;
        script_.pwdSeen = DevicePWD;
        script_.sshPwdSeen = DeviceSSH_PWD;
        script_.sshUserSeen = DeviceSSH_User;
        script_.protocolSeen = PreferedProtocol;
        script_.telnetOpenSeen = TelNetIsOpen;
        return script_.snReply;
    }
    QString GetMN() override { return script_.mnReply; }
    QString GetFirmware() override { return {}; }
    bool isBusy() const override { return false; }

private:
    EthernetAnswers& script_;
};
