#pragma once

#include "model/sequences/SequenceTable.h"

#include <QString>
#include <functional>

class OperatorPrompt;

// Why a step's command may not be sent as the step stands, beyond what its text shows (a switch
// the logged-in profile may not operate); empty when it may.
using StepCommandRefusal = std::function<QString(const QString& command)>;

// The check that precedes every run: trims the empty rows at the end, then reports each
// problem in a message box of its own and goes on. Returns 1 when the sequence may run,
// 0 when any message was shown. May change the table (empty dwell and unit cells in
// PC Control mode take their defaults; a "µs" step and a negative wait are reset to "0" "ms").
// A dwell the run cannot wait is refused by its step: in PC Control mode one that does not
// round into 16 bits (above 32767 ms), in High Speed mode one above 65535 µs.
// A step's command must be one line of the code page, and `refusal` (when given) must let it go.
int ValidateSequence(SequenceTable& table, const SequenceRunOptions& options, OperatorPrompt& prompt,
                     const StepCommandRefusal& refusal = {});

// The check before a save: every step's command is one line of the code page, so that the file
// gives back what the table shows. Reports each problem like ValidateSequence; 1 when none.
int CheckSequenceCommands(const SequenceTable& table, OperatorPrompt& prompt);
