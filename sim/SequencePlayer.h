#pragma once

#include <QObject>
#include <QRecursiveMutex>
#include <QTimer>

class Chassis;

// Plays a chassis' stored sequence while master mode is on, as the chassis does by itself: one step
// command, then that step's dwell, step after step and cycle after cycle. Lives on the main thread.
class SequencePlayer : public QObject {
    Q_OBJECT
public:
    SequencePlayer(Chassis& chassis, QRecursiveMutex& lock, QObject* parent = nullptr);

    // The wait after a step: its dwell rounded up to whole milliseconds, at least one, so that a
    // sequence of very short dwells takes at most one step per millisecond and the simulator keeps
    // serving its transports.
    static int waitAfterStepMs(int dwellMicroseconds);

private:
    // Runs the step that is due and sets the timer for the next one; stops when master mode is off.
    void playNextStep();

    Chassis& m_chassis;
    QRecursiveMutex& m_lock;
    QTimer m_timer;
};
