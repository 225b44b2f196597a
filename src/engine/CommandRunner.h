#pragma once

#include <QString>

// What a part that sends commands needs of the command path, and no more.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // Sends `command` on `channel` (LinkRouter::MainChannel or PollChannel) and
    // returns the reply; `show` records the exchange in the history.
    virtual QString RunCommand(qint16 channel, const QString& command, bool show) = 0;
};
