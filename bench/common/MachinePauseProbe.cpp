#include "common/MachinePauseProbe.h"

#include <algorithm>

#include <pthread.h>
#include <sched.h>

namespace {

constexpr auto Step = std::chrono::milliseconds(1);
// Later than this counts as a pause; timer slack and wake-up cost stay well below it.
constexpr double LateMs = 2.0;
constexpr double LongMs = 50.0;

double ms(MachinePauseProbe::Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

}

MachinePauseProbe::MachinePauseProbe()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            auto watcher = std::make_unique<Watcher>();
            watcher->cpu = cpu;
            watcher->thread = std::thread([this, w = watcher.get()] { watch(*w); });
            watchers_.push_back(std::move(watcher));
        }
}

MachinePauseProbe::~MachinePauseProbe()
{
    stop_ = true;
    for (const auto& watcher : watchers_)
        watcher->thread.join();
}

void MachinePauseProbe::watch(Watcher& watcher)
{
    const int cpu = watcher.cpu;
    cpu_set_t only;
    CPU_ZERO(&only);
    CPU_SET(cpu, &only);
    if (pthread_setaffinity_np(pthread_self(), sizeof only, &only) != 0)
        return;
    Clock::time_point last = Clock::now();
    while (!stop_) {
        std::this_thread::sleep_for(Step);
        const Clock::time_point now = Clock::now();
        const Clock::time_point due = last + Step;
        // The whole delay, including any the kernel counted as waiting for the processor: a pause
        // that falls while the thread is already woken and queued is counted that way. Other work
        // of the guest delays this thread very little: it has slept, so the scheduler lets it in
        // ahead of threads that kept the processor busy.
        const double lateMs = ms(now - due);
        if (lateMs > LateMs) {
            const std::lock_guard lock(mutex_);
            const auto length =
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(lateMs));
            recent_[recentNext_] = {cpu, due, due + length};
            recentNext_ = (recentNext_ + 1) % recent_.size();
            longestMs_ = std::max(longestMs_, lateMs);
            longPauses_ += lateMs > LongMs ? 1 : 0;
        }
        watcher.lookedAt = now.time_since_epoch().count();
        last = now;
    }
}

double MachinePauseProbe::pausedMs(int cpu, Clock::time_point from, Clock::time_point to) const
{
    const auto watcher =
        std::find_if(watchers_.begin(), watchers_.end(), [cpu](const auto& w) { return w->cpu == cpu; });
    if (watcher == watchers_.end())
        return 0;
    const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(20);
    while ((*watcher)->lookedAt.load() < to.time_since_epoch().count() && Clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const std::lock_guard lock(mutex_);
    double paused = 0;
    for (const Pause& p : recent_)
        if (p.cpu == cpu && p.to > from && p.from < to)  // unused entries end at the clock's epoch
            paused += ms(std::min(p.to, to) - std::max(p.from, from));
    return paused;
}

double MachinePauseProbe::longestPauseMs() const
{
    const std::lock_guard lock(mutex_);
    return longestMs_;
}

int MachinePauseProbe::longPauses() const
{
    const std::lock_guard lock(mutex_);
    return longPauses_;
}
