#pragma once

#include "link/usb/HidReport.h"

#include <QList>
#include <QString>
#include <memory>

// A HID interface found by enumeration: the path to open it by and the serial number it reports.
struct HidDeviceInfo {
    QString path;
    QString serialNumber;
};

// One opened HID device carrying 65-byte reports in both directions.
class HidDevice {
public:
    enum ReadResult { ReadError = -1, ReadTimedOut = 0, ReadReport = 1 };

    virtual ~HidDevice() = default;
    // Writes one output report; false when the device refused it.
    virtual bool write(const HidReport& report) = 0;
    // Waits up to `timeoutMs` (0: only what has already arrived) for one input report.
    virtual ReadResult read(HidReport& report, int timeoutMs) = 0;
    // Closes the device; reads and writes fail from then on.
    virtual void close() = 0;
};

// Access to the HID devices of this machine (or of a simulator standing in for them).
class HidBackend {
public:
    virtual ~HidBackend() = default;
    // Devices whose vendor and product IDs match, in enumeration order.
    virtual QList<HidDeviceInfo> enumerate(quint16 vendorId, quint16 productId) = 0;
    // Opens a path returned by enumerate(); null when it cannot be opened.
    virtual std::unique_ptr<HidDevice> open(const QString& path) = 0;
};
