#include "CtlConnection.h"

#include "engine/AppCore.h"
#include "engine/ConnectionManager.h"
#include "engine/StartChecks.h"
#include "model/Palette.h"

namespace {

bool connectDemo(AppCore& core)
{
    StartChecks::commonReset(core);
    StartChecks::acceptDemo(core);
    // What the main window does when the demo entry is selected.
    core.display.setModelName(QStringLiteral("KVX2"));
    core.display.setConnectionStatus(QStringLiteral("Demo Mode"), Palette::DemoColor);
    core.chassis.SwitchCount = 24;
    return true;
}

bool connectUsb(AppCore& core, ConnectionManager& manager, const QString& serial)
{
    StartChecks::commonReset(core);
    if (!StartChecks::acceptUsb(core, serial.trimmed()))
        return false;
    // As the main window does when the chassis' USB entry is selected.
    core.conn.CurrentSN = core.conn.StartUSBSN;
    manager.Connect_USB(core.conn.CurrentSN);
    return isSet(core.conn.IsConnected);
}

bool connectEthernet(AppCore& core, ConnectionManager& manager, const CtlOptions& o)
{
    StartChecks::commonReset(core);
    EthernetChoiceInput input;
    input.ipText = o.host;
    input.password = o.password;
    input.sshUser = o.sshUser;
    input.protocol = o.protocol;
    input.httpPort = o.httpPort;
    input.telnetPort = o.telnetPort;
    input.sshPort = o.sshPort;
    if (!StartChecks::acceptEthernet(core, input))
        return false;
    // As the main window does on its first showing after an Ethernet start.
    QString serial = core.conn.StartEthernetSN;
    manager.Connect_Ethernet(serial);
    return isSet(core.conn.IsConnected);
}

}

bool connectChassis(AppCore& core, ConnectionManager& manager, const CtlOptions& o)
{
    switch (o.link) {
    case CtlOptions::Link::Demo:
        return connectDemo(core);
    case CtlOptions::Link::Usb:
        return connectUsb(core, manager, o.usbSerial);
    case CtlOptions::Link::Ethernet:
        return connectEthernet(core, manager, o);
    case CtlOptions::Link::None:
        break;
    }
    return true;
}
