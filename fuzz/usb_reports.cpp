// The input reports of a USB chassis as the USB link reads them (USB_Control: connecting, text
// commands, identity, firmware, stored bytes, network settings, the stored sequence, the search
// for attached chassis and the boot loader), through a HID device that answers each request with
// the next 64 bytes of the input: bytes 1 to 64 of one report. A first byte of 0 stands for the
// request's own opcode; another opcode is a stray report, and the next one follows it.
#include "link/usb/USB_Control.h"

#include "FuzzInput.h"

namespace {

class ScriptedReplies {
public:
    explicit ScriptedReplies(QByteArray input) : input_(std::move(input)) {}

    void requested(quint8 opcode)
    {
        opcode_ = opcode;
        pending_ = true;
    }

    HidDevice::ReadResult next(HidReport& report)
    {
        if (!pending_ || at_ >= input_.size())
            return HidDevice::ReadError;
        const QByteArray chunk = input_.mid(at_, HidReport::Size - 1);
        at_ += chunk.size();
        report = HidReport();
        report.put(1, chunk);
        if (report[1] == 0)
            report[1] = opcode_;
        pending_ = report[1] != opcode_;
        return HidDevice::ReadReport;
    }

private:
    QByteArray input_;
    qsizetype at_ = 0;
    quint8 opcode_ = 0;
    bool pending_ = false;
};

class ScriptedDevice final : public HidDevice {
public:
    explicit ScriptedDevice(ScriptedReplies& replies) : replies_(replies) {}
    bool write(const HidReport& report) override
    {
        if (closed_)
            return false;
        replies_.requested(report.opcode());
        return true;
    }
    ReadResult read(HidReport& report, int) override { return closed_ ? ReadError : replies_.next(report); }
    void close() override { closed_ = true; }

private:
    ScriptedReplies& replies_;
    bool closed_ = false;
};

class ScriptedBackend final : public HidBackend {
public:
    explicit ScriptedBackend(ScriptedReplies& replies) : replies_(replies) {}
    QList<HidDeviceInfo> enumerate(quint16, quint16) override
    {
        return {{QStringLiteral("fuzz"), QStringLiteral("1")}};
    }
    std::unique_ptr<HidDevice> open(const QString&) override { return std::make_unique<ScriptedDevice>(replies_); }

private:
    ScriptedReplies& replies_;
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptedReplies replies(FuzzInput::bytes(data, size));
    USB_Control link(std::make_unique<ScriptedBackend>(replies));
    link.setWaitTimes(1, 1);
    if (link.Connect(QString()) != 1)
        return 0;
    QString text;
    link.Send_SCPI(QStringLiteral(":SN?"), text);
    link.Read_ModelName(text);
    qint16 a[12] = {};
    link.GetExtFirmware(a[0], a[1], a[2], a[3], text);
    link.Get_Address();
    link.GetEthernet_IPAddress(a[0], a[1], a[2], a[3]);
    link.GetEthernet_SubNetMask(a[0], a[1], a[2], a[3]);
    link.GetEthernet_NetworkGateway(a[0], a[1], a[2], a[3]);
    qint32 port = 0;
    link.GetEthernet_TCPIPPort(port);
    link.GetEthernet_TELNETPort(port);
    link.GetEthernet_SSHPort(port);
    link.GetEthernet_SSHLoginName(text);
    link.GetEthernet_PWD(text);
    link.GetEthernet_UseDHCP();
    link.GetEthernet_UsePWD();
    link.GetEthernet_MACAddress(a[0], a[1], a[2], a[3], a[4], a[5]);
    link.GetEthernet_CurrentConfig(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]);
    link.GetSequence_Dwell(1);
    link.GetSequence_DwellUnits(1);
    link.Get_Available_SN_List(text);
    if (link.OpenBootLoader(QStringLiteral("fuzz")))
        link.SendBootLoaderRecord(QByteArrayLiteral(":00000001FF"), 1);
    return 0;
}
