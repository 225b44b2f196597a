#pragma once

#include "model/sequences/SequenceTable.h"

class ChassisModel;

// Replaces the table by a sequence that steps every switch of the chassis through its
// states: SP4T/SP6T/SP8T through 1..n then 0, SPDT and MTS through 1 and 2, AMP to 1.
// Each step waits `dwellText`'s value rounded to a whole number (halves away from zero), in
// "msec". The table ends with one empty row, numbered; a chassis without a switching module
// gives that row alone. The 100-step limit does not apply.
void BuildCycleCheck(SequenceTable& table, const ChassisModel& chassis, const QString& dwellText);
