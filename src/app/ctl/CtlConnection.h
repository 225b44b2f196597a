#pragma once

#include "engine/ConnectionOptions.h"

class AppCore;
class ConnectionManager;

// Reaches the chassis of `choice`, the way the start window and the main window do
// together. False when it cannot be reached (the operator has been told on
// standard error).
bool connectChassis(AppCore& core, ConnectionManager& manager, const StartChoice& choice);
