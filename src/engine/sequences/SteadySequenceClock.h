#pragma once

#include "engine/sequences/SequenceClock.h"

// The machine's monotonic clock. A wait runs the event loop for the bulk of the dwell, so
// window events (and the accessibility interface) are answered as they come, until a precise
// timer a little before the deadline; the rest is slept and its last fraction of a millisecond
// waited out yielding the processor, so that the wait ends on its deadline rather than a
// timer's or a sleep's overshoot after it.
class SteadySequenceClock final : public SequenceClock {
public:
    TimePoint now() const override;
    void waitUntil(TimePoint deadline, const bool& stop) override;
    void letEventsRun() override;
    void wake() override;

private:
    bool waiting_ = false;  // in the event loop for the bulk of a dwell
};
