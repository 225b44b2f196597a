#pragma once

#include "engine/sequences/SequenceClock.h"

// The machine's monotonic clock. A wait sleeps in slices of at most 10 ms with window events
// run between them, and spends its last fraction of a millisecond yielding the processor
// instead of sleeping, so that it ends on its deadline rather than a sleep's overshoot after it.
class SteadySequenceClock final : public SequenceClock {
public:
    TimePoint now() const override;
    void waitUntil(TimePoint deadline, const bool& stop) override;
    void letEventsRun() override;
};
