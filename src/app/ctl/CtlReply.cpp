/*
 * Decides whether a chassis reply counts as a failure and flattens reply text so that it fits one
 * output line.
 */
#include "CtlReply.h"

#include "engine/AppCore.h"

bool replyFailed(const AppCore& core, const QString& reply)
{
    return reply.isEmpty() || reply == QLatin1String("Failed")
        || (isSet(core.conn.EthernetMode) && reply == QLatin1String("-1"));
}

QString onOneLine(QString text)
{
    // CR LF goes first, or each pair would become two blanks.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (const QChar c : {QLatin1Char('\r'), QLatin1Char('\n'), QLatin1Char('\t')})
        text.replace(c, QLatin1Char(' '));
    return text;
}
