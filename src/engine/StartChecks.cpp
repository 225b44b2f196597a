#include "engine/StartChecks.h"

#include "base/CodePage.h"
#include "base/EventYield.h"
#include "base/PortNumber.h"
#include "base/SecretHolding.h"
#include "base/TextTrim.h"
#include "engine/AppCore.h"
#include "link/LinkContract.h"
#include "model/Palette.h"

#include <memory>

namespace StartChecks {

namespace {

void tell(AppCore& core, const QString& text)
{
    core.prompt.ask(text, PromptIcon::None, PromptButtons::Ok);
}

const QLatin1String IllegalIpAddress("Illegal IP Address");

bool addressAccepted(const QString& ipText)
{
    return ipText.size() > 4;
}

// The chosen protocol's port box, its default and the message when it holds no port.
struct PortBox {
    // A pointer to member, so that one piece of code can read or fill whichever box of the input
    // the protocol selects.
    QString EthernetChoiceInput::*box;
    const char* defaultPort;
    const char* message;
};

PortBox portBoxOf(qint16 protocol)
{
    switch (protocol) {
    case ProtocolTelnet: return {&EthernetChoiceInput::telnetPort, "23", "Illegal Telnet Port"};
    case ProtocolSsh: return {&EthernetChoiceInput::sshPort, "22", "Illegal SSH Port"};
    default: return {&EthernetChoiceInput::httpPort, "80", "Illegal Http Port"};
    }
}

// Every empty box takes its protocol's default: the other protocols' ports are used too
// (a Telnet chassis' status is read over HTTP). What the chosen box then holds must be a port.
QString portBoxProblem(EthernetChoiceInput& input)
{
    for (const qint16 protocol : {ProtocolHttp, ProtocolTelnet, ProtocolSsh}) {
        const PortBox port = portBoxOf(protocol);
        QString& box = input.*port.box;
        if (box.isEmpty())
            box = QString::fromLatin1(port.defaultPort);
    }
    const PortBox chosen = portBoxOf(input.protocol);
    return PortNumber::read(input.*chosen.box) ? QString() : QString::fromLatin1(chosen.message);
}

// The password and login name go out in the code page, and the password as part of a command line.
QString secretsProblem(const EthernetChoiceInput& input)
{
    const QString password = TrimSpaces(input.password);
    if (password.contains(QLatin1Char('\r')) || password.contains(QLatin1Char('\n')))
        return QStringLiteral("The password holds a line break (CR or LF), which the chassis cannot receive.");
    if (QString why = CodePage::refusal(QStringLiteral("The password"), password); !why.isEmpty())
        return why;
    return CodePage::refusal(QStringLiteral("The SSH login name"), input.sshUser);
}

}

QStringList availableUsbSerials(AppCore& core)
{
    // The lister belongs to this function and is destroyed on return. Without a lister, or with a
    // count of zero or less, the result is empty and USBSNList keeps its earlier content.
    const std::unique_ptr<UsbLink> lister = core.links.newUsbLink();
    QString list;
    if (!lister || lister->Get_Available_SN_List(list) <= 0)
        return {};
    QStringList serials;
    // Splitting at single blanks yields empty pieces for doubled or trailing ones: "A1  B2 " gives
    // "A1", "", "B2", "", of which two are kept.
    for (const QString& sn : list.split(QLatin1Char(' '))) {
        if (!sn.isEmpty())
            serials.append(sn);
    }
    core.conn.USBSNList = serials;
    return serials;
}

void commonReset(AppCore& core)
{
    // No connection to the previous chassis outlives a new choice.
    if (core.links.hasEth())
        core.links.eth().closeSessions();
    if (core.links.hasEth2())
        core.links.eth2().closeSessions();
    if (core.links.hasUsb())
        core.links.usb().Disconnect();

    ConnectionState& conn = core.conn;
    // Nothing of the previous chassis stays on screen: the new one shows only what it answers.
    if (isSet(conn.IsConnected) || isSet(conn.DemoMode)) {
        conn.IsConnected = False;
        core.display.setConnectionStatus(QStringLiteral("Not Connected"), Palette::AlarmColor);
    }
    core.display.setModelName({});
    conn.ModelFilter = ConnectionState{}.ModelFilter;
    core.statusGrid.clear();
    core.fanGrid.clear();
    // The new chassis starts from its own configuration and the new log-in's profile: labels,
    // port names and rights of the previous chassis' profile would name and allow its switches.
    core.chassis.forgetChassis();
    core.engine.demo.DemoStates = {};
    conn.DemoMode = False;
    core.login.ManualCommandsAllowed = False;
    core.login.AdditionalBoxAllowed = False;
    core.login.ProfileLoggedIn = False;
    conn.StartUSBSN.clear();
    conn.StartEthernetSN.clear();
    conn.EthTelnetPort.clear();
    conn.EthSSHPort.clear();
    core.login.CurrentProfileName = QStringLiteral("0");
    EventYield::once();
}

QString usbProblem(const QString& serialShown)
{
    return serialShown.isEmpty() ? QStringLiteral("Please select legal Serial Number") : QString();
}

QString ethernetInputProblem(EthernetChoiceInput& input)
{
    // A refused address returns before portBoxProblem(), so the port boxes are not filled with
    // defaults in that case.
    if (!addressAccepted(input.ipText))
        return QString(IllegalIpAddress);
    return portBoxProblem(input);
}

bool acceptUsb(AppCore& core, const QString& serialShown)
{
    // The check precedes every assignment: a refused choice leaves the mode and StartUSBSN as they
    // were.
    const QString problem = usbProblem(serialShown);
    if (!problem.isEmpty()) {
        tell(core, problem);
        return false;
    }
    core.conn.DemoMode = False;
    core.conn.EthernetMode = False;
    core.conn.StartUSBSN = serialShown;
    return true;
}

void acceptDemo(AppCore& core)
{
    // The flag is enough: with it set, a status refresh takes its states from the demo table and
    // the status poll sends no queries.
    core.conn.DemoMode = True;
}

QString manualDeviceRecord(const ConnectionState& conn, const QString& model, const QString& serialNumber)
{
    const QString crlf = QStringLiteral("\r\n");
    // The last three labels get no value, because a typed address yields only the model and the
    // serial number.
    return QStringLiteral("Model Name: ") + model + crlf + QStringLiteral("Serial Number: ") + serialNumber + crlf
        + QStringLiteral("IP Address=") + conn.EthIP + QStringLiteral("  HTTP: ") + conn.EthHttpPort
        + QStringLiteral(" Telnet: ") + conn.EthTelnetPort + QStringLiteral(" SSH: ") + conn.EthSSHPort + crlf
        + QStringLiteral("Subnet Mask= ") + crlf + QStringLiteral("Network Gateway= ") + crlf
        + QStringLiteral("Mac Address= ") + crlf;
}

bool acceptEthernet(AppCore& core, EthernetChoiceInput& input, bool* refused)
{
    if (refused)
        *refused = false;
    const auto refuse = [refused] {
        if (refused)
            *refused = true;
        return false;
    };
    ConnectionState& conn = core.conn;
    if (!addressAccepted(input.ipText)) {
        tell(core, QString(IllegalIpAddress));
        return false;
    }
    conn.DemoMode = False;
    conn.EthernetMode = True;

    EthernetLink& eth = core.links.eth();
    switch (input.protocol) {
    case ProtocolTelnet:
        eth.TelNetIsOpen = False;
        conn.EthProtocol = ProtocolTelnet;
        break;
    case ProtocolSsh:
        eth.SshIsOpen = False;
        conn.EthProtocol = ProtocolSsh;
        break;
    default: conn.EthProtocol = ProtocolHttp; break;
    }
    // The mode and protocol above stay set when the port is refused, as they always have.
    const QString portProblem = portBoxProblem(input);
    if (!portProblem.isEmpty()) {
        tell(core, portProblem);
        return false;
    }
    // Nothing is sent with a password the chassis would receive as another one.
    if (const QString problem = secretsProblem(input); !problem.isEmpty()) {
        tell(core, problem);
        return refuse();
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
    eth.DeviceSSHPort = PortNumber::read(conn.EthSSHPort).value_or(0);
    eth.TelNetIsOpen = False;
    core.links.eth2().TelNetIsOpen = False;

    const QString password = TrimSpaces(input.password);
    if (!password.isEmpty())
        SecretHolding::holdSecret();
    eth.DeviceSSH_PWD = password;
    eth.DevicePWD = password;
    conn.EthPassword = password;
    eth.DeviceSSH_User = input.sshUser;
    conn.EthSSHUser = input.sshUser;

    conn.StartIdentityRead = {};
    const QString serialReply = eth.GetSN();
    QString serialNumber = serialReply;
    if (serialNumber.startsWith(QStringLiteral("SN=")))
        serialNumber.remove(0, 3);
    if (serialNumber.contains(QStringLiteral("Incorrect Password"))) {
        tell(core, QStringLiteral("Incorrect Password!"));
        return refuse();
    }
    if (serialNumber != QLatin1String(EthernetNoAnswer) && !serialNumber.isEmpty()) {
        const QString model = eth.GetMN();
        if (!model.isEmpty()) {
            conn.ManualDeviceRecord = manualDeviceRecord(conn, model, serialNumber);
            conn.StartEthernetSN = serialNumber;
            conn.StartIdentityRead = {true,
                                      serialReply,
                                      model,
                                      eth.DeviceIPAddress,
                                      eth.DeviceHttpPort,
                                      eth.DeviceTelnetPort,
                                      eth.DeviceSSH_User,
                                      eth.DevicePWD,
                                      eth.DeviceSSHPort,
                                      conn.EthProtocol,
                                      eth.PreferedProtocol};
            return true;
        }
    }
    // A refused host key has been reported: the chassis was found, and not trusted.
    if (eth.hostKeyRefused())
        return refuse();
    tell(core, QStringLiteral("Device is not found!"));
    return false;
}

}
