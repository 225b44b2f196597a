/*
 * Turns text into numbers, mostly through one shared decimal pattern, and doubles into
 * range-checked 16-bit integers. The two pattern readers differ in their anchors: one accepts text
 * after the number, the other demands that nothing but blanks surround it. Failure comes back as
 * nullopt, except that leadingNumber gives 0 and toInt16 throws.
 */
#include "base/NumericText.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace NumericText {

namespace {
// A digit is needed on one side of the point, so "5." and ".5" match but "." does not.
const QString NumberPattern = QStringLiteral(R"([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)");
}

double leadingNumber(const QString& text)
{
    return leadingNumberIfAny(text).value_or(0.0);
}

std::optional<double> leadingNumberIfAny(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*()") + NumberPattern + QStringLiteral(")"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

std::optional<double> wholeNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*()") + NumberPattern + QStringLiteral(R"()\s*$)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool converted = false;
    const double value = match.captured(1).toDouble(&converted);
    // "1e999" matches the pattern, so its overflow is caught only here.
    if (!converted || !std::isfinite(value))
        return std::nullopt;
    return value;
}

qint16 toInt16(double value)
{
    // Thus 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(value);  // default rounding mode: ties to even
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<qint16>::min()
        || rounded > std::numeric_limits<qint16>::max())
        throw std::overflow_error("value does not fit a 16-bit integer");
    return static_cast<qint16>(rounded);
}

std::optional<qint16> roundedWithin(double value, qint16 lowest, qint16 highest)
{
    // A NaN stays NaN here and fails both comparisons below, so it gives nullopt too.
    const double rounded = std::nearbyint(value);
    // Compared as doubles first: converting an out-of-range value would be undefined.
    if (!(rounded >= lowest && rounded <= highest))
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

std::optional<int> plainDigits(const QString& text, int maxDigits)
{
    if (text.isEmpty() || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // "407" builds up as 4, 40, 407; the length check above is the only bound on the value.
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}
}
