#pragma once

#include "link/usb/HidBackend.h"

// HID access through hidapi's hidraw backend (the chassis' /dev/hidraw node).
class HidapiBackend final : public HidBackend {
public:
    HidapiBackend();
    QList<HidDeviceInfo> enumerate(quint16 vendorId, quint16 productId) override;
    std::unique_ptr<HidDevice> open(const QString& path) override;

private:
    bool initialised_ = false;
};
