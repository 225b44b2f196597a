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

bool connectEthernet(AppCore& core, ConnectionManager& manager, const StartChoice& choice)
{
    StartChecks::commonReset(core);
    EthernetChoiceInput input = ConnectionOptions::ethernetInput(choice);
    if (!StartChecks::acceptEthernet(core, input))
        return false;
    // As the main window does on its first showing after an Ethernet start.
    QString serial = core.conn.StartEthernetSN;
    manager.Connect_Ethernet(serial);
    return isSet(core.conn.IsConnected);
}

}

bool connectChassis(AppCore& core, ConnectionManager& manager, const StartChoice& choice)
{
    switch (choice.kind) {
    case StartChoice::Kind::Demo:
        return connectDemo(core);
    case StartChoice::Kind::Usb:
        return connectUsb(core, manager, choice.usbSerial);
    case StartChoice::Kind::Ethernet:
        return connectEthernet(core, manager, choice);
    case StartChoice::Kind::None:
        break;
    }
    return true;
}
