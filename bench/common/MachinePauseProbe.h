#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Pauses of the processors themselves. One thread per processor, pinned to it, sleeps 1 ms at a
// time and records every wake-up that came late. On a virtual machine whose host takes a processor
// away from the guest (seen here as pauses of about 100 ms under load, with no steal time reported
// to the guest) a thread on that processor stops wherever it is; these are the stalls that no code
// in the program causes.
class MachinePauseProbe {
public:
    using Clock = std::chrono::steady_clock;

    MachinePauseProbe();
    MachinePauseProbe(const MachinePauseProbe&) = delete;
    MachinePauseProbe& operator=(const MachinePauseProbe&) = delete;
    ~MachinePauseProbe();

    // How much of [from, to] processor `cpu` was paused, in ms; 0 for a processor not watched.
    // Waits (a few ms at most) until that processor's thread has looked past `to`: a pause ends
    // for every thread on the processor at once, and the program's may be the first to run.
    double pausedMs(int cpu, Clock::time_point from, Clock::time_point to) const;
    double longestPauseMs() const;
    // Pauses longer than 50 ms.
    int longPauses() const;
    int processorsWatched() const { return static_cast<int>(watchers_.size()); }

private:
    struct Pause {
        int cpu;
        Clock::time_point from, to;
    };
    struct Watcher {
        int cpu;
        std::atomic<Clock::rep> lookedAt{0};  // the time of its newest wake-up
        std::thread thread;
    };
    void watch(Watcher& watcher);

    std::atomic<bool> stop_{false};
    std::vector<std::unique_ptr<Watcher>> watchers_;
    mutable std::mutex mutex_;
    // The newest ones, in a ring that never grows (the memory figures must not see it): a stall
    // is looked up right after it ends.
    std::array<Pause, 256> recent_{};
    size_t recentNext_ = 0;
    double longestMs_ = 0;
    int longPauses_ = 0;
};
