// The boot loader's side of USB_Control: after the reset that the last stored byte "Y" turns into a
// start of the boot loader, the chassis comes back at the same device path and takes the firmware
// file one record per report, answering each with the record's ":" and a status byte.
#include "link/usb/USB_Control.h"

#include "base/EventYield.h"

#include <QDeadlineTimer>

namespace {
// Reads are cut into slices this long so that window events run in between.
constexpr int SliceMs = 10;

// Counts the record exchange as an operation under way, so that the link reads as busy meanwhile.
class BusyWhile {
public:
    explicit BusyWhile(int& depth) : depth_(depth) { ++depth_; }
    ~BusyWhile() { --depth_; }
    BusyWhile(const BusyWhile&) = delete;
    BusyWhile& operator=(const BusyWhile&) = delete;

private:
    int& depth_;
};
}

bool USB_Control::OpenBootLoader(const QString& devicePath)
{
    awaitIdle();
    CloseBootLoader();
    if (!backend_ || devicePath.isEmpty())
        return false;
    bootLoader_ = backend_->open(devicePath);
    return bootLoader_ != nullptr;
}

void USB_Control::CloseBootLoader()
{
    if (bootLoader_) {
        bootLoader_->close();
        bootLoader_.reset();
    }
}

int USB_Control::SendBootLoaderRecord(const QByteArray& record, int timeoutMs)
{
    awaitIdle();
    if (!bootLoader_ || record.isEmpty())
        return NoEcho;
    const BusyWhile busy(operationDepth_);
    HidReport request;
    request.put(1, record.left(MaxCommandLength));
    if (!bootLoader_->write(request))
        return NoEcho;
    // One deadline for the record: reports that echo something else do not extend it.
    const QDeadlineTimer deadline(qMax(0, timeoutMs));
    for (;;) {
        const int wait = static_cast<int>(qBound(qint64(0), deadline.remainingTime(), qint64(SliceMs)));
        HidReport reply;
        switch (bootLoader_->read(reply, wait)) {
        case HidDevice::ReadReport:
            if (reply[1] == request[1])
                return reply[2];
            break;
        case HidDevice::ReadError: return NoEcho;
        case HidDevice::ReadTimedOut: break;
        }
        if (deadline.hasExpired())
            return NoEcho;
        EventYield::once();
    }
}
