/*
 * Sends state reports to the service manager through sd_notify() and tells the caller whether each
 * was sent.
 */
#include "serve/ServiceReadiness.h"

#include <systemd/sd-daemon.h>

#include <cstdlib>

namespace {

bool notify(const QByteArray& state)
{
    // The environment stays: the stopping report follows the ready one.
    return sd_notify(0, state.constData()) > 0;
}

}

bool ServiceReadiness::expected()
{
    const char* socket = std::getenv("NOTIFY_SOCKET");
    return socket && *socket;
}

bool ServiceReadiness::ready(const QString& status)
{
    QByteArray state = QByteArrayLiteral("READY=1");
    // Line feeds separate the fields of a report, so simplified() turns those in the status into
    // spaces and it stays one field.
    if (!status.isEmpty())
        state += QByteArrayLiteral("\nSTATUS=") + status.simplified().toUtf8();
    return notify(state);
}

bool ServiceReadiness::stopping()
{
    return notify(QByteArrayLiteral("STOPPING=1"));
}
