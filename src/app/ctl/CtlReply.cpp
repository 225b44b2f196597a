/*
 * Flattens a reply to one line, replacing CR LF first so that the pair yields one blank, not two.
 */
#include "CtlReply.h"

QString onOneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (const QChar c : {QLatin1Char('\r'), QLatin1Char('\n'), QLatin1Char('\t')})
        text.replace(c, QLatin1Char(' '));
    return text;
}
