#pragma once

class ChassisService;
struct CtlOptions;

// "serve": connects the chassis, serves it on each face asked for until SIGINT or SIGTERM, and
// returns the exit status (0 when stopped by either).
int serveChassis(ChassisService& service, const CtlOptions& options);
