// The chassis' network-settings commands of Etr_Ctrl: reads go through
// QueryDevice, writes through SendData, over whatever protocol is preferred.
#include "link/ethernet/Etr_Ctrl.h"

#include "link/ethernet/EthernetReplyParser.h"

namespace {
// QueryDevice reports a missing answer as the text "-1". It has to be caught before parsing, since
// the number readers could take it for the value -1.
bool answered(const QString& reply)
{
    return reply != QLatin1String("-1");
}

QString octets(qint16 b1, qint16 b2, qint16 b3, qint16 b4)
{
    return QStringLiteral("%1.%2.%3.%4").arg(b1).arg(b2).arg(b3).arg(b4);
}
}

// The && keeps "-1" away from the parser, so all four numbers stay as they were when nothing
// answered. A reply that breaks off, such as "10.0", also returns 0 but has overwritten b1 and b2
// by then; the numbers count only when the result is 1.
qint16 Etr_Ctrl::GetEthernet_IPAddress(qint16& b1, qint16& b2, qint16& b3, qint16& b4)
{
    const QString reply = QueryDevice(QStringLiteral(":ETHERNET:CONFIG:IP?"));
    return answered(reply) && EthernetReplyParser::readAddress(reply, {&b1, &b2, &b3, &b4}) ? 1 : 0;
}

qint16 Etr_Ctrl::GetEthernet_SubNetMask(qint16& b1, qint16& b2, qint16& b3, qint16& b4)
{
    const QString reply = QueryDevice(QStringLiteral(":ETHERNET:CONFIG:SM?"));
    return answered(reply) && EthernetReplyParser::readAddress(reply, {&b1, &b2, &b3, &b4}) ? 1 : 0;
}

qint16 Etr_Ctrl::GetEthernet_NetworkGateway(qint16& b1, qint16& b2, qint16& b3, qint16& b4)
{
    const QString reply = QueryDevice(QStringLiteral(":ETHERNET:CONFIG:NG?"));
    return answered(reply) && EthernetReplyParser::readAddress(reply, {&b1, &b2, &b3, &b4}) ? 1 : 0;
}

// The parts are hexadecimal here, so "02-00-00-12-34-5C" puts 18 into m4 and 92 into m6.
qint16 Etr_Ctrl::GetEthernet_MACAddress(qint16& m1, qint16& m2, qint16& m3, qint16& m4, qint16& m5, qint16& m6)
{
    const QString reply = QueryDevice(QStringLiteral(":ETHERNET:CONFIG:MAC?"));
    return answered(reply) && EthernetReplyParser::readMac(reply, {&m1, &m2, &m3, &m4, &m5, &m6}) ? 1 : 0;
}

// One query fills all three addresses. The pointers must stand in the order of the reply, address,
// mask, gateway, because the parser fills them by position; with a bad mask the address has
// already been written and the gateway has not.
qint16 Etr_Ctrl::GetEthernet_CurrentConfig(qint16& ip1, qint16& ip2, qint16& ip3, qint16& ip4, qint16& mask1,
                                           qint16& mask2, qint16& mask3, qint16& mask4, qint16& gw1, qint16& gw2,
                                           qint16& gw3, qint16& gw4)
{
    const QString reply = QueryDevice(QStringLiteral(":ETHERNET:CONFIG:LISTEN?"));
    return answered(reply)
            && EthernetReplyParser::readCurrentConfig(
                reply, {&ip1, &ip2, &ip3, &ip4, &mask1, &mask2, &mask3, &mask4, &gw1, &gw2, &gw3, &gw4})
        ? 1
        : 0;
}

namespace {
// Shared by the three port getters. Unlike the address getters it goes through an optional, so
// `port` changes only when the whole reply was good, and a 0 result leaves the caller's value
// alone.
qint16 readPortInto(const QString& reply, qint32& port)
{
    if (!answered(reply))
        return 0;
    const auto value = EthernetReplyParser::readPort(reply);
    if (!value)
        return 0;
    port = *value;
    return 1;
}
}

qint16 Etr_Ctrl::GetEthernet_TCPIPPort(qint32& port)
{
    return readPortInto(QueryDevice(QStringLiteral(":ETHERNET:CONFIG:HTPort?")), port);
}

qint16 Etr_Ctrl::GetEthernet_TELNETPort(qint32& port)
{
    return readPortInto(QueryDevice(QStringLiteral(":ETHERNET:CONFIG:TELNETPORT?")), port);
}

qint16 Etr_Ctrl::GetEthernet_SSHPort(qint32& port)
{
    return readPortInto(QueryDevice(QStringLiteral(":ETHERNET:CONFIG:SSHPORT?")), port);
}

