#pragma once

#include <QStringList>

class AppCore;
class ChassisService;

// The actions of kvx2ctl; each returns the process exit status (0 success, 1 failure).

// Sends the commands of one line (split at ";" like the manual command box) through the
// service's queue and prints each reply as it comes; false when one of them failed.
bool sendCommandLine(ChassisService& service, const QString& line);
// Sends each command (a line split at ";" like the manual command box) through the service's
// queue and prints each reply, in order.
int sendCommands(ChassisService& service, const QStringList& commands);
// Reads the slot configuration and prints the status table, one tab-separated line per slot.
int printStatus(ChassisService& service);
// Prints the serial numbers of the attached USB chassis.
int printUsbList(AppCore& core);
