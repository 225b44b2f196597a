#pragma once

#include "link/usb/HidBackend.h"

#include <QList>
#include <functional>
#include <memory>

// A HID backend whose devices ("scripted:0", "scripted:1", ...) answer each request with the
// reports a test function returns for that device.
class ScriptedHidBackend final : public HidBackend {
public:
    using Responder = std::function<QList<HidReport>(int device, const HidReport& request)>;

    struct Shared {
        Responder respond;
        int deviceCount = 1;
        QList<HidReport> requests;  // every report written, in order
    };

    explicit ScriptedHidBackend(Responder respond, int deviceCount = 1) : shared_(std::make_shared<Shared>())
    {
        shared_->respond = std::move(respond);
        shared_->deviceCount = deviceCount;
    }
    std::shared_ptr<Shared> shared() const { return shared_; }

    QList<HidDeviceInfo> enumerate(quint16, quint16) override;
    std::unique_ptr<HidDevice> open(const QString& path) override;

    // A reply report: `opcode` in byte 1 and `payload` from byte 2.
    static HidReport reply(quint8 opcode, const QByteArray& payload);

private:
    std::shared_ptr<Shared> shared_;
};
