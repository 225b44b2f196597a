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

// The same sub-code selects a setting in a read (251) and in a write (250), so a getter and its
// saver have to name the same one.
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
    // Tested after awaitIdle, so that it sees the link as the earlier exchange left it.
    if (!device_)
        return std::nullopt;
    const Outcome outcome = exchange(*device_, request, shortWaitMs_);
    // Without an echo, last may be zeros or a report that answers something else, and its bytes
    // must not pass for values.
    if (!outcome.echoed)
        return std::nullopt;
    return outcome.last;
}

// Bytes 2, 3, ... of the reply into `values`; 1 when there was a reply, else 0.
qint16 USB_Control::copyBytes(const std::optional<HidReport>& reply, std::initializer_list<qint16*> values)
{
    // The callers' variables keep their old values here, so the result has to be checked before
    // they are used.
    if (!reply)
        return 0;
    int index = 2;
    for (qint16* value : values)
        *value = (*reply)[index++];
    return 1;
}

qint16 USB_Control::readOctets(quint8 subCode, std::initializer_list<qint16*> octets)
{
    return copyBytes(echoedReply(HidReport::request(OpReadSetting, {subCode})), octets);
}

qint16 USB_Control::readBytes(quint8 opcode, std::initializer_list<qint16*> values)
{
    return copyBytes(echoedReply(HidReport::request(opcode)), values);
}

qint16 USB_Control::readPort(quint8 subCode, qint32& port)
{
    const std::optional<HidReport> reply = echoedReply(HidReport::request(OpReadSetting, {subCode}));
    if (!reply)
        return 0;
    // A setting starts at byte 2 of the reply, one byte earlier than in a write, where byte 2
    // holds the sub-code.
    port = reply->word(2);
    return 1;
}

qint16 USB_Control::readLengthText(quint8 subCode, QString& text)
{
    const std::optional<HidReport> reply = echoedReply(HidReport::request(OpReadSetting, {subCode}));
    if (!reply)
        return 0;
    // Byte 2 gives the length and the characters follow from byte 3: 5, then "admin" in bytes 3 to
    // 7.
    text = reply->textOfLength(3, (*reply)[2]);
    return 1;
}

// Runs its own exchange because echoedReply does not tell its two failures apart: here no open
// device gives 0 and a missing echo gives -1.
qint16 USB_Control::readFlag(quint8 subCode)
{
    awaitIdle();
    if (!device_)
        return 0;
    const Outcome outcome = exchange(*device_, HidReport::request(OpReadSetting, {subCode}), shortWaitMs_);
    return outcome.echoed ? qint16(outcome.last[2]) : qint16(-1);
}

// The values go in behind opcode and sub-code. A 1 means that the chassis echoed opcode 250; the
// rest of its reply is not compared with what was sent.
qint16 USB_Control::saveSetting(quint8 subCode, const QByteArray& values)
{
    awaitIdle();
    if (!device_)
        return 0;
    HidReport request = HidReport::request(OpWriteSetting, {subCode});
    request.put(3, values);
    return exchange(*device_, request, shortWaitMs_).echoed ? 1 : 0;
}

// The interface carries octets as 16-bit numbers; one that does not fit a byte is refused
// rather than cut to its low byte, which would store another address.
qint16 USB_Control::saveOctets(quint8 subCode, std::initializer_list<qint16> octets)
{
    QByteArray values;
    for (qint16 octet : octets) {
        // One bad octet refuses the whole set before anything is sent.
        if (octet < 0 || octet > 255)
            return 0;
        values += static_cast<char>(octet);
    }
    return saveSetting(subCode, values);
}

qint16 USB_Control::savePort(quint8 subCode, qint32 port)
{
    if (port < 0 || port > 0xFFFF)
        return 0;
    // The high byte goes first: port 8080 is sent as 31 and 144, since 31 * 256 + 144 = 8080.
    const char high = static_cast<char>(port / 256);
    const char low = static_cast<char>(port % 256);
    // Starting from an empty QByteArray makes each + append a byte; high + low alone would add the
    // two as numbers.
    return saveSetting(subCode, QByteArray{} + high + low);
}

qint16 USB_Control::saveText(quint8 subCode, const QString& text)
{
    // The limit is 65 - 4 = 61 characters; a longer text would run past byte 64, the last of the
    // report.
    if (text.size() > MaxSettingTextLength)
        return 0;
    // Latin-1 takes one byte per character, so the character count serves as the length byte. An
    // empty text is sent as length 0.
    return saveSetting(subCode, static_cast<char>(text.size()) + text.toLatin1());
}

qint16 USB_Control::GetEthernet_IPAddress(qint16& b1, qint16& b2, qint16& b3, qint16& b4)
{
    return readOctets(SubIpAddress, {&b1, &b2, &b3, &b4});
}

qint16 USB_Control::GetEthernet_SubNetMask(qint16& b1, qint16& b2, qint16& b3, qint16& b4)
{
    return readOctets(SubSubnetMask, {&b1, &b2, &b3, &b4});
}

