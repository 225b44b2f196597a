/*
 * Trims text at its ends or reduces it to one printable line, returning a new string.
 */
#include "base/TextTrim.h"

QString TrimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    // Stopping at `begin` makes text of blanks alone come out empty.
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QString OnePrintableLine(const QString& text)
{
    QString line;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // "AB\nCD" gives "AB"; text that begins with a line end gives an empty string.
        if (u == '\r' || u == '\n' || u == '\v' || u == '\f' || u == 0x85 || u == 0x2028 || u == 0x2029)
            break;
        if (u == '\t')
            line += QLatin1Char(' ');
        else if (c.isPrint())
            line += c;
    }
    return line.trimmed();
}
