#pragma once

#include "CtlOutputFormat.h"

#include <QString>

class ChassisService;

// Commands read one line at a time, each line sent and answered before the next is read, so
// that a program writing to kvx2ctl's standard input sees each reply before it writes on.

// `send -`: each line of standard input; blank lines are skipped. Stops once the chassis is lost.
// With JSON, each reply is one object on a line of its own (NDJSON).
int sendStandardInput(ChassisService& service, OutputFormat format = OutputFormat::Tsv);
// `script FILE`: each line of FILE; blank lines and lines beginning with "#" are skipped.
int sendScriptFile(ChassisService& service, const QString& path, OutputFormat format = OutputFormat::Tsv);
// Whether a script file can be read, before any chassis is reached: empty, else why not.
QString scriptFileProblem(const QString& path);
