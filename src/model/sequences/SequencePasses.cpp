/*
 * Turns the run options and typed texts of a sequence into values a run can use: the order of the
 * step rows, a wait in milliseconds and a cycle limit. The functions share no state, and a number
 * that does not fit gives nullopt instead of a clipped value.
 */
#include "model/sequences/SequencePasses.h"

#include "base/NumericText.h"

#include <cmath>
#include <limits>

SequencePasses PassesOf(RunDirection direction, int stepCount)
{
    SequencePasses passes;
    if (direction != RunDirection::Reverse)
        for (int row = 1; row <= stepCount; ++row)
            passes.forward.append(row);
    if (direction == RunDirection::Reverse)
        for (int row = stepCount; row >= 1; --row)
            passes.reverse.append(row);
    // Both end rows are left out, so 4 steps give 1, 2, 3, 4, 3, 2 and the next cycle starts at 1
    // without repeating it. One or two steps leave this pass empty.
    if (direction == RunDirection::BiDirectional)
        for (int row = stepCount - 1; row >= 2; --row)
            passes.reverse.append(row);
    return passes;
}

std::optional<qint64> StepDwellMs(const QString& dwellText, const QString& unitText)
{
    const auto dwell = NumericText::roundedWithin(NumericText::leadingNumber(dwellText),
                                                  std::numeric_limits<qint16>::min(),
                                                  std::numeric_limits<qint16>::max());
    if (!dwell)
        return std::nullopt;
    return unitText == QLatin1String(SecondsUnit) ? qint64(*dwell) * 1000 : qint64(*dwell);
}

std::optional<qint32> CycleLimitOf(const QString& cyclesText)
{
    const double value = std::nearbyint(NumericText::leadingNumber(cyclesText));
    // NaN passes both range comparisons, so it needs its own test before the cast.
    if (!std::isfinite(value) || value < std::numeric_limits<qint32>::min() ||
        value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(value);
}
