#pragma once

#include "link/usb/HidBackend.h"

#include <QDeadlineTimer>

// The reading half of one request: input reports are read until one echoes the request's opcode.
// Reports with another opcode are discarded and each restarts the wait; a wait that passes
// without a report, or a device that fails, ends the exchange unanswered.
class HidExchange {
public:
    HidExchange(HidDevice& device, quint8 opcode, int waitMs);

    // Reads for at most `sliceMs`, so that the caller can let events run in between.
    void pump(int sliceMs);

    bool finished() const { return state_ != State::Reading; }
    bool echoed() const { return state_ == State::Echoed; }
    // The last report read in this exchange; all zeros when none arrived.
    const HidReport& lastReport() const { return last_; }

private:
    enum class State { Reading, Echoed, Unanswered };

    HidDevice& device_;
    quint8 opcode_;
    int waitMs_;
    QDeadlineTimer deadline_;
    HidReport last_;
    State state_ = State::Reading;
};
