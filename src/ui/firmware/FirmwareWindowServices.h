#pragma once

#include "engine/firmware/ExternalFirmwareUpdate.h"
#include "engine/firmware/InApplicationUpdate.h"

#include <QString>
#include <functional>
#include <memory>

class SessionView;
class ExternalProgramStart;
class QWidget;

// What the firmware windows reach besides the core, replaceable by tests; the application's own
// come from standard().
struct FirmwareWindowServices {
    // The open-file dialog for a HEX file; the chosen path, or "" when cancelled.
    std::function<QString(QWidget* parent)> chooseHexFile;
    // Starts the external updater (with administrator rights in the application).
    std::shared_ptr<ExternalProgramStart> programStart;
    // Resets the chassis into its boot loader for the external updater.
    std::function<qint16(SessionView core)> enterBootLoader;
    // The program the external updater starts again when it is done.
    QString applicationPath;
    FirmwareUpdateTimings updateTimings;
    ExternalUpdateTimings externalTimings;
    // The pause after an update before the main window connects anew.
    int restartWaitMs = 2000;

    static FirmwareWindowServices standard();
};
