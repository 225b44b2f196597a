#pragma once

#include "link/LinkContract.h"
#include "link/usb/HidBackend.h"
#include "link/usb/HidBackendFactory.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class HidExchange;

// The link to one chassis over USB HID: every exchange is one 65-byte request and the input
// reports read until the chassis echoes its opcode. Text commands travel in opcode 42; other
// opcodes read identity and firmware, reset the chassis and read or write its network settings,
// stored bytes and stored sequence. Waits let window events run; a call made from such an event
// while an exchange is under way first drives that exchange to its end.
class USB_Control final : public UsbLink {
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
    QString GetUSBDeviceName() const { return devicePath_; }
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
    quint8 ResetCPU();
    quint8 ResetCPU_BL();
    quint8 ResetDevice();

    // Network settings stored in the chassis.
    int GetEthernet_IPAddress(quint8& b1, quint8& b2, quint8& b3, quint8& b4);
    int GetEthernet_SubNetMask(quint8& b1, quint8& b2, quint8& b3, quint8& b4);
    int GetEthernet_NetworkGateway(quint8& b1, quint8& b2, quint8& b3, quint8& b4);
    int GetEthernet_TCPIPPort(int& port);
    int GetEthernet_TELNETPort(int& port);
    int GetEthernet_SSHPort(int& port);
    int GetEthernet_PWD(QString& pwd);
    int GetEthernet_SSHLoginName(QString& sshLoginName);
    int GetEthernet_UsePWD();
    int GetEthernet_UseDHCP();
    int GetEthernet_MACAddress(quint8& mac1, quint8& mac2, quint8& mac3, quint8& mac4, quint8& mac5, quint8& mac6);
    int GetEthernet_CurrentConfig(quint8& ip1, quint8& ip2, quint8& ip3, quint8& ip4,
                                  quint8& mask1, quint8& mask2, quint8& mask3, quint8& mask4,
                                  quint8& gateway1, quint8& gateway2, quint8& gateway3, quint8& gateway4);
    int SaveEthernet_IPAddress(quint8 b1, quint8 b2, quint8 b3, quint8 b4);
    int SaveEthernet_SubnetMask(quint8 b1, quint8 b2, quint8 b3, quint8 b4);
    int SaveEthernet_NetworkGateway(quint8 b1, quint8 b2, quint8 b3, quint8 b4);
    int SaveEthernet_TCPIPPort(int port);
    int SaveEthernet_TELNETPort(int port);
    int SaveEthernet_SSHPort(int port);
    int SaveEthernet_PWD(const QString& pwd);
    int SaveEthernet_SSHLoginName(const QString& sshLoginName);
    int SaveEthernet_UsePWD(int usePwd);
    int SaveEthernet_UseDHCP(int useDhcp);

    // Stored bytes and the stored sequence.
    int Set_Address(int address);
    int Get_Address();
    int WriteEEPROM_LastByte(int value);
    int GetSequence_Dwell(int stepNo);
    int GetSequence_DwellUnits(int stepNo);

    // True while an exchange, or an operation made of several, is under way.
    bool isBusy() const override { return current_ != nullptr || operationDepth_ > 0; }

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

    int readOctets(quint8 subCode, std::initializer_list<quint8*> octets);
    int readPort(quint8 subCode, int& port);
    int readLengthText(quint8 subCode, QString& text);
    int readFlag(quint8 subCode);
    int readBytes(quint8 opcode, std::initializer_list<quint8*> values);
    static int copyBytes(const std::optional<HidReport>& reply, std::initializer_list<quint8*> values);
    int saveSetting(quint8 subCode, const QByteArray& values);
    int savePort(quint8 subCode, int port);
    int saveText(quint8 subCode, const QString& text);
    int readDwellReport(int stepNo, HidReport& reply);
    quint8 reset(const HidReport& request, int waitMs, OnFailedWrite onFailedWrite);

    std::unique_ptr<HidBackend> backend_;
    std::unique_ptr<HidDevice> device_;
    int status_ = 0;
    qint16 firmwareNumber_ = 0;
    QString devicePath_;
    HidExchange* current_ = nullptr;
    int operationDepth_ = 0;
    int shortWaitMs_ = 1000;
    int longWaitMs_ = 3000;
};
