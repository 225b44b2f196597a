#pragma once

class WireStep;

// Keeps the wire steps of one link in order on the single window thread.
// Events run while a step waits, so a second operation can start inside that
// wait; it first drives the running step to its end, then runs its own, so
// two exchanges never mix on the wire and nobody waits on a frame below it.
class ExchangeSequencer {
public:
    // Runs `step` to its end, after the step already running (if any).
    void run(WireStep& step);

    // True while a link operation (one or more steps) is under way.
    bool busy() const { return depth_ > 0 || active_ != nullptr; }

    // Marks a whole operation (e.g. a query with its retries) as under way.
    class Operation {
    public:
        explicit Operation(ExchangeSequencer& s) : s_(s) { ++s_.depth_; }
        ~Operation() { --s_.depth_; }
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

    private:
        ExchangeSequencer& s_;
    };

private:
    WireStep* active_ = nullptr;
    int depth_ = 0;
};
