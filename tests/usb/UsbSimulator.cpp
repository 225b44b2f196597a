/*
 * Runs the simulator process with a HID socket in its scratch directory and publishes the socket's
 * path in KVX2_HID_SIM. The variable is set only once the process has started, so start() has to
 * succeed before link() is used.
 */
#include "UsbSimulator.h"

bool UsbSimulator::start(const QStringList& extra, const QString& serials)
{
    const QString socketPath = sim.scratchPath(QStringLiteral("hid.sock"));
    if (!sim.start(QStringList{QStringLiteral("--hid-socket"), socketPath, QStringLiteral("--usb-serials"), serials} + extra))
        return false;
    qputenv("KVX2_HID_SIM", socketPath.toLocal8Bit());
    return true;
}

std::unique_ptr<USB_Control> UsbSimulator::link(int shortWaitMs, int longWaitMs)
{
    auto usb = std::make_unique<USB_Control>();
    usb->setWaitTimes(shortWaitMs, longWaitMs);
    return usb;
}

QStringList UsbSimulator::usbRecord() const
{
    QStringList usb;
    // Only lines tagged "usb" and a tab are kept, and mid(4) strips exactly that tag.
    for (const QString& line : sim.recordedCommands())
        if (line.startsWith(QLatin1String("usb\t")))
            usb.append(line.mid(4));
    return usb;
}
