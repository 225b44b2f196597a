#pragma once

#include "link/DiscoveryService.h"
#include "link/LinkContract.h"
#include "link/LinkSet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

// Attached USB chassis as a fake USB link sees them; tests keep this and inspect it.
struct UsbBench {
    struct Device {
        QString serial;
        QString model;
        QString productId;   // reply to "ProductID?"
        qint16 modelId = 0;  // second value of the firmware record
        char code0 = 'A', code1 = 'B';
    };
    QList<Device> devices;
    QString snListOverride;  // when set, reported instead of the devices' serials
    bool silent = false;     // Send_SCPI gets no reply
    bool throwOnList = false;
    // Called before the serials are collected, so devices it adds or removes already count in that
    // same listing.
    std::function<void()> duringList;  // runs inside Get_Available_SN_List
    QStringList calls;
    QStringList sent;

    // Gives the first device with this serial, or null. The pointer leads into devices, so it
    // holds only as long as that list is not changed.
    const Device* find(const QString& serial) const
    {
        for (const Device& d : devices)
            if (d.serial == serial)
                return &d;
        return nullptr;
    }
};

// A USB link over a UsbBench.
class BenchUsbLink final : public UsbLink {
public:
    explicit BenchUsbLink(UsbBench& bench) : bench_(bench) {}

    int GetConnectionStatus() override { return open_ ? 1 : 0; }
    int Connect(const QString& serial) override
    {
        bench_.calls.append(QStringLiteral("Connect ") + serial);
        // An unknown serial gives null, so a failed Connect also ends a connection that was open
        // before.
        open_ = bench_.find(serial);
        return open_ ? 1 : 0;
    }
    int Disconnect() override
    {
        bench_.calls.append(QStringLiteral("Disconnect"));
        open_ = nullptr;
        return 1;
    }
    int Send_SCPI(const QString& command, QString& reply) override
    {
        // Recorded before the checks, so a test also sees commands that got no reply. On failure
        // reply is left as it was.
        bench_.sent.append(command);
        if (!open_ || bench_.silent)
            return 0;
        reply = command == QLatin1String("ProductID?") ? open_->productId : QStringLiteral("OK");
        return 1;
    }
    int Read_SN(QString& serial) override
    {
        if (!open_)
            return 0;
        serial = open_->serial;
        return 1;
    }
    int Read_ModelName(QString& model) override
    {
        if (!open_)
            return 0;
        model = open_->model;
        return 1;
    }
    bool Check_Connection() override { return open_ != nullptr; }
    int Get_Available_SN_List(QString& snList) override
    {
        // Thrown ahead of the hook, so duringList does not run when both are set.
        if (bench_.throwOnList)
            throw std::runtime_error("enumeration failed");
        if (bench_.duringList)
            bench_.duringList();
        QStringList serials;
        for (const UsbBench::Device& d : bench_.devices)
            serials.append(d.serial);
        snList = bench_.snListOverride.isEmpty() ? serials.join(QLatin1Char(' ')) : bench_.snListOverride;
        // Counts the text actually reported: serials 11 and 12 give "11 12" and 2, an empty list
        // gives 0, and an override is counted by its own words.
        return static_cast<int>(snList.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    }
    int GetExtFirmware(qint16& a0, qint16& a1, qint16& a2, qint16& a3, QString& doc) override
    {
        // Set even without a connection; the return value tells whether the record is valid.
        a0 = 1;
        a1 = open_ ? open_->modelId : 0;
        a2 = open_ ? open_->code0 : 0;
        a3 = open_ ? open_->code1 : 0;
        doc.clear();
        return open_ ? 1 : 0;
    }
    int GetFirmware() override { return open_ ? 1 : 0; }
    bool isBusy() const override { return false; }

private:
    UsbBench& bench_;
    const UsbBench::Device* open_ = nullptr;
};

// What a fake Ethernet chassis answers, and the link settings it saw when asked.
struct EthernetBench {
    QString snReply;  // GetSN: empty means no answer
    QString mnReply;
    // Zero and above are protocols to switch to, so "none" needs a negative value.
    qint16 fallBackTo = -1;  // protocol the link drops to while asking, -1 none
    QString seenIp, seenHttpPort, seenTelnetPort, seenPassword;
    qint16 seenProtocol = -1;
};

class BenchEthernetLink final : public EthernetLink {
public:
    explicit BenchEthernetLink(EthernetBench& bench) : bench_(bench) {}
    int Send_SCPI(const QString&, QString& reply) override { reply = QStringLiteral("-1"); return 1; }
    QString GetSN() override
    {
        // The settings are copied before the fallback below, so seenProtocol is the one in force
        // when the question was asked.
        bench_.seenIp = DeviceIPAddress;
        bench_.seenHttpPort = DeviceHttpPort;
        bench_.seenTelnetPort = DeviceTelnetPort;
        bench_.seenPassword = DevicePWD;
        bench_.seenProtocol = PreferedProtocol;
        if (bench_.fallBackTo >= 0)
            PreferedProtocol = bench_.fallBackTo;
        return bench_.snReply;
    }
    QString GetMN() override { return bench_.mnReply; }
    QString GetFirmware() override { return {}; }
    bool isBusy() const override { return false; }

private:
    EthernetBench& bench_;
};

// A network search that "receives" the scripted replies as soon as it is started.
class ScriptedDiscovery final : public DiscoveryService {
public:
    explicit ScriptedDiscovery(QString& discoveryText) : text_(discoveryText) {}
    QStringList replies;
    int searches = 0;
    int closes = 0;
    void prepareAndSearch() override
    {
        ++searches;
        // A text from discoveryReply() already ends in a line break, so this one adds an empty
        // line between replies.
        for (const QString& reply : std::as_const(replies))
            text_ += reply + QStringLiteral("\r\n");
    }
    void closeReceiver() override { ++closes; }

private:
    QString& text_;
};

inline void installBenchLinks(LinkSet& links, UsbBench& usb, EthernetBench& eth)
{
    links.setUsbFactory([&usb] { return std::make_unique<BenchUsbLink>(usb); });
    links.setEthernetFactory([&eth] { return std::make_unique<BenchEthernetLink>(eth); });
}

// A discovery reply in the chassis' own layout.
inline QString discoveryReply(const QString& model, const QString& serial, const QString& addressLine)
{
    return QStringLiteral("Model Name: ") + model + QStringLiteral("\r\nSerial Number: ") + serial
        + QStringLiteral("\r\n") + addressLine + QStringLiteral("\r\nSubnet Mask= 255.0.0.0\r\nNetwork Gateway= 127.0.0.1\r\nMac Address= 00-11-22-33-44-55\r\n");
}
