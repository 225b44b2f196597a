/*
 * Hands a firmware update over to a separate updater program and then ends this application. The
 * order in run matters: the file name, the updater and the elevation helper are checked while the
 * chassis still runs normally, and only then is it switched into its boot loader. From that point
 * a failure can be reported but is not undone here. The two waits separate the reset, the start of
 * the updater and the end of the application.
 */
#include "engine/firmware/ExternalFirmwareUpdate.h"

#include "base/ApplicationExit.h"
#include "base/EventYield.h"
#include "base/OperatorPrompt.h"
#include "engine/firmware/ExternalProgramStart.h"
#include "engine/firmware/FirmwareFileRules.h"

#include <QFileInfo>

// The prompt, exit and starter are held by reference and must outlive this object.
ExternalFirmwareUpdate::ExternalFirmwareUpdate(OperatorPrompt& prompt, ApplicationExit& exit,
                                               ExternalProgramStart& starter, std::function<qint16()> enterBootLoader,
                                               ExternalUpdateTimings timings)
    : prompt_(prompt), exit_(exit), starter_(starter), enterBootLoader_(std::move(enterBootLoader)), timings_(timings)
{
}

QString ExternalFirmwareUpdate::updaterPath(const QString& appFolder)
{
    return appFolder + QStringLiteral("/UpgradeFirmware");
}

QString ExternalFirmwareUpdate::updaterParameters(const QString& firmwareFile, const QString& applicationPath)
{
    // No separator stands between the file and the second marker: "/a/fw" and "/b/app" give
    // "FILE$?/a/fwGUI$?/b/app".
    return QStringLiteral("FILE$?") + firmwareFile + QStringLiteral("GUI$?") + applicationPath;
}

ExternalFirmwareUpdate::Outcome ExternalFirmwareUpdate::run(const QString& firmwareFile, const QString& appFolder,
                                                            const QString& applicationPath,
                                                            const std::function<void()>& whileWaiting)
{
    const QString refusal = FirmwareFileRules::refusalForExternalUpdater(firmwareFile);
    if (!refusal.isEmpty()) {
        prompt_.ask(refusal, PromptIcon::Exclamation);
        return Outcome::Refused;
    }

    // Once in its boot loader the chassis waits for the updater alone: nothing may be missing then.
    const QString updater = updaterPath(appFolder);
    const QFileInfo updaterFile(updater);
    // isFile is false for a missing path and for a directory, so both end here along with a file
    // lacking execute permission.
    if (!updaterFile.isFile() || !updaterFile.isExecutable()) {
        prompt_.ask(QStringLiteral("The firmware updater \"%1\" is missing or cannot be run.\n"
                                   "The firmware was not changed; the chassis keeps running.")
                        .arg(updater),
                    PromptIcon::Critical);
        return Outcome::UpdaterMissing;
    }
    // An empty name means that nothing is missing, including when the starter needs no helper.
    const QString helper = starter_.missingHelper();
    if (!helper.isEmpty()) {
        prompt_.ask(QStringLiteral("The program \"%1\", which starts the firmware updater with administrator "
                                   "rights, cannot be found.\nThe firmware was not changed; the chassis keeps running.")
                        .arg(helper),
                    PromptIcon::Critical);
        return Outcome::UpdaterMissing;
    }

    // Calling an empty std::function would throw, so both callbacks are tested first.
    if (enterBootLoader_)
        enterBootLoader_();
    if (whileWaiting)
        whileWaiting();
    EventYield::waitMs(timings_.afterBootLoaderMs);

    // The braces make a list of one element, so spaces in either path do not split the argument.
    if (!starter_.startDetached(updater, {updaterParameters(firmwareFile, applicationPath)})) {
        prompt_.ask(QStringLiteral("The firmware updater \"%1\" could not be started.\n"
                                   "The chassis has been switched into its boot loader and waits for the updater.")
                        .arg(updater),
                    PromptIcon::Critical);
        return Outcome::StartFailed;
    }
    // Reached only after a successful start; the earlier returns leave the application running so
    // that the operator can read the message and act.
    EventYield::waitMs(timings_.afterStartMs);
    exit_.endApplication(0);
    return Outcome::Started;
}
