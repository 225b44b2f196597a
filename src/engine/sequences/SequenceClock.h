#pragma once

#include <chrono>

// Time as a PC-timed sequence run sees it: the run takes its step deadlines from now() and
// waits through waitUntil(), so that a test can check the schedule on a clock of its own.
class SequenceClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~SequenceClock() = default;
    virtual TimePoint now() const = 0;
    // Returns at `deadline`, or earlier once `stop` is set; window events run meanwhile, and
    // they are what sets `stop` (calling wake()).
    virtual void waitUntil(TimePoint deadline, const bool& stop) = 0;
    // `stop` has just been set by an event: a wait in progress ends at once.
    virtual void wake() {}
    // Lets pending window events run once.
    virtual void letEventsRun() = 0;
};
