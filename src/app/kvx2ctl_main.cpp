// kvx2ctl: reaches a chassis through the same core as the windows, for scripts.
#include "ctl/ConsoleOutput.h"
#include "ctl/CtlActions.h"
#include "ctl/CtlCommandStream.h"
#include "ctl/CtlDiscovery.h"
#include "ctl/CtlEachChassis.h"
#include "ctl/CtlExitStatus.h"
#include "ctl/CtlFirmware.h"
#include "ctl/CtlOptions.h"
#include "ctl/CtlSequence.h"
#include "ctl/CtlServe.h"
#include "ctl/CtlServiceSetup.h"
#include "ctl/CtlShell.h"
#include "ctl/CtlWatch.h"
#include "engine/AppCore.h"
#include "engine/Startup.h"
#include "engine/service/ChassisService.h"
#include "link/ethernet/SshKnownHosts.h"
#include "link/usb/HidBackendFactory.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvx2ctl"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(KVX2_VERSION));

    CtlOptions options;
    const QString problem = parseCtlOptions(app.arguments().mid(1), options);
    // QCoreApplication compacts argv as it takes its own options: its arguments() and argv agree.
    ConnectionOptions::hideSecrets(options.secrets, argc, argv);
    if (!problem.isEmpty()) {
        // One line a script's log can hold; the whole usage is a --help away.
        ConsoleOutput::error(QStringLiteral("kvx2ctl: ") + problem);
        ConsoleOutput::error(QStringLiteral("Try 'kvx2ctl --help'"));
        return CtlExit::BadUsage;
    }
    if (options.help) {
        std::fputs(qPrintable(ctlUsage()), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("kvx2ctl %s\n", KVX2_VERSION);
        // What a problem report needs and what the package check reads: the vendor the build expects.
        std::printf("USB vendor ID 0x%04x\n", BuiltInUsbVendorId());
        return 0;
    }
    if (const QString unread = readPassword(options); !unread.isEmpty()) {
        ConsoleOutput::error(QStringLiteral("kvx2ctl: ") + unread);
        return CtlExit::BadUsage;
    }

    // There is no one to ask about an SSH host seen for the first time: it is trusted and its
    // key told on stderr, or refused with --ssh-strict.
    if (options.sshStrict)
        SshKnownHosts::setDefaultFirstUse({SshKnownHosts::FirstUse::Refuse, {}});
    else
        SshKnownHosts::setDefaultFirstUse(
            {SshKnownHosts::FirstUse::Record, [](const QString& notice) { ConsoleOutput::error(notice); }});

    CountingConsolePrompt prompt;
    ConsoleExit exit;
    ChassisService service(prompt, exit);
    // Discovery, USB listing and the firmware update still take the whole session.
    AppCore& core = service.sessionCore();
    core.paths.AppFolder = resolveAppFolder();
    core.paths.chooseKeyFolder(resolvePublicFolder());
    initialize(core, QStringLiteral("kvx2ctl"), LogStart::Kept);
    core.log.WriteLog(runDescription(app.arguments().mid(1), options), true);
    setUpService(service, options);

    if (options.action == QLatin1String("usb-list"))
        return printUsbList(core, options.format);
    if (options.action == QLatin1String("discover"))
        return printDiscoveredChassis(core, prompt, options.format);

    if (options.action == QLatin1String("firmware"))
        return updateFirmware(core, options);

    if (options.action == QLatin1String("sequence"))
        return runSequenceFile(service, options, prompt);

    if (options.action == QLatin1String("script")) {
        if (const QString unread = scriptFileProblem(options.scriptFile); !unread.isEmpty()) {
            ConsoleOutput::error(QStringLiteral("kvx2ctl: ") + unread);
            return CtlExit::FileRefused;
        }
    }

    if (options.action == QLatin1String("serve"))
        return serveChassis(service, options);

    // Several --chassis: each in turn, its name on each line.
    if (options.namedChassis.size() > 1)
        return runOnEachChassis(service, options, prompt, exit);

    if (!service.connectChassis(options.chassis))
        return CtlExit::ofConnectFailure(service);
    if (options.action == QLatin1String("watch"))
        return watchChassis({{QString(), &service}}, options);
    if (options.action == QLatin1String("send"))
        return options.commandsFromInput ? sendStandardInput(service, options.format)
                                         : sendCommands(service, options.commands, options.format);
    if (options.action == QLatin1String("script"))
        return sendScriptFile(service, options.scriptFile, options.format);
    if (options.action == QLatin1String("shell"))
        return runShell(service, options.format);
    return printStatus(service, options.format, options.header);
}
