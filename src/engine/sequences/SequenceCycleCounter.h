#pragma once

#include <QtGlobal>

// Completed cycles of a PC-timed run. It starts again at 0 once it exceeds 1 000 000 000,
// so that a continuous run can go on for ever.
class SequenceCycleCounter {
public:
    static constexpr qint32 WrapAfter = 1'000'000'000;

    explicit SequenceCycleCounter(qint32 completed = 0) : completed_(completed) {}

    qint32 completed() const { return completed_; }
    // The cycle under way, 1-based, as "Current:" shows it.
    qint64 current() const { return qint64(completed_) + 1; }
    void advance() { completed_ = completed_ >= WrapAfter ? 0 : completed_ + 1; }
    // Whether a run limited to `limit` cycles has done them all.
    bool reached(qint32 limit) const { return completed_ >= limit; }

private:
    qint32 completed_;
};
