#include "link/usb/HidapiBackend.h"

#include <QFile>
#include <hidapi/hidapi.h>

namespace {

// An open hidraw node. hidapi hands input reports over without the report-ID byte for a device
// without numbered reports, so they are read into index 1 on and index 0 is set to report ID 0.
class HidapiDevice final : public HidDevice {
public:
    explicit HidapiDevice(hid_device* handle) : handle_(handle) {}
    ~HidapiDevice() override { close(); }

    bool write(const HidReport& report) override
    {
        if (!handle_)
            return false;
        return hid_write(handle_, report.data(), HidReport::Size) > 0;
    }

    ReadResult read(HidReport& report, int timeoutMs) override
    {
        if (!handle_)
            return ReadError;
        HidReport received;
        const int n = hid_read_timeout(handle_, received.data() + 1, HidReport::Size - 1, timeoutMs);
        if (n < 0)
            return ReadError;
        if (n == 0)
            return ReadTimedOut;
        received[0] = 0;
        report = received;
        return ReadReport;
    }

    void close() override
    {
        if (handle_) {
            hid_close(handle_);
            handle_ = nullptr;
        }
    }

private:
    hid_device* handle_;
};

QString fromWide(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

}

HidapiBackend::HidapiBackend() : initialised_(hid_init() == 0) {}

QList<HidDeviceInfo> HidapiBackend::enumerate(quint16 vendorId, quint16 productId)
{
    QList<HidDeviceInfo> found;
    if (!initialised_)
        return found;
    hid_device_info* list = hid_enumerate(vendorId, productId);
    for (const hid_device_info* info = list; info; info = info->next) {
        // hidapi treats an ID of 0 as "any"; only an exact match is a chassis.
        if (info->vendor_id != vendorId || info->product_id != productId || !info->path)
            continue;
        found.append({QFile::decodeName(info->path), fromWide(info->serial_number)});
    }
    hid_free_enumeration(list);
    return found;
}

std::unique_ptr<HidDevice> HidapiBackend::open(const QString& path)
{
    if (!initialised_ || path.isEmpty())
        return nullptr;
    hid_device* handle = hid_open_path(QFile::encodeName(path).constData());
    if (!handle)
        return nullptr;
    return std::make_unique<HidapiDevice>(handle);
}
