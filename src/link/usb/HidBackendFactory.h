#pragma once

#include "link/usb/HidBackend.h"

#include <memory>

// Product ID under which a chassis enumerates.
constexpr quint16 ChassisProductId = 0x22;

// The vendor ID a chassis enumerates under: KVX2_USB_VENDOR_ID from the environment (decimal or
// 0x-prefixed hex) when it holds a valid 16-bit value, else the build setting.
quint16 UsbVendorId();
// The vendor ID the programs were built for, whatever the environment says.
quint16 BuiltInUsbVendorId();

// The simulator's backend when KVX2_HID_SIM names its socket, else hidapi.
std::unique_ptr<HidBackend> makeHidBackend();
