/*
 * Hooks a printer to the service's exchanged signal, so tracing needs no change where commands are
 * sent. Each call adds a connection, so a second call on the same service would print each
 * exchange twice.
 */
#include "CtlTrace.h"

#include "ConsoleOutput.h"
#include "CtlReply.h"
#include "engine/CommandEngine.h"
#include "engine/CommandGate.h"
#include "engine/service/ChassisService.h"
#include "link/ChassisLink.h"

#include <QDateTime>

void traceExchanges(ChassisService& service)
{
    QObject::connect(
        &service, &ChassisService::exchanged, &service,
        [](qint16 channel, const QString& command, const QString& reply, int) {
            const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            // The no-reply marker is compared before flattening, while the text is still as the
            // service sent it.
            const QString shownReply =
                reply == QLatin1String(NoReplyText) ? QStringLiteral("(no reply)") : onOneLine(reply);
            ConsoleOutput::error(
                QLatin1Char('[') + stamp + QStringLiteral("] ")
                + (channel == CommandEngine::PollChannel ? QStringLiteral("poll") : QStringLiteral("main"))
                + QStringLiteral(": ") + CommandGate::shownOnOneLine(command) + QStringLiteral(" -> ") + shownReply);
        });
}
