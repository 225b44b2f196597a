/*
 * Advances one request's wait by a single device read per pump, so the owner must keep pumping
 * until finished() is true.
 */
#include "link/usb/HidExchange.h"

HidExchange::HidExchange(HidDevice& device, quint8 opcode, int waitMs)
    : device_(device), opcode_(opcode), waitMs_(waitMs), deadline_(waitMs)
{
}

void HidExchange::pump(int sliceMs)
{
    if (finished())
        return;
    // With 4 ms left and a slice of 10 the read waits 4 ms; past the deadline it still polls once.
    const int wait = static_cast<int>(qBound(qint64(0), deadline_.remainingTime(), qint64(sliceMs)));
    HidReport report;
    switch (device_.read(report, wait)) {
    case HidDevice::ReadReport:
        last_ = report;
        if (report.opcode() == opcode_)
            state_ = State::Echoed;
        else
            deadline_ = QDeadlineTimer(waitMs_);
        return;
    case HidDevice::ReadError:
        state_ = State::Unanswered;
        return;
    case HidDevice::ReadTimedOut:
        if (deadline_.hasExpired())
            state_ = State::Unanswered;
        return;
    }
}
