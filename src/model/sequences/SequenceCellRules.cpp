#include "model/sequences/SequenceCellRules.h"

#include "base/SettingsFiles.h"

#include <cmath>

namespace SequenceCellRules {

namespace {
// The smallest value a dwell cell keeps: the 16-bit range the runs read it in.
constexpr qint64 MinDwell = -32768;
}

qint64 maxDwell(ControlMode mode)
{
    return mode == ControlMode::PcControl ? 32767 : 65535;
}

QString storedDwell(const QString& typed, ControlMode mode)
{
    if (typed.isEmpty())
        return {};
    const double value = TextToNumber(typed);
    if (std::isnan(value))
        return QStringLiteral("0");
    // Compared as doubles: a typed 1e300 must not be converted to an integer first.
    if (value >= double(maxDwell(mode)))
        return QString::number(maxDwell(mode));
    if (value <= double(MinDwell))
        return QString::number(MinDwell);
    // Halves away from zero, as the number format "0" rounds; -0.4 gives "0", not "-0".
    return QString::number(static_cast<qint64>(std::round(value)) + 0);
}

QString unitListText(const QString& typed)
{
    if (typed.isEmpty())
        return typed;
    switch (typed.front().toLower().unicode()) {
    case 'u': return MicrosecondsUnit;
    case 'm': return QString::fromLatin1(MillisecondsUnit);
    case 's': return QString::fromLatin1(SecondsUnit);
    default: return typed.front().toLower() + typed.mid(1);
    }
}

QString storedUnit(const QString& typed, ControlMode mode)
{
    if (typed.isEmpty())
        return {};
    if (mode == ControlMode::HighSpeed)
        return MicrosecondsUnit;
    return typed.front() == QLatin1Char('s') ? QString::fromLatin1(SecondsUnit) : QString::fromLatin1(MillisecondsUnit);
}

QString storedText(SequenceTable::Column column, const QString& typed, ControlMode mode)
{
    switch (column) {
    case SequenceTable::DwellColumn: return storedDwell(typed, mode);
    case SequenceTable::UnitColumn: return storedUnit(typed, mode);
    default: return typed;
    }
}

QStringList unitChoices(ControlMode mode)
{
    if (mode == ControlMode::HighSpeed)
        return {};
    return {QString::fromLatin1(MillisecondsUnit), QString::fromLatin1(SecondsUnit)};
}

}
