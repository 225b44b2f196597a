#include "CtlConnection.h"

#include "ConsoleOutput.h"
#include "engine/AppCore.h"
#include "link/ConnectionManager.h"
#include "model/Palette.h"

namespace {

const QString DeviceNotFound = QStringLiteral("Device is not found!");

QString withoutPrefix(const QString& reply, QLatin1String prefix)
{
    return reply.startsWith(prefix) ? reply.mid(prefix.size()) : reply;
}

bool connectDemo(AppCore& core)
{
    core.conn.DemoMode = True;
    core.conn.EthernetMode = False;
    core.display.setModelName(QStringLiteral("KVX2"));
    core.display.setConnectionStatus(QStringLiteral("Demo Mode"), Palette::DemoColor);
    core.chassis.SwitchCount = 24;
    return true;
}

bool connectUsb(AppCore& core, ConnectionManager& manager, const QString& serial)
{
    ConnectionState& conn = core.conn;
    conn.DemoMode = False;
    conn.StartUSBSN = serial.trimmed();
    conn.CurrentSN = conn.StartUSBSN;
    manager.Connect_USB(conn.CurrentSN);
    return isSet(conn.IsConnected);
}

// The start window's settings and check: the chassis must give a serial number and a model name.
bool checkEthernet(AppCore& core, const CtlOptions& o)
{
    ConnectionState& conn = core.conn;
    conn.DemoMode = False;
    conn.EthernetMode = True;
    conn.EthProtocol = o.protocol;
    const qsizetype colon = o.host.indexOf(QLatin1Char(':'));
    conn.EthIP = colon >= 0 ? o.host.left(colon) : o.host;
    conn.EthHttpPort = o.httpPort;
    conn.EthTelnetPort = o.telnetPort;
    conn.EthSSHPort = o.sshPort;
    conn.EthPassword = o.password.trimmed();
    conn.EthSSHUser = o.sshUser;

    EthernetLink& eth = core.links.eth();
    eth.DeviceIPAddress = conn.EthIP;
    eth.DeviceHttpPort = conn.EthHttpPort;
    eth.PreferedProtocol = conn.EthProtocol;
    eth.DeviceTelnetPort = conn.EthTelnetPort;
    eth.DeviceSSHPort = conn.EthSSHPort.toInt();
    eth.DeviceSSH_PWD = conn.EthPassword;
    eth.DevicePWD = conn.EthPassword;
    eth.DeviceSSH_User = conn.EthSSHUser;

    const QString serial = withoutPrefix(eth.GetSN(), QLatin1String("SN="));
    if (serial.contains(QLatin1String("Incorrect Password"))) {
        core.prompt.ask(QStringLiteral("Incorrect Password!"), PromptIcon::None, PromptButtons::Ok);
        return false;
    }
    const QString model = serial.isEmpty() || serial == QLatin1String("-1") ? QString() : eth.GetMN();
    if (model.isEmpty()) {
        core.prompt.ask(DeviceNotFound, PromptIcon::None, PromptButtons::Ok);
        return false;
    }
    const QString crlf = QStringLiteral("\r\n");
    conn.ManualDeviceRecord = QStringLiteral("Model Name: ") + model + crlf + QStringLiteral("Serial Number: ") + serial + crlf
        + QStringLiteral("IP Address=") + conn.EthIP + QStringLiteral("  HTTP: ") + conn.EthHttpPort + QStringLiteral(" Telnet: ")
        + conn.EthTelnetPort + QStringLiteral(" SSH: ") + conn.EthSSHPort + crlf + QStringLiteral("Subnet Mask= ") + crlf
        + QStringLiteral("Network Gateway= ") + crlf + QStringLiteral("Mac Address= ") + crlf;
    conn.StartEthernetSN = serial;
    return true;
}

}

bool connectChassis(AppCore& core, ConnectionManager& manager, const CtlOptions& o)
{
    switch (o.link) {
    case CtlOptions::Link::Demo:
        return connectDemo(core);
    case CtlOptions::Link::Usb:
        return connectUsb(core, manager, o.usbSerial);
    case CtlOptions::Link::Ethernet: {
        if (!checkEthernet(core, o))
            return false;
        // As the main window does on its first showing after an Ethernet start.
        QString serial = core.conn.StartEthernetSN;
        manager.Connect_Ethernet(serial);
        return isSet(core.conn.IsConnected);
    }
    case CtlOptions::Link::None:
        break;
    }
    return true;
}
