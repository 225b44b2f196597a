#pragma once

#include "CtlOutputFormat.h"

class ChassisService;

// `shell`: a prompt with line editing and a history kept in the user's state folder
// ($XDG_STATE_HOME/kvx2/kvx2ctl_history); each command's reply as for `send`; Ctrl-D or
// "exit" leaves. Without a terminal on standard input it reads commands as `send -` does.
// 1 when a command failed, else 0.
int runShell(ChassisService& service, OutputFormat format = OutputFormat::Tsv);
