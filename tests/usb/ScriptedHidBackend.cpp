#include "ScriptedHidBackend.h"

#include <QThread>

namespace {

class ScriptedDevice final : public HidDevice {
public:
    explicit ScriptedDevice(std::shared_ptr<ScriptedHidBackend::Shared> shared) : shared_(std::move(shared)) {}

    bool write(const HidReport& report) override
    {
        shared_->requests.append(report);
        shared_->queued += shared_->respond(report);
        return true;
    }

    ReadResult read(HidReport& report, int timeoutMs) override
    {
        if (shared_->queued.isEmpty()) {
            QThread::msleep(static_cast<unsigned long>(timeoutMs));
            return ReadTimedOut;
        }
        report = shared_->queued.takeFirst();
        return ReadReport;
    }

    void close() override {}

private:
    std::shared_ptr<ScriptedHidBackend::Shared> shared_;
};

}

std::unique_ptr<HidDevice> ScriptedHidBackend::open(const QString& path)
{
    if (path != QLatin1String("scripted:0"))
        return nullptr;
    return std::make_unique<ScriptedDevice>(shared_);
}

HidReport ScriptedHidBackend::reply(quint8 opcode, const QByteArray& payload)
{
    HidReport report;
    report[1] = opcode;
    report.put(2, payload);
    return report;
}
