#include "engine/sequences/DeviceSequenceRun.h"

#include "base/NumericText.h"
#include "engine/CommandRunner.h"
#include "model/sequences/DeviceSequenceSeries.h"
#include "model/sequences/SequencePasses.h"

#include <algorithm>

namespace {
constexpr qint16 MainChannel = 1;
}

void DeviceSequenceRun::start(SequenceTable& table, const SequenceRunOptions& options)
{
    // The row left empty for the next step while editing is not a step.
    const int lastRow = table.stepCount();
    if (lastRow > 1 && table.cell(lastRow, SequenceTable::CommandColumn).isEmpty())
        table.removeStepRow(lastRow);
    // Replies are not examined: a failure is recorded by the command path and the series goes on.
    for (const QString& command : DeviceSequenceSeries(table, options))
        runner_.RunCommand(MainChannel, command, false);
    runner_.RunCommand(MainChannel, QLatin1String(MasterModeOn), false);
}

std::chrono::microseconds DeviceSequenceRun::runTime(const SequenceTable& table, const SequenceRunOptions& options)
{
    qint64 cycleUs = 0;
    for (int row = 1; row <= table.stepCount(); ++row) {
        if (table.cell(row, SequenceTable::CommandColumn).isEmpty())
            continue;  // the row editing leaves at the end is no step
        cycleUs += std::max<qint64>(0, qint64(NumericText::leadingNumber(table.cell(row, SequenceTable::DwellColumn))));
    }
    const qint64 cycles = std::max<qint64>(0, CycleLimitOf(options.cycles).value_or(0));
    return std::chrono::microseconds(cycleUs * cycles);
}

void DeviceSequenceRun::stop()
{
    runner_.RunCommand(MainChannel, QLatin1String(MasterModeOff), false);
}
