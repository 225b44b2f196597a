#include "engine/sequences/DeviceSequenceRun.h"

#include "engine/CommandRunner.h"
#include "model/sequences/DeviceSequenceSeries.h"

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

void DeviceSequenceRun::stop()
{
    runner_.RunCommand(MainChannel, QLatin1String(MasterModeOff), false);
}
