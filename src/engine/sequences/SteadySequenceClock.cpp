#include "engine/sequences/SteadySequenceClock.h"

#include "base/EventYield.h"

#include <algorithm>
#include <thread>

namespace {
using namespace std::chrono_literals;
// Stop takes effect within one slice.
constexpr std::chrono::steady_clock::duration Slice = 10ms;
// A sleep may end this late (timer slack, wake-up), so the last stretch before the deadline is
// not slept but waited out yielding the processor. Kept short: a thread that spins longer is
// the one a busy machine preempts, which costs more than a late wake-up.
constexpr std::chrono::steady_clock::duration Finish = 200us;
}

SequenceClock::TimePoint SteadySequenceClock::now() const
{
    return std::chrono::steady_clock::now();
}

void SteadySequenceClock::waitUntil(TimePoint deadline, const bool& stop)
{
    for (;;) {
        letEventsRun();
        if (stop)
            return;
        const auto left = deadline - now();
        if (left <= Finish)
            break;
        std::this_thread::sleep_for(std::min(Slice, left - Finish));
    }
    // Nothing can set `stop` here: events do not run in this last stretch.
    while (now() < deadline)
        std::this_thread::yield();
}

void SteadySequenceClock::letEventsRun()
{
    EventYield::once();
}
