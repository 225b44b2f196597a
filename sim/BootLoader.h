#pragma once

#include <QByteArray>
#include <QDeadlineTimer>

// The boot loader of a USB chassis. A CPU reset while the last stored byte is "Y" takes the
// chassis off the bus for a while; it comes back at the same path in boot-loader mode, where
// every report is one record of a firmware file, until the end record (type 01) is answered "F".
class BootLoader {
public:
    enum class State { Off, Away, Active };

    // The reset that starts it; `awayMs` later the chassis is back, unless `returns` is false.
    void startAfterReset(int awayMs, bool returns);
    // Where the chassis stands now (an away chassis whose time has passed is back, in its boot loader).
    State state();
    bool onBus() { return state() != State::Away; }
    bool active() { return state() == State::Active; }
    // The record a report carries: bytes 1 on, up to the first zero, without its line end.
    static QByteArray recordOf(const QByteArray& report);
    static bool isEndRecord(const QByteArray& record) { return record.mid(7, 2) == "01"; }
    // After the end record the chassis runs its firmware again.
    void finish() { m_state = State::Off; }

private:
    State m_state = State::Off;
    bool m_returns = true;
    QDeadlineTimer m_back;
};
