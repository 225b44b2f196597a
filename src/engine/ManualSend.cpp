#include "engine/ManualSend.h"

#include "engine/AppCore.h"
#include "engine/CommandLists.h"
#include "engine/StatusRefresh.h"

#include <exception>

bool ManualSendPossible(const AppCore& core)
{
    return isSet(core.conn.IsConnected) || isSet(core.conn.DemoMode);
}

void ManualSend(AppCore& core, const QString& commandBoxText)
{
    // One busy stretch for every part and the refresh: nothing else starts in between.
    ChassisActivity::Scope busy(core.activity, QStringLiteral("Sending the command..."));
    try {
        core.engine.CommandSource = CommandEngine::ManualCommandSource;
        const QString line = TrimSpaces(commandBoxText);
        core.manual.lists.addRecentLine(line);
        // Parts are sent as they stand: an empty part (a line ending in ";") is
        // refused and logged by the command path.
        const QStringList parts = line.isEmpty() ? QStringList() : line.split(QLatin1Char(';'));
        for (const QString& part : parts)
            core.RunCommand(CommandEngine::MainChannel, part, true);
        if (ManualSendPossible(core))
            UpdateStatusGrid(core);
    } catch (const std::exception&) {
        // A failing send leaves what was recorded so far; the operator sees the history.
    }
}
