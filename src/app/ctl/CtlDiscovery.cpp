/*
 * Sends a network search, collects the accepted replies for a fixed time and prints them together
 * at the end. Replies arrive through a signal that fills a text list and a JSON array side by
 * side, and the output format decides which one is printed.
 */
#include "CtlDiscovery.h"

#include "ConsoleOutput.h"
#include "base/EventYield.h"
#include "engine/AppCore.h"
#include "link/discovery/NetworkDiscovery.h"

namespace {

// How long replies are collected after the query went out.
constexpr int ReplyWindowMs = 1500;

}

int printDiscoveredChassis(AppCore& core, const CountingConsolePrompt& prompt, OutputFormat format)
{
    NetworkDiscovery discovery(core.conn, core.prompt, &core.log);
    QStringList entries;
    QJsonArray found;
    QObject::connect(
        &discovery, &NetworkDiscovery::replyAccepted,
        [&entries, &found](const QString&, const QString& entry, const QString& serial, const QString& model) {
            if (entry.isEmpty())
                return;
            entries.append(entry);
            found.append(CtlOutput::discoveredObject(entry, serial, model));
        });

    const int messagesBefore = prompt.shown;
    if (!discovery.bindReceiver())
        return 1;
    discovery.search();
    // The search itself returns nothing that is looked at here, so a message shown since the count
    // was taken is what tells that it failed.
    if (prompt.shown != messagesBefore) {
        discovery.closeReceiver();
        return 1;
    }
    EventYield::waitMs(ReplyWindowMs);
    discovery.closeReceiver();
    if (format == OutputFormat::Json) {
        CtlOutput::printJson(found);
        return 0;
    }
    for (const QString& entry : std::as_const(entries))
        ConsoleOutput::line(entry);
    return 0;
}
