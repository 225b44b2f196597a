#pragma once

#include "engine/AppCore.h"
#include "link/LinkContract.h"

#include <QHash>
#include <QStringList>
#include <memory>

// What a scripted chassis answers and what it was sent; shared by the link
// objects the core creates, so a test can keep talking to it.
struct ScriptedChassis {
    QHash<QString, QString> replies;  // command -> reply; missing commands answer "Unrecognized"
    QStringList sent;
    QString serial = QStringLiteral("SN12345");
    bool busy = false;
    bool usbAnswers = true;

    QString answer(const QString& command)
    {
        sent.append(command);
        return replies.value(command, QStringLiteral("Unrecognized"));
    }
    int count(const QString& command) const { return static_cast<int>(sent.count(command)); }
};

// An Ethernet link to the scripted chassis.
class ScriptedEthernetLink final : public EthernetLink {
public:
    explicit ScriptedEthernetLink(ScriptedChassis& chassis) : chassis_(chassis) {}
    int Send_SCPI(const QString& command, QString& reply) override
    {
        reply = chassis_.answer(command);
        return 1;
    }
    QString GetSN() override
    {
        chassis_.sent.append(QStringLiteral(":SN?"));
        return chassis_.serial;
    }
    QString GetMN() override { return QStringLiteral("KV-8SPX"); }
    QString GetFirmware() override { return {}; }
    bool isBusy() const override { return chassis_.busy; }

private:
    ScriptedChassis& chassis_;
};

// A USB link to the scripted chassis.
class ScriptedUsbLink final : public UsbLink {
public:
    explicit ScriptedUsbLink(ScriptedChassis& chassis) : chassis_(chassis) {}
    int GetConnectionStatus() override { return 1; }
    int Connect(const QString&) override { return 1; }
    int Disconnect() override { return 1; }
    int Send_SCPI(const QString& command, QString& reply) override
    {
        reply = chassis_.answer(command);
        return 1;
    }
    int Read_SN(QString& serial) override { serial = chassis_.serial; return 1; }
    int Read_ModelName(QString& model) override { model = QStringLiteral("KV-8SPX"); return 1; }
    bool Check_Connection() override
    {
        chassis_.sent.append(QStringLiteral("<check>"));
        return chassis_.usbAnswers;
    }
    int Get_Available_SN_List(QString& list) override { list = chassis_.serial; return 1; }
    int GetExtFirmware(qint16& a0, qint16& a1, qint16& a2, qint16& a3, QString& doc) override
    {
        a0 = a1 = a2 = a3 = 0;
        doc.clear();
        return 1;
    }
    int GetFirmware() override { return 1; }
    bool isBusy() const override { return chassis_.busy; }

private:
    ScriptedChassis& chassis_;
};

// Points every link of `core` at `chassis`.
inline void attachScriptedChassis(AppCore& core, ScriptedChassis& chassis)
{
    core.links.setEthernetFactory([&chassis] { return std::make_unique<ScriptedEthernetLink>(chassis); });
    core.links.setPollEthernetFactory([&chassis] { return std::make_unique<ScriptedEthernetLink>(chassis); });
    core.links.setUsbFactory([&chassis] { return std::make_unique<ScriptedUsbLink>(chassis); });
}

// A chassis connected over HTTP, as the connection manager leaves it.
inline void connectOverEthernet(AppCore& core)
{
    core.conn.EthernetMode = True;
    core.conn.IsConnected = True;
    core.display.setConnectionStatus(QStringLiteral("Connected"), QColor(0, 0, 255));
}
