/*
 * Supplies the working set of services for the firmware window: a file dialog, an elevated program
 * start, the boot loader command over the USB link and the program's own path.
 */
#include "ui/firmware/FirmwareWindowServices.h"

#include "engine/AppCore.h"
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
    services.enterBootLoader = [](AppCore& core) -> qint16 {
        UsbFirmwareAccess* access = core.links.usb().firmwareAccess();
        // Without firmware access the answer is 0, as when no service is set.
        return access ? access->ResetCPU_BL() : 0;
    };
    services.applicationPath = QCoreApplication::applicationFilePath();
    return services;
}
