/*
 * Updates a USB chassis in stages, each of which can end the run with its own message and exit
 * status: the file must exist, the chassis must connect, its firmware must be of the kind updated
 * in-application, and the file must suit its model. Only then does InApplicationUpdate run, over
 * the same USB link. Progress and refusals go to the error output, which leaves the success line
 * alone on the normal one.
 */
#include "CtlFirmware.h"

#include "ConsoleOutput.h"
#include "CtlExitStatus.h"
#include "CtlOptions.h"
#include "engine/AppCore.h"
#include "engine/firmware/FirmwareFileRules.h"
#include "engine/firmware/InApplicationUpdate.h"

#include <QFileInfo>
#include <cmath>

namespace {

// Hands the status back so that a caller can print and leave in one return statement.
int refuse(const QString& message, int status = CtlExit::CommandFailed)
{
    ConsoleOutput::error(QStringLiteral("kvx2ctl: ") + message);
    return status;
}

}

int updateFirmware(AppCore& core, const CtlOptions& options)
{
    const QString& path = options.firmwareFile;
    const QString& serial = options.chassis.usbSerial;
    // Checked before the link is opened, so a mistyped path ends the run without touching the
    // chassis.
    if (!QFileInfo(path).isFile())
        return refuse(QString::fromLatin1(FirmwareFileRules::IllegalFileName) + QStringLiteral(": ") + path,
                      CtlExit::FileRefused);

    UsbLink& usb = core.links.usb();
    if (usb.Connect(serial) == 0)
        return refuse(QStringLiteral("no USB chassis with serial number ") + serial, CtlExit::ChassisUnreachable);
    // Both answers are needed below: the firmware text decides whether this kind of update applies
    // at all, the model name whether the file fits.
    QString modelName;
    usb.Read_ModelName(modelName);
    qint16 a0 = 0, a1 = 0, a2 = 0, a3 = 0;
    QString firmwareText;
    usb.GetExtFirmware(a0, a1, a2, a3, firmwareText);
    // Such a chassis takes its firmware from the external updater, which speaks to its boot loader
    // in a way of its own.
    if (FirmwareFileRules::usesExternalUpdater(firmwareText))
        return refuse(QStringLiteral("firmware ") + firmwareText
                      + QStringLiteral(": this chassis is updated by the external updater, not by kvx2ctl"));
    const QString refusal = FirmwareFileRules::refusalForInApplicationUpdate(path, modelName);
    if (!refusal.isEmpty())
        return refuse(refusal + QStringLiteral(" (model ") + modelName + QStringLiteral(")"), CtlExit::FileRefused);

    InApplicationUpdate update(usb);
    // Starts at -1 so that 0% is printed too. Fractions 0.101, 0.104 and 0.106 round to 10, 10 and
    // 11 and give two lines.
    int shownPercent = -1;
    update.onProgress = [&shownPercent](double fraction) {
        const int percent = static_cast<int>(std::lround(fraction * 100.0));
        if (percent != shownPercent) {
            shownPercent = percent;
            ConsoleOutput::error(QString::number(percent) + QLatin1Char('%'));
        }
    };
    switch (update.run(serial, path)) {
    case InApplicationUpdate::Outcome::Finished:
        ConsoleOutput::line(QStringLiteral("The New Firmware was succesfully updated"));
        return 0;
    case InApplicationUpdate::Outcome::FileRefused:
        return refuse(path + QStringLiteral(": ") + update.failureDetail(), CtlExit::FileRefused);
    case InApplicationUpdate::Outcome::Failed: break;
    }
    return refuse(QStringLiteral("Error while trying to update firmware: ") + update.failureDetail());
}
