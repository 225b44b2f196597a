/*
 * Both classes answer at once with fixed values and hold no state of their own, so callers of the
 * link contract run unchanged without a device.
 */
#pragma once

#include "link/LinkContract.h"

// Stand-ins used when no real transport is registered (a build without a
// given link): every exchange fails the way a silent chassis does.
class UnavailableUsbLink final : public UsbLink {
public:
    int GetConnectionStatus() override { return 0; }
    int Connect(const QString&) override { return 0; }
    int Disconnect() override { return 0; }
    // The reply text is left as the caller passed it; only the status 0 tells that nothing came.
    int Send_SCPI(const QString&, QString&) override { return 0; }
    int Read_SN(QString&) override { return 0; }
    int Read_ModelName(QString&) override { return 0; }
    bool Check_Connection() override { return false; }
    int Get_Available_SN_List(QString& snList) override { snList.clear(); return 0; }
    int GetExtFirmware(qint16& a0, qint16& a1, qint16& a2, qint16& a3, QString& doc) override
    {
        a0 = a1 = a2 = a3 = 0;
        doc.clear();
        return 0;
    }
    int GetFirmware() override { return 0; }
    bool isBusy() const override { return false; }
};

class UnavailableEthernetLink final : public EthernetLink {
public:
    // The status is 1 even though nothing answered, so callers must look at the reply text to
    // notice the failure.
    int Send_SCPI(const QString&, QString& reply) override { reply = QStringLiteral("-1"); return 1; }
    QString GetSN() override { return {}; }
    QString GetMN() override { return {}; }
    QString GetFirmware() override { return {}; }
    bool isBusy() const override { return false; }
};
