#pragma once

#include <QString>

// A name typed by the operator as a button or tab shows it: "&" stays a character instead of
// marking the next one as a shortcut key.
inline QString literalCaption(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
