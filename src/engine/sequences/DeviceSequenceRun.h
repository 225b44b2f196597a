#pragma once

#include "model/sequences/SequenceTable.h"

class CommandRunner;

// High Speed mode: the whole table goes into the chassis, which runs it by itself while
// master mode is on. Every command goes on the main channel without a history entry; a
// failed one is recorded by the command path and the series goes on.
class DeviceSequenceRun {
public:
    explicit DeviceSequenceRun(CommandRunner& runner) : runner_(runner) {}

    // Sends the loading series, then "SEQ:MASTERMODE:ON".
    void start(const SequenceTable& table, const SequenceRunOptions& options);
    // Sends "SEQ:MASTERMODE:OFF".
    void stop();

private:
    CommandRunner& runner_;
};
