#include "engine/StartChecks.h"

#include "base/EventYield.h"
#include "base/NumericText.h"
#include "base/TextTrim.h"
#include "engine/AppCore.h"

#include <memory>

namespace StartChecks {

namespace {

void tell(AppCore& core, const QString& text)
{
    core.prompt.ask(text, PromptIcon::None, PromptButtons::Ok);
}

bool validPort(const QString& box)
{
    const double port = NumericText::leadingNumber(box);
    return port >= 1 && port <= 65535;
}

// An empty box takes the protocol's default; the number in it must be a port.
bool checkPortBox(AppCore& core, QString& box, const char* defaultPort, const char* message)
{
    if (box.isEmpty())
        box = QString::fromLatin1(defaultPort);
    if (validPort(box))
        return true;
    tell(core, QString::fromLatin1(message));
    return false;
}

int portNumber(const QString& text)
{
    const double port = NumericText::leadingNumber(text);
    return port >= 0 && port <= 65535 ? static_cast<int>(port) : 0;
}

}

QStringList availableUsbSerials(AppCore& core)
{
    const std::unique_ptr<UsbLink> lister = core.links.newUsbLink();
    QString list;
    if (!lister || lister->Get_Available_SN_List(list) <= 0)
        return {};
    QStringList serials;
    for (const QString& sn : list.split(QLatin1Char(' '))) {
        if (!sn.isEmpty())
            serials.append(sn);
    }
    core.conn.USBSNList = serials;
    return serials;
}

void commonReset(AppCore& core)
{
    if (core.links.hasEth())
        core.links.eth().TelNetIsOpen = False;
    if (core.links.hasEth2())
        core.links.eth2().TelNetIsOpen = False;
    if (core.links.hasUsb())
        core.links.usb().Disconnect();

    ConnectionState& conn = core.conn;
    conn.DemoMode = False;
    core.login.ManualCommandsAllowed = False;
    core.login.AdditionalBoxAllowed = False;
    conn.StartUSBSN.clear();
    conn.StartEthernetSN.clear();
    conn.EthTelnetPort.clear();
    conn.EthSSHPort.clear();
    core.login.CurrentProfileName = QStringLiteral("0");
    EventYield::once();
}

bool acceptUsb(AppCore& core, const QString& serialShown)
{
    if (serialShown.isEmpty()) {
        tell(core, QStringLiteral("Please select legal Serial Number"));
        return false;
    }
    core.conn.DemoMode = False;
    core.conn.EthernetMode = False;
    core.conn.StartUSBSN = serialShown;
    return true;
}

void acceptDemo(AppCore& core)
{
    core.conn.DemoMode = True;
}

QString manualDeviceRecord(const ConnectionState& conn, const QString& model, const QString& serialNumber)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Model Name: ") + model + crlf + QStringLiteral("Serial Number: ") + serialNumber + crlf
        + QStringLiteral("IP Address=") + conn.EthIP + QStringLiteral("  HTTP: ") + conn.EthHttpPort
        + QStringLiteral(" Telnet: ") + conn.EthTelnetPort + QStringLiteral(" SSH: ") + conn.EthSSHPort + crlf
        + QStringLiteral("Subnet Mask= ") + crlf + QStringLiteral("Network Gateway= ") + crlf
        + QStringLiteral("Mac Address= ") + crlf;
}

bool acceptEthernet(AppCore& core, EthernetChoiceInput& input)
{
    ConnectionState& conn = core.conn;
    if (input.ipText.size() <= 4) {
        tell(core, QStringLiteral("Illegal IP Address"));
        return false;
    }
    conn.DemoMode = False;
    conn.EthernetMode = True;

    EthernetLink& eth = core.links.eth();
    switch (input.protocol) {
    case ProtocolTelnet:
        eth.TelNetIsOpen = False;
        conn.EthProtocol = ProtocolTelnet;
        if (!checkPortBox(core, input.telnetPort, "23", "Illegal Telnet Port"))
            return false;
        break;
    case ProtocolSsh:
        eth.SshIsOpen = False;
        conn.EthProtocol = ProtocolSsh;
        if (!checkPortBox(core, input.sshPort, "22", "Illegal SSH Port"))
            return false;
        break;
    default:
        conn.EthProtocol = ProtocolHttp;
        if (!checkPortBox(core, input.httpPort, "80", "Illegal Http Port"))
            return false;
        break;
    }

    // A port written after the address gives way to the HTTP port box.
    const qsizetype colon = input.ipText.indexOf(QLatin1Char(':'));
    conn.EthIP = colon >= 0 ? input.ipText.left(colon) : input.ipText;
    conn.EthHttpPort = input.httpPort;
    conn.EthTelnetPort = input.telnetPort;
    conn.EthSSHPort = input.sshPort;

    eth.DeviceIPAddress = conn.EthIP;
    eth.DeviceHttpPort = conn.EthHttpPort;
    eth.PreferedProtocol = conn.EthProtocol;
    eth.DeviceTelnetPort = conn.EthTelnetPort;
    eth.DeviceSSHPort = portNumber(conn.EthSSHPort);
    eth.TelNetIsOpen = False;
    core.links.eth2().TelNetIsOpen = False;

    const QString password = TrimSpaces(input.password);
    eth.DeviceSSH_PWD = password;
    eth.DevicePWD = password;
    conn.EthPassword = password;
    eth.DeviceSSH_User = input.sshUser;
    conn.EthSSHUser = input.sshUser;

    QString serialNumber = eth.GetSN();
    if (serialNumber.startsWith(QStringLiteral("SN=")))
        serialNumber.remove(0, 3);
    if (serialNumber.contains(QStringLiteral("Incorrect Password"))) {
        tell(core, QStringLiteral("Incorrect Password!"));
        return false;
    }
    if (serialNumber != QStringLiteral("-1") && !serialNumber.isEmpty()) {
        const QString model = eth.GetMN();
        if (!model.isEmpty()) {
            conn.ManualDeviceRecord = manualDeviceRecord(conn, model, serialNumber);
            conn.StartEthernetSN = serialNumber;
            return true;
        }
    }
    tell(core, QStringLiteral("Device is not found!"));
    return false;
}

}
