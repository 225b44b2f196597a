#include "base/NumericText.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace NumericText {

double leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

qint16 toInt16(double value)
{
    const double rounded = std::nearbyint(value);  // default rounding mode: ties to even
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<qint16>::min()
        || rounded > std::numeric_limits<qint16>::max())
        throw std::overflow_error("value does not fit a 16-bit integer");
    return static_cast<qint16>(rounded);
}

}
