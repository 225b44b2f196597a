#pragma once

#include <QString>

class AppCore;

// True when a manual command can reach something: a connected chassis or the demo chassis.
bool ManualSendPossible(const AppCore& core);

// The manual SEND: records the line among the recent lines, sends each of its
// ";"-separated parts as a manual command, then refreshes the switch status.
void ManualSend(AppCore& core, const QString& commandBoxText);
