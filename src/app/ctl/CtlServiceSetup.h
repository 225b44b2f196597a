#pragma once

class ChassisService;
struct CtlOptions;

// What the command line asks of every chassis session of a run: the links' reply waits
// (--timeout) and the trace of each exchange (-v).
void setUpService(ChassisService& service, const CtlOptions& options);
