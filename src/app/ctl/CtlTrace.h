#pragma once

class ChassisService;

// -v: from now on each exchange with the chassis is written to standard error as it ends, one
// line each: "[2027-01-02 10:00:00.125] main: :SN? -> SN=12345" (the poll's channel "poll",
// "(no reply)" when none came), so that a script's run can be followed command by command.
void traceExchanges(ChassisService& service);
