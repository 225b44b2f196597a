#pragma once

#include "CtlOutputFormat.h"

#include <QStringList>

class AppCore;
class ChassisService;

// The actions of kvx2ctl; each returns the process exit status (CtlExitStatus.h).

// Sends the commands of one line (split at ";" like the manual command box) through the
// service's queue; returns the line's exit status (a lost chassis outweighs a failed command). Each reply is printed as it comes (TSV), or
// appended to `collected` as {command, reply, ok}, or printed as such an object on a line of
// its own when there is nothing to collect into (JSON).
int sendCommandLine(ChassisService& service, const QString& line, OutputFormat format = OutputFormat::Tsv,
                     QJsonArray* collected = nullptr);
// Sends each command (a line split at ";" like the manual command box) through the service's
// queue and prints each reply, in order (JSON: one array of them once all are in).
int sendCommands(ChassisService& service, const QStringList& commands, OutputFormat format = OutputFormat::Tsv);
// Reads the slot configuration and prints the status table, one tab-separated line per slot
// (after the column names with `header`), or one JSON array of the slots.
int printStatus(ChassisService& service, OutputFormat format = OutputFormat::Tsv, bool header = false);
// Prints the serial numbers of the attached USB chassis.
int printUsbList(AppCore& core, OutputFormat format = OutputFormat::Tsv);
