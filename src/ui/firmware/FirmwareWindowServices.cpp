/*
 * Supplies the application's own services: Qt's file dialog, an elevated program start, the boot
 * loader call and the path of the running executable.
 */
#include "ui/firmware/FirmwareWindowServices.h"

#include "engine/firmware/ChassisFirmware.h"
#include "engine/firmware/ExternalProgramStart.h"

#include <QCoreApplication>
#include <QFileDialog>

FirmwareWindowServices FirmwareWindowServices::standard()
{
    FirmwareWindowServices services;
    services.chooseHexFile = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Select .hex File"), QString(),
                                            QStringLiteral("*.hex"));
    };
    services.programStart = std::make_shared<ElevatedProgramStart>();
    services.enterBootLoader = [](SessionView core) { return ChassisFirmware::enterBootLoader(core); };
    // Qt needs the application object for this, so standard() must be called after it is created.
    services.applicationPath = QCoreApplication::applicationFilePath();
    return services;
}
