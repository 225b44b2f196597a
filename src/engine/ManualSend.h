#pragma once

#include "engine/service/SessionView.h"

#include <QString>

// True when a manual command can reach something: a connected chassis or the demo chassis.
bool ManualSendPossible(const AppCore& core);
inline bool ManualSendPossible(SessionView core)
{
    return ManualSendPossible(core.session());
}

// The manual SEND: records the line among the recent lines, sends each of its
// ";"-separated parts as a manual command, then refreshes the switch status.
void ManualSend(AppCore& core, const QString& commandBoxText);
inline void ManualSend(SessionView core, const QString& commandBoxText)
{
    ManualSend(core.session(), commandBoxText);
}
