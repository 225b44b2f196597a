#pragma once

#include "FakeEthernetChassis.h"
#include "RecordingRestart.h"
#include "engine/device/EthernetConfigSession.h"
#include "engine/device/EthernetFormValues.h"
#include "fixtures/ScriptedPrompt.h"

#include <QStringList>

// Store waits short enough for a test.
inline EthernetStoreTimings fastTimings()
{
    EthernetStoreTimings t;
    t.resetCpuWaitMs = 5;
    t.configReadIntervalMs = 1;
    return t;
}

// Fields that every check accepts.
inline EthernetFormValues goodValues()
{
    EthernetFormValues v;
    const QStringList boxes{"192", "168", "1", "20", "255", "255", "255", "0", "192", "168", "1", "1"};
    for (int i = 0; i < 12; ++i)
        v.boxes[static_cast<size_t>(i)] = boxes[i];
    v.httpPort = QStringLiteral("80");
    v.telnetPort = QStringLiteral("23");
    v.sshPort = QStringLiteral("22");
    v.sshLogin = QStringLiteral("admin");
    v.password = QStringLiteral("secret");
    return v;
}

// A configuration session on a fake chassis, recording what it asks and what it starts.
struct Rig {
    FakeEthernetChassis chassis;
    ScriptedPrompt prompt;
    RecordingExit exit;
    RecordingRestart restart;
    EthernetConfigSession session;
    explicit Rig(EthernetStoreTimings timings = fastTimings()) : session{chassis, prompt, exit, restart, timings}
    {
        chassis.exit = &exit;
    }
    QStringList callsFrom(const QString& name) const
    {
        const qsizetype at = chassis.calls.indexOf(name);
        return at < 0 ? QStringList{} : chassis.calls.mid(at);
    }
};
