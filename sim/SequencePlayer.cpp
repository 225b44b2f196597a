#include "SequencePlayer.h"

#include "Chassis.h"

SequencePlayer::SequencePlayer(Chassis& chassis, QRecursiveMutex& lock, QObject* parent)
    : QObject(parent), m_chassis(chassis), m_lock(lock)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SequencePlayer::playNextStep);
    // Master mode may be switched on from a session thread: the first step follows on this thread's
    // next event-loop pass, after the command has been answered. A second start before then still
    // plays step 0 once, as the timer is only restarted.
    m_chassis.sequence().setRunStarted([this] {
        QMetaObject::invokeMethod(
            &m_timer, [this] { m_timer.start(0); }, Qt::QueuedConnection);
    });
}

int SequencePlayer::waitAfterStepMs(int dwellMicroseconds)
{
    return qMax(1, (dwellMicroseconds + 999) / 1000);
}

void SequencePlayer::playNextStep()
{
    QMutexLocker locker(&m_lock);
    const std::optional<StoredSequence::Step> step = m_chassis.sequence().takeStep();
    if (!step) {
        m_timer.stop();
        return;
    }
    m_chassis.runSequenceStep(step->command);
    m_timer.start(waitAfterStepMs(step->dwellMicroseconds));
}
