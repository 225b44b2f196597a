#pragma once

#include "link/usb/HidBackend.h"

// HID access through the chassis simulator's local socket (KVX2_HID_SIM). Every simulated
// chassis is a device whose path is "sim:" followed by its serial number.
class SimulatedHidBackend final : public HidBackend {
public:
    static constexpr const char* PathPrefix = "sim:";

    explicit SimulatedHidBackend(QString socketPath);
    // The simulator stands for matching hardware: IDs are not filtered.
    QList<HidDeviceInfo> enumerate(quint16 vendorId, quint16 productId) override;
    std::unique_ptr<HidDevice> open(const QString& path) override;

private:
    QString socketPath_;
};
