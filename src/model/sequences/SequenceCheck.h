#pragma once

#include "model/sequences/SequenceTable.h"

class OperatorPrompt;

// The check that precedes every run: trims the empty rows at the end, then reports each
// problem in a message box of its own and goes on. Returns 1 when the sequence may run,
// 0 when any message was shown. May change the table (empty dwell and unit cells in
// PC Control mode take their defaults; a "µs" step and a negative wait are reset to "0" "ms").
// A dwell the run cannot wait is refused by its step: in PC Control mode one that does not
// round into 16 bits (above 32767 ms), in High Speed mode one above 65535 µs.
int ValidateSequence(SequenceTable& table, const SequenceRunOptions& options, OperatorPrompt& prompt);
