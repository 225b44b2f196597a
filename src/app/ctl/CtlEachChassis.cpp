/*
 * Runs one action, watch, send or status, over several named chassis in the order given. The first
 * chassis uses the session passed in, and each further one gets a new session with the same
 * folders and options. For send and status an unreachable chassis is skipped and the run goes on,
 * with the worst status returned at the end. For watch all sessions are connected first and then
 * handed over together.
 */
#include "CtlEachChassis.h"

#include "ConsoleOutput.h"
#include "CtlActions.h"
#include "CtlExitStatus.h"
#include "CtlOptions.h"
#include "CtlServiceSetup.h"
#include "CtlWatch.h"
#include "engine/AppCore.h"
#include "engine/Startup.h"
#include "engine/service/ChassisService.h"

#include <QJsonArray>

#include <algorithm>
#include <memory>

namespace {

// A session for a further chassis, with the folders and the log of the run's first one.
std::unique_ptr<ChassisService> furtherService(ChassisService& first, const CtlOptions& options,
                                               CountingConsolePrompt& prompt, ConsoleExit& exit)
{
    auto service = std::make_unique<ChassisService>(prompt, exit);
    AppCore& core = service->sessionCore();
    // The folders are copied before initialize() is called, so that it finds them already in
    // place.
    core.paths.AppFolder = first.sessionCore().paths.AppFolder;
    core.paths.KeyFolder = first.sessionCore().paths.KeyFolder;
    initialize(core, QStringLiteral("kvx2ctl"), LogStart::Kept);
    setUpService(*service, options);
    return service;
}

// Reads the password of `named` and reaches it; false (the operator told why) when it cannot.
bool reach(ChassisService& service, const CtlOptions& options, const CtlOptions::NamedChassis& named, int& status)
{
    // Works on a copy made for this chassis, so a password read here does not carry over to the
    // next one.
    CtlOptions one = forChassis(options, named);
    if (const QString unread = readPassword(one); !unread.isEmpty()) {
        ConsoleOutput::error(named.name + QStringLiteral(": ") + unread);
        status = CtlExit::worse(status, CtlExit::BadUsage);
        return false;
    }
    if (!service.connectChassis(one.chassis)) {
        ConsoleOutput::error(named.name + QStringLiteral(": the chassis could not be reached"));
        status = CtlExit::worse(status, CtlExit::ofConnectFailure(service));
        return false;
    }
    return true;
}

}

int runOnEachChassis(ChassisService& first, const CtlOptions& options, CountingConsolePrompt& prompt, ConsoleExit& exit)
{
    int status = 0;
    const bool watch = options.action == QLatin1String("watch");
    // watch holds every session at once; status and send end each before the next begins.
    std::vector<std::unique_ptr<ChassisService>> further;
    QList<WatchedChassis> watched;
    QJsonArray collected;
    bool headerDone = false;  // the TSV column names head the whole table, once
    for (int i = 0; i < options.namedChassis.size(); ++i) {
        const CtlOptions::NamedChassis& named = options.namedChassis.at(i);
        if (i > 0)
            further.push_back(furtherService(first, options, prompt, exit));
        ChassisService& service = i == 0 ? first : *further.back();
        if (!reach(service, options, named, status)) {
            // A watch needs all of its chassis, so the first one that cannot be reached ends the
            // run.
            if (watch)
                return status;
            continue;
        }
        int result = 0;
        // The plain pointer stays valid while the vector grows, since growing moves the owning
        // pointers and not the services themselves.
        if (watch)
            watched.append({named.name, &service});
        else if (options.action == QLatin1String("send"))
            result = sendCommands(service, options.commands, options.format, named.name, &collected);
        else
            result = printStatus(service, options.format, options.header && !headerDone, named.name, &collected);
        // An unreachable chassis never gets here, so the column names are left for the first one
        // that is reached.
        headerDone = true;
        status = CtlExit::worse(status, result);
        if (!watch) {
            service.disconnectChassis();
            // Only further sessions are destroyed here; the first belongs to the caller and is
            // just disconnected.
            if (i > 0)
                further.pop_back();
        }
    }
    if (watch)
        return watchChassis(watched, options);
    // One array holds the replies or rows of all chassis reached, so the output is a single JSON
    // document.
    if (options.format == OutputFormat::Json)
        CtlOutput::printJson(collected);
    return status;
}
