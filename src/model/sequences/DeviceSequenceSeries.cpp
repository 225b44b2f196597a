#include "model/sequences/DeviceSequenceSeries.h"

#include "base/NumericText.h"

#include <QLocale>

QStringList DeviceSequenceSeries(const SequenceTable& table, const SequenceRunOptions& options)
{
    const int steps = table.stepCount();
    QStringList series;
    series.reserve(5 + 3 * steps);
    // Shortest decimal form of the number the box starts with ("5", "2.5"; "" reads as 0), in
    // digits only: the chassis reads no exponent ("100000", never "1e+05").
    series << QStringLiteral(":SEQ:CYCLES:")
            + QString::number(NumericText::leadingNumber(options.cycles), 'f', QLocale::FloatingPointShortest)
           << QStringLiteral("SEQ:TRIGGERIN:0") << QStringLiteral("SEQ:TRIGGEROUT:0")
           << QStringLiteral(":SEQ:CONT:") + (options.runContinuously ? QStringLiteral("1") : QStringLiteral("0"))
           << QStringLiteral("SEQ:STEPS:") + QString::number(steps);
    for (int k = 0; k < steps; ++k) {
        series << QStringLiteral("SEQ:STEP:") + QString::number(k)
               << QStringLiteral("SEQ:DWELL:") + table.cell(k + 1, SequenceTable::DwellColumn)
               << QStringLiteral("SEQ:COMMAND:") + table.cell(k + 1, SequenceTable::CommandColumn);
    }
    return series;
}
