#pragma once

#include "engine/service/SessionView.h"

// The steps on the connection that the windows take at their own moments (opening a window,
// asking before a run), kept here so that no window sets the connection state or reaches a link.
namespace ConnectionSteps {

// With no chassis chosen in the device list (none selected, or an empty entry), what follows
// runs on the demo chassis.
void useDemoWithoutChoice(AppCore& core);
inline void useDemoWithoutChoice(SessionView core)
{
    useDemoWithoutChoice(core.session());
}

// Over USB, opens the link to the chassis chosen last again (a dialog works on it alone); over
// Ethernet or in demo mode nothing is opened.
void reopenUsbChassis(AppCore& core);
inline void reopenUsbChassis(SessionView core)
{
    reopenUsbChassis(core.session());
}

// Whether a USB chassis still answers on the session's USB link (false without one).
bool usbChassisAttached(AppCore& core);
inline bool usbChassisAttached(SessionView core)
{
    return usbChassisAttached(core.session());
}

// The start window is on the screen (a choice made from it is taken once it has closed).
void setStartWindowOpen(AppCore& core, bool open);
inline void setStartWindowOpen(SessionView core, bool open)
{
    setStartWindowOpen(core.session(), open);
}

}
