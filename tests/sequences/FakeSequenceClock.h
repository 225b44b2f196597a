#pragma once

#include "engine/sequences/SequenceClock.h"

#include <QList>
#include <functional>
#include <map>

// A clock that moves only when told to: a send takes the time the test gives it (advance()),
// a wait ends `lateWake` after its deadline as a real sleep would, or at once when an action
// sets the stop flag. Actions given to at() stand for window events: they run inside the wait
// or the event pass during which their time comes.
class FakeSequenceClock final : public SequenceClock {
public:
    using Duration = std::chrono::steady_clock::duration;

    TimePoint now() const override { return Start + elapsed_; }
    Duration elapsed() const { return elapsed_; }
    void advance(Duration duration) { elapsed_ += duration; }

    void at(Duration when, std::function<void()> action) { actions_.emplace(when, std::move(action)); }

    void waitUntil(TimePoint deadline, const bool& stop) override
    {
        const Duration end = deadline - Start;
        waitDeadlines.append(end);
        while (!stop) {
            if (actions_.empty() || actions_.begin()->first > end) {
                elapsed_ = std::max(elapsed_, end + lateWake);
                return;
            }
            elapsed_ = std::max(elapsed_, actions_.begin()->first);
            runFirstAction();
        }
    }

    void letEventsRun() override
    {
        while (!actions_.empty() && actions_.begin()->first <= elapsed_)
            runFirstAction();
    }

    Duration lateWake{};
    QList<Duration> waitDeadlines;  // from the clock's start

private:
    // Any point will do; not the clock's epoch, so that nothing may take that for "unset".
    static constexpr TimePoint Start{std::chrono::hours(1000)};

    void runFirstAction()
    {
        const auto first = actions_.begin();
        const std::function<void()> action = std::move(first->second);
        actions_.erase(first);
        action();
    }

    Duration elapsed_{};
    std::multimap<Duration, std::function<void()>> actions_;
};
