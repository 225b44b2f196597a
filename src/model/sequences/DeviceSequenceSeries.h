#pragma once

#include "model/sequences/SequenceTable.h"

#include <QStringList>

// The commands that load the table into the chassis, in the order they are sent:
// ":SEQ:CYCLES:", "SEQ:TRIGGERIN:0", "SEQ:TRIGGEROUT:0", ":SEQ:CONT:", "SEQ:STEPS:", then per
// step "SEQ:STEP:" k, "SEQ:DWELL:" and "SEQ:COMMAND:". "SEQ:MASTERMODE:ON" is not part of it.
QStringList DeviceSequenceSeries(const SequenceTable& table, const SequenceRunOptions& options);

inline constexpr char MasterModeOn[] = "SEQ:MASTERMODE:ON";
inline constexpr char MasterModeOff[] = "SEQ:MASTERMODE:OFF";
