#include "CtlActions.h"

#include "ConsoleOutput.h"
#include "CtlReply.h"
#include "engine/AppCore.h"
#include "engine/ChassisConfigReader.h"
#include "engine/StartChecks.h"
#include "engine/StatusRefresh.h"

int sendCommands(AppCore& core, const QStringList& commands)
{
    core.engine.CommandSource = CommandEngine::ManualCommandSource;
    int status = 0;
    for (const QString& line : commands) {
        for (const QString& part : line.trimmed().split(QLatin1Char(';'))) {
            const QString reply = core.RunCommand(CommandEngine::MainChannel, part, true);
            ConsoleOutput::line(reply);
            if (replyFailed(core, reply)) {
                ConsoleOutput::error(QStringLiteral("Command failed: ") + CommandGate::shownOnOneLine(part));
                status = 1;
            }
        }
    }
    return status;
}

int printStatus(AppCore& core)
{
    bool answered = true;
    if (!ReadChassisConfig(core, answered))
        return 1;
    if (!answered) {
        // The windows' words for a chassis that stopped answering, and what went unanswered.
        ConsoleOutput::error(QStringLiteral("Device is not found!"));
        ConsoleOutput::error(QStringLiteral("The chassis does not answer :Config:App?"));
        return 1;
    }
    if (core.chassis.SwitchCount == 0 && !isSet(core.conn.DemoMode)) {
        ConsoleOutput::error(QStringLiteral("The chassis reported no slot configuration"));
        return 1;
    }
    core.statusGrid.redraw({});
    const StatusRefreshOutcome outcome = UpdateStatusGrid(core);
    const QVector<QStringList>& rows = core.statusGrid.rows();
    if (outcome.nothingRead() || rows.size() != core.chassis.SwitchCount
        || (!isSet(core.conn.IsConnected) && !isSet(core.conn.DemoMode))) {
        ConsoleOutput::error(QStringLiteral("The status refresh failed"));
        if (!core.activity.refreshProblem().isEmpty())
            ConsoleOutput::error(core.activity.refreshProblem());
        return 1;
    }
    for (const QStringList& row : rows)
        ConsoleOutput::line(row.join(QLatin1Char('\t')));
    return 0;
}

int printUsbList(AppCore& core)
{
    for (const QString& serial : StartChecks::availableUsbSerials(core))
        ConsoleOutput::line(serial);
    return 0;
}
