#pragma once

#include "engine/ChassisLoss.h"
#include "engine/CommandRunner.h"
#include "engine/service/SessionView.h"

// The runs' way to the chassis: the application's command path, which also marks the chassis
// busy while each exchange runs.
class CoreCommandRunner final : public CommandRunner {
public:
    explicit CoreCommandRunner(SessionView core) : core_(core) {}
    QString RunCommand(qint16 channel, const QString& command, bool show) override
    {
        return core_.RunCommand(channel, command, show);
    }
    QString missingReply(const QString& reply) const override { return ChassisLoss::missingReply(core_, reply); }

private:
    SessionView core_;
};
