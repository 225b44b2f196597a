#pragma once

#include "engine/service/SessionView.h"

#include <QString>

struct ConnectionState;

// "Select" in the search window: the address and ports of the chosen entry
// become the start window's Ethernet choice. An entry without an SSH port
// leaves the SSH port as it was.
void ApplySearchListEntry(ConnectionState& conn, const QString& entry);
void ApplySearchListEntry(SessionView core, const QString& entry);
