/*
 * Launches this executable again, detached, with its arguments minus the program name.
 */
#include "base/ApplicationRestart.h"

#include <QCoreApplication>
#include <QProcess>

bool DetachedProcessRestart::startNewInstance()
{
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
}
