#include "engine/firmware/InApplicationUpdate.h"

#include "base/EventYield.h"
#include "link/LinkContract.h"
#include "model/firmware/BootLoaderRecords.h"
#include "model/firmware/IntelHexFile.h"

namespace {
// The value of the last stored byte that sends the chassis into its boot loader at the next reset.
constexpr int BootLoaderMark = 'Y';
constexpr int StatusGoOn = 'O';
constexpr int StatusFinished = 'F';

// Closes the boot loader's device however the update ends.
class BootLoaderSession {
public:
    explicit BootLoaderSession(UsbFirmwareAccess& access) : access_(access) {}
    ~BootLoaderSession() { access_.CloseBootLoader(); }
    BootLoaderSession(const BootLoaderSession&) = delete;
    BootLoaderSession& operator=(const BootLoaderSession&) = delete;

private:
    UsbFirmwareAccess& access_;
};

// A status byte as a console shows it: "E", or its number when it is no printable character.
QString statusText(int status)
{
    return status > 32 && status < 127 ? QStringLiteral("\"%1\"").arg(QChar(status)) : QString::number(status);
}
}

class InApplicationUpdate::Impl {
public:
    Impl(UsbLink& usb, FirmwareUpdateTimings timings) : usb(usb), timings(timings) {}

    UsbLink& usb;
    FirmwareUpdateTimings timings;
    QString failureDetail;
};

InApplicationUpdate::InApplicationUpdate(UsbLink& usb, FirmwareUpdateTimings timings)
    : impl_(std::make_unique<Impl>(usb, timings))
{
}

InApplicationUpdate::~InApplicationUpdate() = default;

QString InApplicationUpdate::failureDetail() const
{
    return impl_->failureDetail;
}

InApplicationUpdate::Outcome InApplicationUpdate::run(const QString& serialNumber, const QString& hexFilePath)
{
    return run(serialNumber, IntelHexFile::read(hexFilePath));
}

InApplicationUpdate::Outcome InApplicationUpdate::run(const QString& serialNumber, const IntelHexFile& file)
{
    Impl& d = *impl_;
    d.failureDetail.clear();
    const auto fail = [&d](Outcome outcome, const QString& detail) {
        d.failureDetail = detail;
        return outcome;
    };

    // The whole file is judged before the chassis is touched: a file refused half-way would leave
    // the chassis in its boot loader with half a firmware.
    if (!file.isValid())
        return fail(Outcome::FileRefused, file.problem());
    const QList<BootLoaderRecord> records = BootLoaderRecords::split(file.content());
    UsbFirmwareAccess* access = d.usb.firmwareAccess();
    if (!access)
        return fail(Outcome::Failed, QStringLiteral("this link cannot update firmware"));

    // Into the boot loader. A step that fails here does not stop the next one: whether the chassis
    // went shows only when its boot loader answers.
    d.usb.Connect(serialNumber);
    access->WriteEEPROM_LastByte(BootLoaderMark);
    const QString devicePath = access->GetUSBDeviceName();
    access->ResetCPU();
    if (onBootLoaderEntered)
        onBootLoaderEntered();
    d.usb.Disconnect();
    // A link that never opened this or any chassis has no path to wait at.
    if (devicePath.isEmpty())
        return fail(Outcome::Failed,
                    QStringLiteral("no USB chassis with serial number %1 was opened").arg(serialNumber));

    // Each try waits first: a chassis still on its way down must not be taken for its boot loader.
    const BootLoaderSession session(*access);
    bool open = false;
    for (int i = 0; i < d.timings.reopenTries && !open; ++i) {
        EventYield::waitMs(d.timings.reopenIntervalMs);
        open = access->OpenBootLoader(devicePath);
    }
    if (!open)
        return fail(Outcome::Failed,
                    QStringLiteral("the chassis did not come back in its boot loader at %1 after %2 tries")
                        .arg(devicePath)
                        .arg(d.timings.reopenTries));

    const double length = static_cast<double>(file.content().size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        const BootLoaderRecord& record = records[i];
        const int status = access->SendBootLoaderRecord(record.text, d.timings.recordEchoTimeoutMs);
        if (status == UsbFirmwareAccess::NoEcho)
            return fail(Outcome::Failed,
                        QStringLiteral("record %1 of %2 got no answer within %3 ms")
                            .arg(i + 1)
                            .arg(records.size())
                            .arg(d.timings.recordEchoTimeoutMs));
        if (onProgress)
            onProgress(static_cast<double>(record.position) / length);
        EventYield::once();
        if (status == StatusFinished)
            break;
        if (status != StatusGoOn)
            return fail(Outcome::Failed,
                        QStringLiteral("record %1 of %2 was answered with status %3")
                            .arg(i + 1)
                            .arg(records.size())
                            .arg(statusText(status)));
    }

    EventYield::waitMs(d.timings.finishWaitMs);
    if (onProgress)
        onProgress(1.0);
    return Outcome::Finished;
}
