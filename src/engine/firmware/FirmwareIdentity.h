#pragma once

#include <QString>

class UsbLink;

// What the firmware window shows of a USB chassis: its model, serial number and firmware.
struct FirmwareIdentity {
    QString modelLabel = QStringLiteral("Model: ");
    QString serialLabel = QStringLiteral("S/N: ");
    QString firmwareLabel = QStringLiteral("Firmware: ");
    // The firmware text alone, as the chassis printed it ("A7-ID101").
    QString firmwareText;
    // The chassis runs the universal firmware (code "ZX"); the window shows it in red.
    bool universalFirmware = false;
};

// Connects `serialNumber` on `usb` and reads what the firmware window shows; a value the chassis
// does not give leaves its label as it stands.
FirmwareIdentity ReadFirmwareIdentity(UsbLink& usb, const QString& serialNumber);
