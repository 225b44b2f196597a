#include "CtlActions.h"

#include "ConsoleOutput.h"
#include "CtlReply.h"
#include "engine/AppCore.h"
#include "engine/ChassisConfigReader.h"
#include "engine/CommandGate.h"
#include "engine/StartChecks.h"
#include "engine/StatusRefresh.h"

int sendCommands(AppCore& core, const QStringList& commands)
{
    core.engine.CommandSource = CommandEngine::ManualCommandSource;
    int status = 0;
    for (const QString& line : commands) {
        for (const QString& part : line.trimmed().split(QLatin1Char(';'))) {
            const QString historyBefore = core.history.text();
            const QString reply = core.RunCommand(CommandEngine::MainChannel, part, true);
            ConsoleOutput::line(reply);
            if (replyFailed(core, reply)) {
                const QString& history = core.history.text();
                const QString recorded = history == historyBefore
                    ? QString()
                    : history.mid(history.lastIndexOf(QLatin1String("\r\n")) + 1).trimmed();
                ConsoleOutput::error(QStringLiteral("Command failed: ") + CommandGate::shownOnOneLine(part)
                                     + QStringLiteral(": ") + replyFailureReason(core, reply, recorded));
                status = 1;
            }
        }
    }
    return status;
}

namespace {

// "Slot 02 (SP4T)": how the tool names a slot on standard error.
QString slotName(const SlotRefresh& slot)
{
    return QStringLiteral("Slot %1 (%2)")
        .arg(slot.slot, 2, 10, QLatin1Char('0'))
        .arg(slot.type.isEmpty() ? QStringLiteral("no known type") : slot.type);
}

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
    // What the refresh read, not what a window would show: a row whose state was not read is left out.
    for (const SlotRefresh& slot : outcome.bySlot)
        if (slot.stateRead())
            ConsoleOutput::line(slot.row.join(QLatin1Char('\t')));
    const bool connected = isSet(core.conn.IsConnected) || isSet(core.conn.DemoMode);
    if (outcome.everySlotRead() && connected)
        return 0;
    ConsoleOutput::error(QStringLiteral("The status refresh failed"));
    if (!core.activity.refreshProblem().isEmpty())
        ConsoleOutput::error(core.activity.refreshProblem());
    for (const SlotRefresh& slot : outcome.bySlot)
        if (slot.result != SlotRefresh::Result::Read)
            ConsoleOutput::error(slotName(slot) + QStringLiteral(": ") + slot.reason);
    return 1;
}

int printUsbList(AppCore& core)
{
    for (const QString& serial : StartChecks::availableUsbSerials(core))
        ConsoleOutput::line(serial);
    return 0;
}
