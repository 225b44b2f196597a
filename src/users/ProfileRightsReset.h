#pragma once

class ChassisModel;
struct LogInState;

// Takes every right away: no manual commands, no additional chassis, no active
// switch and no initial state on slots 1..24. Labels stay. A log-in starts
// with it, so a refused one leaves nothing usable until another succeeds.
void ResetProfileRights(LogInState& login, ChassisModel& chassis);
