#pragma once

#include "link/EthernetSettingsAccess.h"
#include "link/LinkContract.h"
#include "link/usb/HidBackend.h"
#include "link/usb/HidBackendFactory.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class HidExchange;

// The link to one chassis over USB HID: every exchange is one 65-byte request and the input
// reports read until the chassis echoes its opcode. Text commands travel in opcode 42; other
// opcodes read identity and firmware, reset the chassis and read or write its network settings,
// stored bytes and stored sequence. Waits let window events run; a call made from such an event
// while an exchange is under way first drives that exchange to its end.
class USB_Control final : public UsbLink, public EthernetSettingsAccess, public UsbFirmwareAccess {
public:
    static constexpr int MaxCommandLength = 63;
    static constexpr int CommandTooLong = 99;

    explicit USB_Control(std::unique_ptr<HidBackend> backend = makeHidBackend());
    ~USB_Control() override;

    // Connecting and finding chassis.
    int GetConnectionStatus() override { return status_; }
    int Connect(const QString& serialNumber) override;
    int ConnectByAddress(int address);
    int Disconnect() override;
    int Get_Available_SN_List(QString& snList) override;
    int Get_Available_Address_List(QString& addressList);
    QString GetUSBDeviceName() const override { return devicePath_; }
    // The firmware number read when the link was last opened by Connect.
    qint16 FirmwareNumber() const { return firmwareNumber_; }

    // Text commands and identity.
    int Send_SCPI(const QString& command, QString& reply) override;
    int Read_SN(QString& serialNumber) override;
    int Read_ModelName(QString& modelName) override;
    int GetFirmware() override;
    int GetExtFirmware(qint16& a0, qint16& a1, qint16& a2, qint16& a3, QString& docFirmware) override;
    bool Check_Connection() override;
    bool GetUSBConnectionStatus() { return Check_Connection(); }
    qint16 ResetCPU() override;
    qint16 ResetCPU_BL() override;
    qint16 ResetDevice() override;

    // Network settings stored in the chassis, as settings reports (opcodes 250 to 253). An octet
    // outside 0 to 255, a port outside 0 to 65535 or a text longer than a report holds is
    // refused unsent (0).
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

    // Stored bytes and the stored sequence.
    int Set_Address(int address);
    int Get_Address();
    int WriteEEPROM_LastByte(int value) override;
    int GetSequence_Dwell(int stepNo);
    int GetSequence_DwellUnits(int stepNo);

    // True while an exchange, or an operation made of several, is under way.
    bool isBusy() const override { return current_ != nullptr || operationDepth_ > 0; }
    EthernetSettingsAccess* ethernetSettings() override { return this; }
    UsbFirmwareAccess* firmwareAccess() override { return this; }
    void setReplyWaitMs(int ms) override { setWaitTimes(ms, ms); }

    // The boot loader, on a device of its own so that the link's state stays as Disconnect left it.
    bool OpenBootLoader(const QString& devicePath) override;
    int SendBootLoaderRecord(const QByteArray& record, int timeoutMs) override;
    void CloseBootLoader() override;

    // Shortens the 1000 ms and 3000 ms waits (tests only).
    void setWaitTimes(int shortWaitMs, int longWaitMs);

private:
    // What one request brought back.
    struct Outcome {
        bool written = false;
        bool echoed = false;
        HidReport last;  // the last report read; zeros when none arrived
    };
    // Whether a request whose write failed still waits for a reply.
    enum class OnFailedWrite { ReadAnyway, GiveUp };
    // Counts an operation made of several exchanges as busy for its whole length.
    class OperationScope;

    Outcome exchange(HidDevice& device, const HidReport& request, int waitMs,
                     OnFailedWrite onFailedWrite = OnFailedWrite::ReadAnyway);
    void awaitIdle();
    QList<HidDeviceInfo> attachedChassis();
    // Opens each attached chassis in turn for `visit`; returns how many are attached.
    int probeAttachedChassis(const std::function<void(HidDevice&)>& visit);
    // The reply to `request` after a short wait, when the chassis echoed it.
    std::optional<HidReport> echoedReply(const HidReport& request);
    bool openDevicePath(const QString& path);
    void closeDevice();

    int sendScpiOn(HidDevice& device, const QString& command, QString& reply);
    int readTextOn(HidDevice& device, quint8 opcode, QString& text);
    int extFirmwareOn(HidDevice& device, qint16& a0, qint16& a1, qint16& a2, qint16& a3, QString& docFirmware);
    int storedAddressOn(HidDevice& device);

    qint16 readOctets(quint8 subCode, std::initializer_list<qint16*> octets);
    qint16 readPort(quint8 subCode, qint32& port);
    qint16 readLengthText(quint8 subCode, QString& text);
    qint16 readFlag(quint8 subCode);
    qint16 readBytes(quint8 opcode, std::initializer_list<qint16*> values);
    static qint16 copyBytes(const std::optional<HidReport>& reply, std::initializer_list<qint16*> values);
    qint16 saveSetting(quint8 subCode, const QByteArray& values);
    qint16 saveOctets(quint8 subCode, std::initializer_list<qint16> octets);
    qint16 savePort(quint8 subCode, qint32 port);
    qint16 saveText(quint8 subCode, const QString& text);
    int readDwellReport(int stepNo, HidReport& reply);
    qint16 reset(const HidReport& request, int waitMs, OnFailedWrite onFailedWrite);

    std::unique_ptr<HidBackend> backend_;
    std::unique_ptr<HidDevice> device_;
    std::unique_ptr<HidDevice> bootLoader_;
    int status_ = 0;
    qint16 firmwareNumber_ = 0;
    QString devicePath_;
    HidExchange* current_ = nullptr;
    int operationDepth_ = 0;
    int shortWaitMs_ = 1000;
    int longWaitMs_ = 3000;
};
