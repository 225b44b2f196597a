#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// What the in-application firmware update needs of a USB link beyond commands: marking the
// chassis for its boot loader, resetting it, and then talking to the boot loader, which comes
// back at the device path the chassis had, one record per report.
class UsbFirmwareAccess {
public:
    // The answer of a record that no report echoed in time (or the device failed).
    static constexpr int NoEcho = -1;

    virtual ~UsbFirmwareAccess() = default;

    // Stores `value` in the chassis' last stored byte; returns byte 2 of the reply.
    virtual int WriteEEPROM_LastByte(int value) = 0;
    // The device path of the open chassis; empty when none was opened.
    virtual QString GetUSBDeviceName() const = 0;
    // Restarts the chassis' processor. 1 when the request was answered.
    virtual qint16 ResetCPU() = 0;
    // Restarts the chassis straight into its boot loader, for an updater of its own (1 when answered).
    virtual qint16 ResetCPU_BL() = 0;

    // Tries once to open the boot loader at `devicePath`; true when it is open.
    virtual bool OpenBootLoader(const QString& devicePath) = 0;
    // Sends one record (at most 63 characters, its ":" first) as one report and reads reports until
    // one echoes byte 1, for at most `timeoutMs` in all: returns its status byte (byte 2), or NoEcho.
    virtual int SendBootLoaderRecord(const QByteArray& record, int timeoutMs) = 0;
    // Closes the boot loader's device; harmless when none is open.
    virtual void CloseBootLoader() = 0;
};
