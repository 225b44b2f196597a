#pragma once

#include "model/sequences/SequenceTable.h"

class OperatorPrompt;

// The check that precedes every run: trims the empty rows at the end, then reports each
// problem in a message box of its own and goes on. Returns 1 when the sequence may run,
// 0 when any message was shown. May change the table (empty dwell and unit cells in
// PC Control mode take their defaults; a "µs" step is reset to "0" "ms").
int ValidateSequence(SequenceTable& table, const SequenceRunOptions& options, OperatorPrompt& prompt);