// The text is taken as it came, with no parsing, so after a missing answer loginName holds "-1"
// and the result is 0.
qint16 Etr_Ctrl::GetEthernet_SSHLoginName(QString& loginName)
{
    loginName = QueryDevice(QStringLiteral(":ETHERNET:CONFIG:SSHLoginName?"));
    return answered(loginName) ? 1 : 0;
}

qint16 Etr_Ctrl::GetEthernet_PWD(QString& password)
{
    password = QueryDevice(QStringLiteral(":ETHERNET:CONFIG:PWD?"));
    return answered(password) ? 1 : 0;
}

// Returns the number the chassis sent rather than a success code, so 0 is a valid answer here and
// -1 covers both no answer and a reply that is no 16-bit number.
qint16 Etr_Ctrl::GetEthernet_UseDHCP()
{
    const QString reply = QueryDevice(QStringLiteral(":ETHERNET:CONFIG:DHCPENABLED?"));
    const auto value = answered(reply) ? EthernetReplyParser::readFlag(reply) : std::nullopt;
    return value ? *value : qint16(-1);
}

qint16 Etr_Ctrl::GetEthernet_UsePWD()
{
    const QString reply = QueryDevice(QStringLiteral(":ETHERNET:CONFIG:PWDENABLED?"));
    const auto value = answered(reply) ? EthernetReplyParser::readFlag(reply) : std::nullopt;
    return value ? *value : qint16(-1);
}

// The 1 means only that the command was handed to SendData, whose answer is dropped here. A "0"
// from an exchange is dealt with inside SendData, not by the callers of the save methods.
qint16 Etr_Ctrl::SaveEthernet_IPAddress(qint16 b1, qint16 b2, qint16 b3, qint16 b4)
{
    SendData(QStringLiteral(":ETHERNET:Config:IP:") + octets(b1, b2, b3, b4));
    return 1;
}

qint16 Etr_Ctrl::SaveEthernet_SubnetMask(qint16 b1, qint16 b2, qint16 b3, qint16 b4)
{
    SendData(QStringLiteral(":ETHERNET:Config:SM:") + octets(b1, b2, b3, b4));
    return 1;
}

qint16 Etr_Ctrl::SaveEthernet_NetworkGateway(qint16 b1, qint16 b2, qint16 b3, qint16 b4)
{
    SendData(QStringLiteral(":ETHERNET:Config:NG:") + octets(b1, b2, b3, b4));
    return 1;
}

// The port goes out as plain decimal digits without a range check.
qint16 Etr_Ctrl::SaveEthernet_TCPIPPort(qint32 port)
{
    SendData(QStringLiteral(":ETHERNET:Config:HTPort:") + QString::number(port));
    return 1;
}

qint16 Etr_Ctrl::SaveEthernet_TELNETPort(qint32 port)
{
    SendData(QStringLiteral(":ETHERNET:Config:TELNETPORT:") + QString::number(port));
    return 1;
}

qint16 Etr_Ctrl::SaveEthernet_SSHPort(qint32 port)
{
    SendData(QStringLiteral(":ETHERNET:Config:SSHPORT:") + QString::number(port));
    return 1;
}

// Free text is closed with ';', unlike the numeric settings. A device password suffix comes after
// it, so the name "bob" is sent as "bob;" and then ";PWD=...;".
qint16 Etr_Ctrl::SaveEthernet_SSHLoginName(const QString& loginName)
{
    SendData(QStringLiteral(":ETHERNET:CONFIG:SSHLOGINNAME:") + loginName + QLatin1Char(';'));
    return 1;
}

qint16 Etr_Ctrl::SaveEthernet_PWD(const QString& password)
{
    SendData(QStringLiteral(":ETHERNET:Config:PWD:") + password + QLatin1Char(';'));
    return 1;
}

// Any non-zero value is sent as '1', so a flag of -1 would switch the setting on.
qint16 Etr_Ctrl::SaveEthernet_UseDHCP(qint16 useDhcp)
{
    SendData(QStringLiteral(":ETHERNET:Config:DHCPEnabled:") + (useDhcp != 0 ? QLatin1Char('1') : QLatin1Char('0')));
    return 1;
}

qint16 Etr_Ctrl::SaveEthernet_UsePWD(qint16 usePwd)
{
    SendData(QStringLiteral(":ETHERNET:Config:PWDEnabled:") + (usePwd != 0 ? QLatin1Char('1') : QLatin1Char('0')));
    return 1;
}
