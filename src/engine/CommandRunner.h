#pragma once

#include <QString>

// What a part that sends commands needs of the command path, and no more.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // Sends `command` on `channel` (LinkRouter::MainChannel or PollChannel) and
    // returns the reply; `show` records the exchange in the history.
    virtual QString RunCommand(qint16 channel, const QString& command, bool show) = 0;
    // Why `reply`, just returned by RunCommand, means that the chassis did not get or did not
    // answer the command; empty when it was answered. A runner that cannot tell says answered.
    virtual QString missingReply(const QString& reply) const
    {
        Q_UNUSED(reply);
        return {};
    }
};
