/*
 * Carries out the one-shot actions of the command line tool: sending commands, printing the slot
 * table and listing USB serial numbers. Commands are queued on the chassis service and a local
 * event loop runs until their answers are in, so callers see a plain blocking call. Results go to
 * standard output or into a JSON array the caller supplies, problems go to standard error, and the
 * return value is the exit status. When several commands are sent, the worst status is the one
 * returned.
 */
#include "CtlActions.h"

#include "ConsoleOutput.h"
#include "CtlExitStatus.h"
#include "engine/AppCore.h"
#include "engine/CommandGate.h"
#include "engine/StartChecks.h"
#include "engine/StatusRefresh.h"
#include "engine/service/ChassisService.h"

#include <QEventLoop>

int sendCommandLine(ChassisService& service, const QString& line, OutputFormat format, QJsonArray* collected,
                    const QString& chassis)
{
    // The split keeps empty parts, so even an empty line queues one command and the loop below has
    // an answer to wait for. "A;B" queues two, and both ids must be answered before the loop ends.
    QList<quint64> waiting;
    for (const QString& part : line.trimmed().split(QLatin1Char(';')))
        waiting.append(service.send(part));

    int status = CtlExit::Success;
    QEventLoop loop;
    // Connected after the sends, so an answer has to come from the event loop, not from inside
    // send(), to be seen. With the loop as context object the connection ends when this function
    // returns, and the captured locals are not touched after that.
    QObject::connect(&service, &ChassisService::answered, &loop, [&](quint64 id, const CommandResult& result) {
        // Removing the id is also the test for it: answers to commands queued elsewhere are passed
        // over.
        if (!waiting.removeOne(id))
            return;
        if (format == OutputFormat::Tsv)
            ConsoleOutput::line(CtlOutput::withChassis(chassis, result.reply));
        else if (collected)
            collected->append(CtlOutput::withChassis(chassis, CtlOutput::replyObject(result)));
        else
            CtlOutput::printJson(CtlOutput::withChassis(chassis, CtlOutput::replyObject(result)));
        // The reply has already been printed or collected by now, so a failed command shows up in
        // the results as well as on standard error.
        if (!result.succeeded()) {
            ConsoleOutput::error(QStringLiteral("Command failed: ") + CommandGate::shownOnOneLine(result.command)
                                 + QStringLiteral(": ") + result.reason);
            status = CtlExit::worse(
                status, result.outcome == CommandOutcome::Lost ? CtlExit::ChassisUnreachable : CtlExit::CommandFailed);
        }
        if (waiting.isEmpty())
            loop.quit();
    });
    loop.exec();
    return status;
}

int sendCommands(ChassisService& service, const QStringList& commands, OutputFormat format, const QString& chassis,
                 QJsonArray* collected)
{
    int status = CtlExit::Success;
    QJsonArray replies;
    for (const QString& line : commands) {
        // For TSV the local array is passed too but stays empty, because each reply is printed as
        // it comes.
        status =
            CtlExit::worse(status, sendCommandLine(service, line, format, collected ? collected : &replies, chassis));
        // The remaining commands are not sent once the chassis is lost. The array below is still
        // printed with the replies gathered so far.
        if (status == CtlExit::ChassisUnreachable)
            break;
    }
    if (format == OutputFormat::Json && !collected)
        CtlOutput::printJson(replies);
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

int printStatus(ChassisService& service, OutputFormat format, bool header, const QString& chassis,
                QJsonArray* collected)
{
    bool answered = true;
    // The application's own switch types file is missing: nothing the chassis did.
    if (!service.readConfiguration(answered))
        return CtlExit::CommandFailed;
    if (!answered) {
        // The windows' words for a chassis that stopped answering, and what went unanswered.
        ConsoleOutput::error(QStringLiteral("Device is not found!"));
        ConsoleOutput::error(QStringLiteral("The chassis does not answer :Config:App?"));
        return CtlExit::ChassisUnreachable;
    }
    // A demo link is let through with no slots; on a real link a count of zero means there is no
    // table to print.
    if (service.snapshot().slotCount == 0 && service.snapshot().link != LinkKind::Demo) {
        ConsoleOutput::error(QStringLiteral("The chassis reported no slot configuration"));
        return CtlExit::CommandFailed;
    }
    const StatusRefreshOutcome outcome = service.readStatus();
    // What the refresh read, not what a window would show: a row whose state was not read is left out.
    if (format == OutputFormat::Json) {
        QJsonArray rows;
        for (const SlotRefresh& slot : outcome.bySlot)
            if (slot.stateRead())
                (collected ? *collected : rows).append(CtlOutput::withChassis(chassis, CtlOutput::statusObject(slot)));
        if (!collected)
            CtlOutput::printJson(rows);
    } else {
        // The heading gets its extra first column only when a chassis name is given, which keeps
        // it in step with the rows.
        if (header)
            ConsoleOutput::line(CtlOutput::withChassis(chassis.isEmpty() ? QString() : QStringLiteral("chassis"),
                                                       CtlOutput::statusColumns().join(QLatin1Char('\t'))));
        for (const SlotRefresh& slot : outcome.bySlot)
            if (slot.stateRead())
                ConsoleOutput::line(
                    CtlOutput::withChassis(chassis, CtlOutput::statusCells(slot).join(QLatin1Char('\t'))));
    }
    // Read after the refresh, so a link that dropped meanwhile counts as a failure even when every
    // slot was read.
    const bool lost = !service.snapshot().connected;
    if (outcome.everySlotRead() && !lost)
        return CtlExit::Success;
    ConsoleOutput::error(QStringLiteral("The status refresh failed"));
    if (!service.refreshProblem().isEmpty())
        ConsoleOutput::error(service.refreshProblem());
    // The rows that could be read are already printed at this point. The slots that were not are
    // named here with their reasons, so a partial failure gives both.
    for (const SlotRefresh& slot : outcome.bySlot)
        if (slot.result != SlotRefresh::Result::Read)
            ConsoleOutput::error(slotName(slot) + QStringLiteral(": ") + slot.reason);
    return lost ? CtlExit::ChassisUnreachable : CtlExit::CommandFailed;
}

int printUsbList(AppCore& core, OutputFormat format)
{
    // With no chassis attached this prints an empty array for JSON and nothing for TSV, and the
    // status is still 0.
    const QStringList serials = StartChecks::availableUsbSerials(core);
    if (format == OutputFormat::Json) {
        QJsonArray chassis;
        for (const QString& serial : serials)
            chassis.append(CtlOutput::usbObject(serial));
        CtlOutput::printJson(chassis);
        return 0;
    }
    for (const QString& serial : serials)
        ConsoleOutput::line(serial);
    return 0;
}
