#include "base/PortNumber.h"

namespace PortNumber {

std::optional<quint16> read(const QString& text)
{
    QStringView digits = QStringView(text).trimmed();
    if (digits.startsWith(QLatin1Char('+')))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    uint value = 0;
    for (const QChar c : digits) {
        // QChar::isDigit() would let other scripts' digits through, which no socket takes.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + uint(c.unicode() - '0');
        if (value > 65535)  // stop before a long text wraps around
            return std::nullopt;
    }
    if (value == 0)
        return std::nullopt;
    return static_cast<quint16>(value);
}

}
