#pragma once

#include <QString>
#include <functional>

class ApplicationExit;
class ExternalProgramStart;
class OperatorPrompt;

// The waits around the chassis' switch into its boot loader; tests shorten them.
struct ExternalUpdateTimings {
    int afterBootLoaderMs = 1000;  // before the updater starts
    int afterStartMs = 1300;       // before the application ends
};

// Chassis whose firmware text holds "ID101" are updated by a program of their own, "UpgradeFirmware"
// in the application folder, started with administrator rights once the chassis runs its boot
// loader; the application then ends, and the updater starts it again when done.
class ExternalFirmwareUpdate {
public:
    enum class Outcome {
        Refused,         // the file's name is not one of this chassis' firmware files
        UpdaterMissing,  // the updater (or the elevation command) is missing or cannot be run
        StartFailed,     // the chassis is in its boot loader but the updater did not start
        Started,         // the updater runs and the application has been asked to end
    };

    // `enterBootLoader` resets the chassis into its boot loader (1 when the request went out).
    ExternalFirmwareUpdate(OperatorPrompt& prompt, ApplicationExit& exit, ExternalProgramStart& starter,
                           std::function<qint16()> enterBootLoader, ExternalUpdateTimings timings = {});

    static QString updaterPath(const QString& appFolder);
    // "FILE$?<firmware file>GUI$?<application>": what the updater is given, as one argument.
    static QString updaterParameters(const QString& firmwareFile, const QString& applicationPath);

    // Checks everything before the chassis is touched; `applicationPath` is what the updater
    // starts again when it is done. `whileWaiting` runs once the chassis has been reset.
    Outcome run(const QString& firmwareFile, const QString& appFolder, const QString& applicationPath,
                const std::function<void()>& whileWaiting = {});

private:
    OperatorPrompt& prompt_;
    ApplicationExit& exit_;
    ExternalProgramStart& starter_;
    std::function<qint16()> enterBootLoader_;
    ExternalUpdateTimings timings_;
};
