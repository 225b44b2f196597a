#pragma once

#include "model/sequences/SequenceTable.h"

#include <chrono>

class CommandRunner;

// High Speed mode: the whole table goes into the chassis, which runs it by itself while
// master mode is on. Every command goes on the main channel without a history entry; a
// failed one is recorded by the command path and the series goes on.
class DeviceSequenceRun {
public:
    explicit DeviceSequenceRun(CommandRunner& runner) : runner_(runner) {}

    // Drops the empty row that editing leaves at the end of the table (once), then sends
    // the loading series and "SEQ:MASTERMODE:ON".
    void start(SequenceTable& table, const SequenceRunOptions& options);
    // Sends "SEQ:MASTERMODE:OFF".
    void stop();

    // How long the chassis runs a sequence that does not run continuously: its cycles
    // times the sum of the step dwells (microseconds; a negative dwell counts nothing).
    static std::chrono::microseconds runTime(const SequenceTable& table, const SequenceRunOptions& options);

private:
    CommandRunner& runner_;
};
