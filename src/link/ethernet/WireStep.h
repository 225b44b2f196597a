#pragma once

// One piece of wire work on a link (open a session, one request and its
// reply) that moves forward whenever it is polled, whoever polls it.
class WireStep {
public:
    virtual ~WireStep() = default;
    // Called once when the step's turn comes; nothing touches the wire before that.
    virtual void begin() = 0;
    // Reads what has arrived, sends what is due, checks the time-outs; true once finished.
    virtual bool advance() = 0;
};
