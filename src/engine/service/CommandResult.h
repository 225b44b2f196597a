#pragma once

#include <QMetaType>
#include <QString>

class AppCore;

// How one command fared, as every front end sees it: the links' codes and the engine's reply
// texts stay behind the service.
enum class CommandOutcome {
    Success,   // the chassis answered
    Refused,   // the gate kept it back: nothing was sent
    NoReply,   // sent (or tried), but no answer came
    Lost,      // the chassis is gone
    BadInput,  // the chassis does not know it, or the request could not be made into a command
};

struct CommandResult {
    QString command;
    QString reply;  // as the engine returned it
    CommandOutcome outcome = CommandOutcome::NoReply;
    QString reason;  // why it did not succeed, for the operator; empty on success

    bool succeeded() const { return outcome == CommandOutcome::Success; }

    // The one reading of what the engine returned for `command`: its reply texts, its last
    // refusal, the connection state, and `recorded`, the history line the exchange wrote (empty
    // when it wrote none), which names a command the chassis found incorrect.
    static CommandResult of(const AppCore& core, const QString& command, const QString& reply, const QString& recorded);
    // A request refused before any exchange.
    static CommandResult badInput(const QString& command, const QString& reason);
};

Q_DECLARE_METATYPE(CommandResult)
