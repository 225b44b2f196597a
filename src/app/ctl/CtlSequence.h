#pragma once

class ChassisService;
class OperatorPrompt;
struct CtlOptions;

// kvx2ctl's "sequence FILE": reads and checks the file before the chassis is reached (a file
// that cannot be read or fails the check sends nothing), then runs it as the sequence window's
// "Run" does, until it ends or SIGINT or SIGTERM stops it as "Stop" does. PC Control prints
// one tab-separated line per step sent; High Speed loads the chassis, starts it and waits for
// the signal. Returns the exit status: 1 when the file or the chassis fails or a command
// failed, else 0.
int runSequenceFile(ChassisService& service, const CtlOptions& options, OperatorPrompt& prompt);
