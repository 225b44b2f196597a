/*
 * Connects to a USB chassis, then reads its model, serial number and firmware in turn, appending
 * each to a label that already holds its prefix.
 */
#include "engine/firmware/FirmwareIdentity.h"

#include "link/LinkContract.h"

namespace {

// The firmware record's code bytes read as characters; a value that is no Latin-1 byte is no character.
QString codeCharacters(qint16 first, qint16 second)
{
    QString code;
    for (qint16 value : {first, second})
        if (value > 0 && value <= 0xFF)
            code.append(QChar(value));
    return code;
}

}

FirmwareIdentity ReadFirmwareIdentity(UsbLink& usb, const QString& serialNumber)
{
    FirmwareIdentity identity;
    usb.Connect(serialNumber);

    QString model;
    usb.Read_ModelName(model);
    if (!model.isEmpty())
        identity.modelLabel += model;

    QString serial;
    usb.Read_SN(serial);
    if (!serial.isEmpty())
        identity.serialLabel += serial;

    qint16 a0 = 0, a1 = 0, a2 = 0, a3 = 0;
    usb.GetExtFirmware(a0, a1, a2, a3, identity.firmwareText);
    identity.firmwareLabel += identity.firmwareText;
    // Only the last two values form the code: 90 and 88 give "ZX". Zeros left by a read that wrote
    // nothing give an empty string, so the chassis does not count as universal.
    if (codeCharacters(a2, a3) == QLatin1String("ZX")) {
        identity.firmwareLabel += QStringLiteral("   KV-X Firmware Version !!!");
        identity.universalFirmware = true;
    }
    return identity;
}