qint16 USB_Control::GetEthernet_NetworkGateway(qint16& b1, qint16& b2, qint16& b3, qint16& b4)
{
    return readOctets(SubGateway, {&b1, &b2, &b3, &b4});
}

qint16 USB_Control::GetEthernet_TCPIPPort(qint32& port)
{
    return readPort(SubHttpPort, port);
}

qint16 USB_Control::GetEthernet_TELNETPort(qint32& port)
{
    return readPort(SubTelnetPort, port);
}

qint16 USB_Control::GetEthernet_SSHPort(qint32& port)
{
    return readPort(SubSshPort, port);
}

qint16 USB_Control::GetEthernet_PWD(QString& password)
{
    return readLengthText(SubPassword, password);
}

qint16 USB_Control::GetEthernet_SSHLoginName(QString& loginName)
{
    return readLengthText(SubSshLoginName, loginName);
}

qint16 USB_Control::GetEthernet_UsePWD()
{
    return readFlag(SubUsePassword);
}

qint16 USB_Control::GetEthernet_UseDHCP()
{
    return readFlag(SubUseDhcp);
}

qint16 USB_Control::GetEthernet_MACAddress(qint16& m1, qint16& m2, qint16& m3, qint16& m4, qint16& m5, qint16& m6)
{
    return readBytes(OpReadMac, {&m1, &m2, &m3, &m4, &m5, &m6});
}

// The order of the list is the order in the reply: address in bytes 2 to 5, mask in 6 to 9,
// gateway in 10 to 13.
qint16 USB_Control::GetEthernet_CurrentConfig(qint16& ip1, qint16& ip2, qint16& ip3, qint16& ip4,
                                              qint16& mask1, qint16& mask2, qint16& mask3, qint16& mask4,
                                              qint16& gw1, qint16& gw2, qint16& gw3, qint16& gw4)
{
    return readBytes(OpReadConfigInUse, {&ip1, &ip2, &ip3, &ip4, &mask1, &mask2, &mask3, &mask4,
                                         &gw1, &gw2, &gw3, &gw4});
}

qint16 USB_Control::SaveEthernet_IPAddress(qint16 b1, qint16 b2, qint16 b3, qint16 b4)
{
    return saveOctets(SubIpAddress, {b1, b2, b3, b4});
}

qint16 USB_Control::SaveEthernet_SubnetMask(qint16 b1, qint16 b2, qint16 b3, qint16 b4)
{
    return saveOctets(SubSubnetMask, {b1, b2, b3, b4});
}

qint16 USB_Control::SaveEthernet_NetworkGateway(qint16 b1, qint16 b2, qint16 b3, qint16 b4)
{
    return saveOctets(SubGateway, {b1, b2, b3, b4});
}

qint16 USB_Control::SaveEthernet_TCPIPPort(qint32 port)
{
    return savePort(SubHttpPort, port);
}

qint16 USB_Control::SaveEthernet_TELNETPort(qint32 port)
{
    return savePort(SubTelnetPort, port);
}

qint16 USB_Control::SaveEthernet_SSHPort(qint32 port)
{
    return savePort(SubSshPort, port);
}

qint16 USB_Control::SaveEthernet_PWD(const QString& password)
{
    return saveText(SubPassword, password);
}

qint16 USB_Control::SaveEthernet_SSHLoginName(const QString& loginName)
{
    return saveText(SubSshLoginName, loginName);
}

qint16 USB_Control::SaveEthernet_UsePWD(qint16 usePwd)
{
    // Any non-zero value is stored as 1, so a -1 that GetEthernet_UsePWD returned for a missing
    // echo must not be passed back here.
    return saveSetting(SubUsePassword, QByteArray(1, usePwd != 0 ? 1 : 0));
}

qint16 USB_Control::SaveEthernet_UseDHCP(qint16 useDhcp)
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
    // last is all zeros when no report arrived, so its opcode cannot match 21 and the result is 0.
    return outcome.last.opcode() == OpWriteStoredByte ? 1 : 0;
}

int USB_Control::Get_Address()
{
    awaitIdle();
    if (!device_)
        return 0;
    return storedAddressOn(*device_);
}

// Returns byte 2 of the last report, or 0 when nothing was sent or nothing arrived. Storing 89,
// the letter "Y", makes a following reset start the boot loader.
int USB_Control::WriteEEPROM_LastByte(int value)
{
    awaitIdle();
    if (!device_ || value < 0 || value > 255)
        return 0;
    const HidReport request = HidReport::request(OpWriteStoredByte, {StoreMarker, LastByteStorage, 1, quint8(value)});
    return exchange(*device_, request, shortWaitMs_).last[2];
}

// Fills reply only when it returns 1. The wait is the long one, 3000 ms by default, and a failed
// write gives up instead of sitting through it.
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

// The dwell starts at byte 3 and GetSequence_DwellUnits takes byte 5, but each runs its own
// exchange, so reading both costs two. A failed read gives 0.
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
