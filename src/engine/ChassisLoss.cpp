/*
 * Notes a lost chassis in the history and marks the grids' contents as last known instead of
 * clearing them.
 */
#include "engine/ChassisLoss.h"

#include "base/LogFile.h"
#include "engine/AppCore.h"

namespace ChassisLoss {

QString historyLine(const QString& stamp, const QString& chassis)
{
    const QString who =
        chassis.trimmed().isEmpty() ? QStringLiteral("the chassis") : QStringLiteral("chassis ") + chassis;
    return stamp + QStringLiteral(" Connection lost: ") + who + QStringLiteral(" no longer answers");
}

void record(AppCore& core, const QString& chassis)
{
    // HistoryBoxUpdate copies the line into the log.
    core.history.HistoryBoxUpdate(historyLine(LogFile::stampPrefix(), chassis));
    // An empty grid has no earlier readings, so its mark is set to false.
    core.statusGrid.setLastKnown(!core.statusGrid.rows().isEmpty());
    core.fanGrid.setLastKnown(!core.fanGrid.cells().isEmpty());
}

}
