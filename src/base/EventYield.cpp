#include "base/EventYield.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace EventYield {

void once()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void waitMs(int ms)
{
    if (ms <= 0)
        return;
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    // The event loop itself waits: each event runs as it arrives, nothing sleeps meanwhile,
    // and the timer wakes the wait at its end.
    QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    QTimer end;
    end.setTimerType(Qt::PreciseTimer);
    end.setSingleShot(true);
    end.start(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!end.isActive() && !deadline.hasExpired())
            end.start(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    }
}

}
