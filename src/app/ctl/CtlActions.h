#pragma once

#include <QStringList>

class AppCore;

// The actions of kvx2ctl; each returns the process exit status (0 success, 1 failure).

// Sends each command (a line split at ";" like the manual command box) and prints each reply.
int sendCommands(AppCore& core, const QStringList& commands);
// Reads the slot configuration and prints the status table, one tab-separated line per slot.
int printStatus(AppCore& core);
// Prints the serial numbers of the attached USB chassis.
int printUsbList(AppCore& core);
