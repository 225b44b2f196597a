#include "engine/ConnectionSteps.h"

#include "engine/AppCore.h"
#include "link/LinkContract.h"

namespace ConnectionSteps {

void useDemoWithoutChoice(AppCore& core)
{
    const QStringList& entries = core.display.deviceList();
    const int index = core.display.deviceListIndex();
    if (index < 0 || index >= entries.size() || entries[index].isEmpty())
        core.conn.DemoMode = True;
}

void reopenUsbChassis(AppCore& core)
{
    if (!isSet(core.conn.EthernetMode) && !isSet(core.conn.DemoMode))
        core.links.usb().Connect(core.conn.CurrentSN);
}

bool usbChassisAttached(AppCore& core)
{
    return core.links.hasUsb() && core.links.usb().Check_Connection();
}

void setStartWindowOpen(AppCore& core, bool open)
{
    core.conn.StartWindowOpen = toFlag(open);
}

}
