#include "CtlReply.h"

#include "engine/AppCore.h"

bool replyFailed(const AppCore& core, const QString& reply)
{
    return reply.isEmpty() || reply == QLatin1String("Failed")
        || (isSet(core.conn.EthernetMode) && reply == QLatin1String("-1"));
}

QString replyFailureReason(const AppCore& core, const QString& reply, const QString& recorded)
{
    if (!core.engine.lastRefusal().isEmpty())
        return QStringLiteral("refused before sending: ") + core.engine.lastRefusal();
    if (recorded.startsWith(QLatin1String("Error: The command: ")))
        return QStringLiteral("the chassis answered \"Unrecognized\" (") + recorded + QLatin1Char(')');
    if (!isSet(core.conn.IsConnected) && !isSet(core.conn.DemoMode))
        return QStringLiteral("the chassis was lost");
    if (reply == QLatin1String("-1") || reply == QLatin1String("Failed"))
        return QStringLiteral("the chassis did not answer");
    return QStringLiteral("the chassis gave an empty reply");
}

QString onOneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (const QChar c : {QLatin1Char('\r'), QLatin1Char('\n'), QLatin1Char('\t')})
        text.replace(c, QLatin1Char(' '));
    return text;
}
