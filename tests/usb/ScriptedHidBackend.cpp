/*
 * Plays the part of USB hardware by asking a test function for the answers. open() gives each
 * device the backend's shared state and its own index; write() logs the report there and queues
 * whatever the function returns, and read() hands those reports out one at a time. Since the state
 * sits behind a shared_ptr, a test that fetched it can still read the log after the backend has
 * been moved away.
 */
#include "ScriptedHidBackend.h"

#include <QThread>

namespace {

class ScriptedDevice final : public HidDevice {
public:
    ScriptedDevice(std::shared_ptr<ScriptedHidBackend::Shared> shared, int index)
        : shared_(std::move(shared)), index_(index)
    {
    }

    bool write(const HidReport& report) override
    {
        shared_->requests.append(report);
        queued_ += shared_->respond(index_, report);
        return true;
    }

    ReadResult read(HidReport& report, int timeoutMs) override
    {
        // An empty queue costs the caller the whole timeout in real time, because nothing can
        // arrive without another write().
        if (queued_.isEmpty()) {
            QThread::msleep(static_cast<unsigned long>(timeoutMs));
            return ReadTimedOut;
        }
        report = queued_.takeFirst();
        return ReadReport;
    }

    void close() override {}

private:
    std::shared_ptr<ScriptedHidBackend::Shared> shared_;
    int index_;
    QList<HidReport> queued_;
};

}

QList<HidDeviceInfo> ScriptedHidBackend::enumerate(quint16, quint16)
{
    QList<HidDeviceInfo> devices;
    for (int i = 0; i < shared_->deviceCount; ++i)
        devices.append({QStringLiteral("scripted:%1").arg(i), QString()});
    return devices;
}

std::unique_ptr<HidDevice> ScriptedHidBackend::open(const QString& path)
{
    bool ok = false;
    // "scripted:2" yields index 2 from the text after the nine-character prefix; without the
    // prefix, ok stays false and the path is refused.
    const int index = path.startsWith(QLatin1String("scripted:")) ? path.mid(9).toInt(&ok) : -1;
    if (!ok || index < 0 || index >= shared_->deviceCount)
        return nullptr;
    return std::make_unique<ScriptedDevice>(shared_, index);
}

HidReport ScriptedHidBackend::reply(quint8 opcode, const QByteArray& payload)
{
    HidReport report;
    report[1] = opcode;
    report.put(2, payload);
    return report;
}
