#pragma once

#include <QString>

class ChassisService;

// Commands read one line at a time, each line sent and answered before the next is read, so
// that a program writing to kvx2ctl's standard input sees each reply before it writes on.

// `send -`: each line of standard input; blank lines are skipped. 1 when a command failed.
int sendStandardInput(ChassisService& service);
// `script FILE`: each line of FILE; blank lines and lines beginning with "#" are skipped.
int sendScriptFile(ChassisService& service, const QString& path);
// Whether a script file can be read, before any chassis is reached: empty, else why not.
QString scriptFileProblem(const QString& path);
