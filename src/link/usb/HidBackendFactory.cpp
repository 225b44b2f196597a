/*
 * Picks the vendor ID and the HID backend at run time, reading the environment afresh on each
 * call.
 */
#include "link/usb/HidBackendFactory.h"

#include "link/usb/HidapiBackend.h"
#include "link/usb/SimulatedHidBackend.h"

#include <QString>
#include <QtGlobal>

#ifndef KVX2_DEFAULT_USB_VENDOR_ID
#define KVX2_DEFAULT_USB_VENDOR_ID 0x0000
#endif

quint16 BuiltInUsbVendorId()
{
    return static_cast<quint16>(KVX2_DEFAULT_USB_VENDOR_ID);
}

quint16 UsbVendorId()
{
    const QString text = qEnvironmentVariable("KVX2_USB_VENDOR_ID").trimmed();
    if (!text.isEmpty()) {
        bool ok = false;
        // "0x1A" gives 26; "1A" without the prefix fails as decimal and leaves the built-in ID.
        const uint value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16)
                                                                                        : text.toUInt(&ok, 10);
        // 65536 parses as a uint but the cast would wrap it to 0, so the range is checked first.
        if (ok && value <= 0xFFFF)
            return static_cast<quint16>(value);
    }
    return BuiltInUsbVendorId();
}

std::unique_ptr<HidBackend> makeHidBackend()
{
    const QString socketPath = qEnvironmentVariable("KVX2_HID_SIM");
    // An unset variable and an empty one both read as empty, so either selects hidapi.
    if (!socketPath.isEmpty())
        return std::make_unique<SimulatedHidBackend>(socketPath);
    return std::make_unique<HidapiBackend>();
}
