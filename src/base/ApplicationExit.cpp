/*
 * Records the exit code, then asks Qt's event loop to end.
 */
#include "base/ApplicationExit.h"

#include <QCoreApplication>

void EventLoopExit::endApplication(int code)
{
    record(code);
    QCoreApplication::exit(code);
}
