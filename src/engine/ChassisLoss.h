#pragma once

#include "engine/service/SessionView.h"

#include <QString>

// What the application does when the chassis in use stops answering: the
// operator finds the loss in the history and the log with its time, and the
// status grids keep their values marked as the last known ones. When another
// chassis takes its place, the history says so, so that the lines of the two
// can be told apart.
namespace ChassisLoss {

// `chassis` names the chassis and its link as the operator chose them, e.g. "11912290001 over HTTP".
void record(AppCore& core, const QString& chassis);

// The history and log line of a loss; `stamp` is the log's time-stamp prefix.
QString historyLine(const QString& stamp, const QString& chassis);

// The history and log line that opens the lines of a newly chosen chassis; `chassis` as for record().
QString chosenLine(const QString& stamp, const QString& chassis);
void recordChosen(AppCore& core, const QString& chassis);

// Whether `reply`, just returned by AppCore::RunCommand, says that the chassis did not get or
// did not answer the command: the link was found lost, no reply came ("Failed"), an Ethernet
// link's "-1", or an SSH session that broke or could not be opened. A command the chassis does
// not know was answered; the demo chassis answers all.
bool unanswered(AppCore& core, const QString& reply);
// Why unanswered() holds, for the operator; empty when it does not.
QString missingReply(AppCore& core, const QString& reply);
inline QString missingReply(SessionView core, const QString& reply)
{
    return missingReply(core.session(), reply);
}
// Whether the SSH session to the chassis in use is closed after an exchange.
bool sshSessionBroke(AppCore& core);

}
