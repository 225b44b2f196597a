#include "engine/firmware/ChassisFirmware.h"

#include "engine/AppCore.h"
#include "link/LinkContract.h"

namespace ChassisFirmware {

FirmwareIdentity readIdentity(AppCore& core)
{
    return ReadFirmwareIdentity(core.links.usb(), core.conn.CurrentSN.trimmed());
}

InApplicationUpdate inApplicationUpdate(AppCore& core, FirmwareUpdateTimings timings)
{
    return InApplicationUpdate(core.links.usb(), timings);
}

qint16 enterBootLoader(AppCore& core)
{
    UsbFirmwareAccess* access = core.links.usb().firmwareAccess();
    return access ? access->ResetCPU_BL() : 0;
}

void releaseChassis(AppCore& core)
{
    core.links.usb().Disconnect();
}

}
