#pragma once

#include "engine/firmware/FirmwareIdentity.h"
#include "engine/firmware/InApplicationUpdate.h"
#include "engine/service/SessionView.h"

#include <QtGlobal>

// The firmware steps on the USB chassis the session uses now (the current serial number), so
// that the firmware windows reach the chassis without holding its link.
namespace ChassisFirmware {

// Connects the current chassis and reads what the firmware window shows of it.
FirmwareIdentity readIdentity(AppCore& core);
inline FirmwareIdentity readIdentity(SessionView core)
{
    return readIdentity(core.session());
}

// An in-application update of the current chassis over the session's USB link.
InApplicationUpdate inApplicationUpdate(AppCore& core, FirmwareUpdateTimings timings = {});
inline InApplicationUpdate inApplicationUpdate(SessionView core, FirmwareUpdateTimings timings = {})
{
    return inApplicationUpdate(core.session(), timings);
}

// Resets the current chassis into its boot loader for the external updater: 1 when the request
// went out, 0 when the link offers no firmware access.
qint16 enterBootLoader(AppCore& core);
inline qint16 enterBootLoader(SessionView core)
{
    return enterBootLoader(core.session());
}

// Lets go of the chassis after its firmware was replaced: it restarts and comes back anew.
void releaseChassis(AppCore& core);
inline void releaseChassis(SessionView core)
{
    releaseChassis(core.session());
}

}
