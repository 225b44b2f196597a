/*
 * Turns the engine's reply text and state into one outcome with a reason for the operator. A
 * usable reply ends the matter; otherwise the causes are tried from the most specific to the most
 * general, and the first match decides.
 */
#include "engine/service/CommandResult.h"

#include "engine/AppCore.h"

namespace {

// "" for a lost link or an incorrect command, "Failed" for no reply or a refusal, and "-1"
// from an Ethernet chassis that did not answer; a USB chassis may answer "-1" itself.
bool answered(const AppCore& core, const QString& reply)
{
    return !(reply.isEmpty() || reply == QLatin1String("Failed")
             || (isSet(core.conn.EthernetMode) && reply == QLatin1String("-1")));
}

}

CommandResult CommandResult::of(const AppCore& core, const QString& command, const QString& reply,
                                const QString& recorded)
{
    CommandResult result{command, reply, CommandOutcome::Success, {}};
    if (answered(core, reply))
        return result;
    // The order matters: a command held back by the gate or called unrecognized has a cause of its
    // own, which the connection tests further down would hide. The reply text is kept in the
    // result whatever the outcome.
    if (!core.engine.lastRefusal().isEmpty()) {
        result.outcome = CommandOutcome::Refused;
        result.reason = QStringLiteral("refused before sending: ") + core.engine.lastRefusal();
    } else if (recorded.startsWith(QLatin1String("Error: The command: "))) {
        result.outcome = CommandOutcome::BadInput;
        result.reason = QStringLiteral("the chassis answered \"Unrecognized\" (") + recorded + QLatin1Char(')');
    } else if (!isSet(core.conn.IsConnected) && !isSet(core.conn.DemoMode)) {
        result.outcome = CommandOutcome::Lost;
        result.reason = QStringLiteral("the chassis was lost");
    } else if (!core.engine.lastExchangeReached()) {
        result.outcome = CommandOutcome::Lost;
        result.reason = QStringLiteral("the chassis could not be reached");
    } else if (reply == QLatin1String("-1") || reply == QLatin1String("Failed")) {
        // "-1" gets this far only over Ethernet: with a USB chassis the same text has already
        // returned as Success above.
        result.outcome = CommandOutcome::NoReply;
        result.reason = QStringLiteral("the chassis did not answer");
    } else {
        result.outcome = CommandOutcome::NoReply;
        result.reason = QStringLiteral("the chassis gave an empty reply");
    }
    return result;
}

CommandResult CommandResult::badInput(const QString& command, const QString& reason)
{
    return {command, {}, CommandOutcome::BadInput, reason};
}
