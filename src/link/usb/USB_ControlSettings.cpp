// Network settings, stored bytes and stored-sequence reads of USB_Control.
#include "link/usb/USB_Control.h"

namespace {

enum Opcode : quint8 {
    OpWriteStoredByte = 21,
    OpReadDwell = 205,
    OpWriteSetting = 250,
    OpReadSetting = 251,
    OpReadMac = 252,
    OpReadConfigInUse = 253,
};

enum SubCode : quint8 {
    SubIpAddress = 201,
    SubSubnetMask = 202,
    SubGateway = 203,
    SubHttpPort = 204,
    SubUsePassword = 205,
    SubPassword = 206,
    SubUseDhcp = 207,
    SubTelnetPort = 214,
    SubSshPort = 215,
    SubSshLoginName = 216,
};

constexpr quint8 StoreMarker = 122;
constexpr quint8 AddressStorage = 40;
constexpr quint8 LastByteStorage = 255;
// A written text is its length byte (byte 3) and its characters from byte 4 to byte 64.
constexpr int MaxSettingTextLength = HidReport::Size - 4;

}

std::optional<HidReport> USB_Control::echoedReply(const HidReport& request)
{
    awaitIdle();
    if (!device_)
        return std::nullopt;
    const Outcome outcome = exchange(*device_, request, shortWaitMs_);
    if (!outcome.echoed)
        return std::nullopt;
    return outcome.last;
}

// Bytes 2, 3, ... of the reply into `values`; 1 when there was a reply, else 0.
int USB_Control::copyBytes(const std::optional<HidReport>& reply, std::initializer_list<quint8*> values)
{
    if (!reply)
        return 0;
    int index = 2;
    for (quint8* value : values)
        *value = (*reply)[index++];
    return 1;
}

int USB_Control::readOctets(quint8 subCode, std::initializer_list<quint8*> octets)
{
    return copyBytes(echoedReply(HidReport::request(OpReadSetting, {subCode})), octets);
}

int USB_Control::readBytes(quint8 opcode, std::initializer_list<quint8*> values)
{
    return copyBytes(echoedReply(HidReport::request(opcode)), values);
}

int USB_Control::readPort(quint8 subCode, int& port)
{
    const std::optional<HidReport> reply = echoedReply(HidReport::request(OpReadSetting, {subCode}));
    if (!reply)
        return 0;
    port = reply->word(2);
    return 1;
}

int USB_Control::readLengthText(quint8 subCode, QString& text)
{
    const std::optional<HidReport> reply = echoedReply(HidReport::request(OpReadSetting, {subCode}));
    if (!reply)
        return 0;
    text = reply->textOfLength(3, (*reply)[2]);
    return 1;
}

int USB_Control::readFlag(quint8 subCode)
{
    awaitIdle();
    if (!device_)
        return 0;
    const Outcome outcome = exchange(*device_, HidReport::request(OpReadSetting, {subCode}), shortWaitMs_);
    return outcome.echoed ? outcome.last[2] : -1;
}

int USB_Control::saveSetting(quint8 subCode, const QByteArray& values)
{
    awaitIdle();
    if (!device_)
        return 0;
    HidReport request = HidReport::request(OpWriteSetting, {subCode});
    request.put(3, values);
    return exchange(*device_, request, shortWaitMs_).echoed ? 1 : 0;
}

int USB_Control::savePort(quint8 subCode, int port)
{
    if (port < 0 || port > 0xFFFF)
        return 0;
    const char high = static_cast<char>(port / 256);
    const char low = static_cast<char>(port % 256);
    return saveSetting(subCode, QByteArray{} + high + low);
}

int USB_Control::saveText(quint8 subCode, const QString& text)
{
    if (text.size() > MaxSettingTextLength)
        return 0;
    return saveSetting(subCode, static_cast<char>(text.size()) + text.toLatin1());
}

int USB_Control::GetEthernet_IPAddress(quint8& b1, quint8& b2, quint8& b3, quint8& b4)
{
    return readOctets(SubIpAddress, {&b1, &b2, &b3, &b4});
}

int USB_Control::GetEthernet_SubNetMask(quint8& b1, quint8& b2, quint8& b3, quint8& b4)
{
    return readOctets(SubSubnetMask, {&b1, &b2, &b3, &b4});
}

int USB_Control::GetEthernet_NetworkGateway(quint8& b1, quint8& b2, quint8& b3, quint8& b4)
{
    return readOctets(SubGateway, {&b1, &b2, &b3, &b4});
}

int USB_Control::GetEthernet_TCPIPPort(int& port)
{
    return readPort(SubHttpPort, port);
}

int USB_Control::GetEthernet_TELNETPort(int& port)
{
    return readPort(SubTelnetPort, port);
}

int USB_Control::GetEthernet_SSHPort(int& port)
{
    return readPort(SubSshPort, port);
}

