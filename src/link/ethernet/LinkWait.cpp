#include "link/ethernet/LinkWait.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace LinkWait {

void slice(int maxMs)
{
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(qBound(1, maxMs, 20)));
        return;
    }
    // The timer only bounds the wait: socket events end it as soon as they arrive.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(qBound(1, maxMs, 20));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

int remaining(const QDeadlineTimer& deadline)
{
    return static_cast<int>(qMax<qint64>(0, deadline.remainingTime()));
}

}
