#include "engine/sequences/SteadySequenceClock.h"

#include "base/EventYield.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <thread>

namespace {
using namespace std::chrono_literals;
// A precise timer fires within a millisecond after its time (the event loop waits in whole
// milliseconds): the event loop gives way this long before the deadline.
constexpr std::chrono::steady_clock::duration Margin = 1ms;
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
    letEventsRun();
    if (stop)
        return;
    const auto bulk = std::chrono::floor<std::chrono::milliseconds>(deadline - now() - Margin);
    if (bulk > 0ms && QCoreApplication::instance()) {
        // The event loop waits, answering each event as it comes; the timer, or wake(), ends it.
        QTimer end;
        end.setTimerType(Qt::PreciseTimer);
        end.setSingleShot(true);
        end.start(bulk);
        waiting_ = true;
        while (end.isActive() && !stop)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        waiting_ = false;
        if (stop)
            return;
    }
    // Nothing can set `stop` from here on: events do not run in this last stretch.
    const auto left = deadline - now();
    if (left > Finish)
        std::this_thread::sleep_for(left - Finish);
    while (now() < deadline)
        std::this_thread::yield();
}

void SteadySequenceClock::letEventsRun()
{
    EventYield::once();
}

void SteadySequenceClock::wake()
{
    if (waiting_)
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->wakeUp();
}
