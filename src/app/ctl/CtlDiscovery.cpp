#include "CtlDiscovery.h"

#include "ConsoleOutput.h"
#include "base/EventYield.h"
#include "engine/AppCore.h"
#include "link/discovery/NetworkDiscovery.h"

namespace {

// How long replies are collected after the query went out.
constexpr int ReplyWindowMs = 1500;

}

int printDiscoveredChassis(AppCore& core, const CountingConsolePrompt& prompt)
{
    NetworkDiscovery discovery(core.conn, core.prompt, &core.log);
    QStringList entries;
    QObject::connect(&discovery, &NetworkDiscovery::replyAccepted, [&entries](const QString&, const QString& entry) {
        if (!entry.isEmpty())
            entries.append(entry);
    });

    const int messagesBefore = prompt.shown;
    if (!discovery.bindReceiver())
        return 1;
    discovery.search();
    if (prompt.shown != messagesBefore) {
        discovery.closeReceiver();
        return 1;
    }
    EventYield::waitMs(ReplyWindowMs);
    discovery.closeReceiver();
    for (const QString& entry : std::as_const(entries))
        ConsoleOutput::line(entry);
    return 0;
}
