#pragma once

#include "CtlOutputFormat.h"

#include <QStringList>

class AppCore;
class ChassisService;

// The actions of kvx2ctl; each returns the process exit status (CtlExitStatus.h).

// Sends the commands of one line (split at ";" like the manual command box) through the
// service's queue; returns the line's exit status (a lost chassis outweighs a failed command). Each reply is printed as
// it comes (TSV), or appended to `collected` as {command, reply, ok}, or printed as such an object on a line of its own
// when there is nothing to collect into (JSON). A `chassis` name begins each TSV line and is each object's "chassis".
int sendCommandLine(ChassisService& service, const QString& line, OutputFormat format = OutputFormat::Tsv,
                    QJsonArray* collected = nullptr, const QString& chassis = {});
// Sends each command (a line split at ";" like the manual command box) through the service's
// queue and prints each reply, in order (JSON: one array of them once all are in, or appended
// to `collected`).
int sendCommands(ChassisService& service, const QStringList& commands, OutputFormat format = OutputFormat::Tsv,
                 const QString& chassis = {}, QJsonArray* collected = nullptr);
// Reads the slot configuration and prints the status table, one tab-separated line per slot
// (after the column names with `header`), or one JSON array of the slots (or appends them to
// `collected`). A `chassis` name is the first column and each object's "chassis".
int printStatus(ChassisService& service, OutputFormat format = OutputFormat::Tsv, bool header = false,
                const QString& chassis = {}, QJsonArray* collected = nullptr);
// Prints the serial numbers of the attached USB chassis.
int printUsbList(AppCore& core, OutputFormat format = OutputFormat::Tsv);