int USB_Control::GetEthernet_PWD(QString& pwd)
{
    return readLengthText(SubPassword, pwd);
}

int USB_Control::GetEthernet_SSHLoginName(QString& sshLoginName)
{
    return readLengthText(SubSshLoginName, sshLoginName);
}

int USB_Control::GetEthernet_UsePWD()
{
    return readFlag(SubUsePassword);
}

int USB_Control::GetEthernet_UseDHCP()
{
    return readFlag(SubUseDhcp);
}

int USB_Control::GetEthernet_MACAddress(quint8& mac1, quint8& mac2, quint8& mac3, quint8& mac4, quint8& mac5, quint8& mac6)
{
    return readBytes(OpReadMac, {&mac1, &mac2, &mac3, &mac4, &mac5, &mac6});
}

int USB_Control::GetEthernet_CurrentConfig(quint8& ip1, quint8& ip2, quint8& ip3, quint8& ip4,
                                           quint8& mask1, quint8& mask2, quint8& mask3, quint8& mask4,
                                           quint8& gateway1, quint8& gateway2, quint8& gateway3, quint8& gateway4)
{
    return readBytes(OpReadConfigInUse, {&ip1, &ip2, &ip3, &ip4, &mask1, &mask2, &mask3, &mask4,
                                         &gateway1, &gateway2, &gateway3, &gateway4});
}

int USB_Control::SaveEthernet_IPAddress(quint8 b1, quint8 b2, quint8 b3, quint8 b4)
{
    return saveSetting(SubIpAddress, QByteArray{} + char(b1) + char(b2) + char(b3) + char(b4));
}

int USB_Control::SaveEthernet_SubnetMask(quint8 b1, quint8 b2, quint8 b3, quint8 b4)
{
    return saveSetting(SubSubnetMask, QByteArray{} + char(b1) + char(b2) + char(b3) + char(b4));
}

int USB_Control::SaveEthernet_NetworkGateway(quint8 b1, quint8 b2, quint8 b3, quint8 b4)
{
    return saveSetting(SubGateway, QByteArray{} + char(b1) + char(b2) + char(b3) + char(b4));
}

int USB_Control::SaveEthernet_TCPIPPort(int port)
{
    return savePort(SubHttpPort, port);
}

int USB_Control::SaveEthernet_TELNETPort(int port)
{
    return savePort(SubTelnetPort, port);
}

int USB_Control::SaveEthernet_SSHPort(int port)
{
    return savePort(SubSshPort, port);
}

int USB_Control::SaveEthernet_PWD(const QString& pwd)
{
    return saveText(SubPassword, pwd);
}

int USB_Control::SaveEthernet_SSHLoginName(const QString& sshLoginName)
{
    return saveText(SubSshLoginName, sshLoginName);
}

int USB_Control::SaveEthernet_UsePWD(int usePwd)
{
    return saveSetting(SubUsePassword, QByteArray(1, usePwd != 0 ? 1 : 0));
}

int USB_Control::SaveEthernet_UseDHCP(int useDhcp)
{
    return saveSetting(SubUseDhcp, QByteArray(1, useDhcp != 0 ? 1 : 0));
}

int USB_Control::Set_Address(int address)
{
    awaitIdle();
    if (!device_ || address < 0 || address > 255)
        return 0;
    const HidReport request = HidReport::request(OpWriteStoredByte, {StoreMarker, AddressStorage, 1, quint8(address)});
    const Outcome outcome = exchange(*device_, request, shortWaitMs_);
    return outcome.last.opcode() == OpWriteStoredByte ? 1 : 0;
}

int USB_Control::Get_Address()
{
    awaitIdle();
    if (!device_)
        return 0;
    return storedAddressOn(*device_);
}

int USB_Control::WriteEEPROM_LastByte(int value)
{
    awaitIdle();
    if (!device_ || value < 0 || value > 255)
        return 0;
    const HidReport request = HidReport::request(OpWriteStoredByte, {StoreMarker, LastByteStorage, 1, quint8(value)});
    return exchange(*device_, request, shortWaitMs_).last[2];
}

int USB_Control::readDwellReport(int stepNo, HidReport& reply)
{
    awaitIdle();
    if (!device_ || stepNo < 0 || stepNo > 255)
        return 0;
    const HidReport request = HidReport::request(OpReadDwell, {1, quint8(stepNo)});
    const Outcome outcome = exchange(*device_, request, longWaitMs_, OnFailedWrite::GiveUp);
    if (!outcome.echoed)
        return 0;
    reply = outcome.last;
    return 1;
}

int USB_Control::GetSequence_Dwell(int stepNo)
{
    HidReport reply;
    return readDwellReport(stepNo, reply) ? reply.word(3) : 0;
}

int USB_Control::GetSequence_DwellUnits(int stepNo)
{
    HidReport reply;
    return readDwellReport(stepNo, reply) ? reply[5] : 0;
}
