#pragma once

#include "link/usb/HidBackend.h"

#include <QList>
#include <functional>
#include <memory>

// A HID backend whose one device answers each request with the reports a test function returns.
class ScriptedHidBackend final : public HidBackend {
public:
    using Responder = std::function<QList<HidReport>(const HidReport& request)>;

    struct Shared {
        Responder respond;
        QList<HidReport> requests;  // every report written, in order
        QList<HidReport> queued;    // input reports not yet read
    };

    explicit ScriptedHidBackend(Responder respond) : shared_(std::make_shared<Shared>())
    {
        shared_->respond = std::move(respond);
    }
    std::shared_ptr<Shared> shared() const { return shared_; }

    QList<HidDeviceInfo> enumerate(quint16, quint16) override { return {{QStringLiteral("scripted:0"), QStringLiteral("S0")}}; }
    std::unique_ptr<HidDevice> open(const QString& path) override;

    // A reply report: `opcode` in byte 1 and `payload` from byte 2.
    static HidReport reply(quint8 opcode, const QByteArray& payload);

private:
    std::shared_ptr<Shared> shared_;
};
