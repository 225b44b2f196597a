/*
 * Keeps Qt events flowing during waits on the calling thread; without an application object, waits
 * simply sleep.
 */
#include "base/EventYield.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace EventYield {

void once()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void waitMs(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint64 left = deadline.remainingTime();
        // processEvents() returns early when nothing is pending, so this sleep prevents a busy
        // loop. With 4 ms left it sleeps 4, not 10.
        if (left > 0)
            QThread::msleep(static_cast<unsigned long>(qMin<qint64>(left, 10)));
    }
}

}
