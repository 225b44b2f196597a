#pragma once

#include "engine/firmware/FirmwareIdentity.h"
#include "engine/firmware/InApplicationUpdate.h"

#include <QtGlobal>

class AppCore;

// The firmware steps on the USB chassis the session uses now (the current serial number), so
// that the firmware windows reach the chassis without holding its link.
namespace ChassisFirmware {

// Connects the current chassis and reads what the firmware window shows of it.
FirmwareIdentity readIdentity(AppCore& core);

// An in-application update of the current chassis over the session's USB link.
InApplicationUpdate inApplicationUpdate(AppCore& core, FirmwareUpdateTimings timings = {});

// Resets the current chassis into its boot loader for the external updater: 1 when the request
// went out, 0 when the link offers no firmware access.
qint16 enterBootLoader(AppCore& core);

// Lets go of the chassis after its firmware was replaced: it restarts and comes back anew.
void releaseChassis(AppCore& core);

}
