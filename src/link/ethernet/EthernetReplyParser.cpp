/*
 * Turns replies into numbers by cutting the text at a separator and handing the parts, one at a
 * time, to a converter. readParts does the cutting and stops at the first refusal; the address,
 * MAC and configuration readers supply only the separator, the count and the converter, and the
 * configuration reader nests the address reader. A converter assigns its output only after the
 * part has proved good.
 */
#include "link/ethernet/EthernetReplyParser.h"

#include "base/NumericText.h"

#include <QStringList>
#include <cmath>
#include <cstddef>
#include <functional>
#include <stdexcept>

namespace EthernetReplyParser {

namespace {

// The reply with its separator appended, split: the last part is the appended empty one.
bool readParts(const QString& reply, QChar separator, int count, const std::function<bool(int, const QString&)>& take)
{
    const QStringList parts = (reply + separator).split(separator);
    for (int i = 0; i < count; ++i) {
        if (i >= parts.size() - 1 || !take(i, parts.at(i)))
            return false;
    }
    return true;
}

bool readDecimal(const QString& text, qint16& out)
{
    try {
        out = NumericText::toInt16(NumericText::leadingNumber(text));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Reads the leading hex digits, so "5C" gives 92. A part without any gives 0, and "8000" is
// refused because it exceeds 32767.
bool readHex(const QString& text, qint16& out)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    while (end < t.size() && QStringLiteral("0123456789abcdefABCDEF").contains(t.at(end)))
        ++end;
    bool ok = false;
    const qlonglong value = end == 0 ? 0 : t.left(end).toLongLong(&ok, 16);
    if ((end > 0 && !ok) || value > 32767)
        return false;
    out = static_cast<qint16>(value);
    return true;
}

}

bool readAddress(const QString& reply, std::array<qint16*, 4> out)
{
    return readParts(reply, QLatin1Char('.'), 4,
                     [&](int i, const QString& part) { return readDecimal(part, *out[i]); });
}

bool readMac(const QString& reply, std::array<qint16*, 6> out)
{
    return readParts(reply, QLatin1Char('-'), 6, [&](int i, const QString& part) { return readHex(part, *out[i]); });
}

bool readCurrentConfig(const QString& reply, std::array<qint16*, 12> out)
{
    return readParts(reply, QLatin1Char(';'), 3, [&](int i, const QString& part) {
        // Part 1, the mask, starts at out[4]; the gateway at out[8].
        const auto first = static_cast<std::size_t>(i) * 4;
        return readAddress(part, {out[first], out[first + 1], out[first + 2], out[first + 3]});
    });
}

std::optional<qint32> readPort(const QString& reply)
{
    // Rounding comes before the range check, and the check before the cast, because casting an
    // out-of-range double to an integer is undefined.
    const double value = std::nearbyint(NumericText::leadingNumber(reply));
    if (!std::isfinite(value) || value < -2147483648.0 || value > 2147483647.0)
        return std::nullopt;
    return static_cast<qint32>(value);
}

std::optional<qint16> readFlag(const QString& reply)
{
    qint16 value = 0;
    if (!readDecimal(reply, value))
        return std::nullopt;
    return value;
}

}
