/*
 * Runs the USB link to a chassis as request reports, each answered by a report that echoes its
 * opcode. Requests go through exchange(), which reads in short slices and lets window events run
 * in between. Such an event may call into this class again, so entry points first use awaitIdle()
 * to finish the exchange already under way. Functions ending in "On" work on a device passed in,
 * which lets the same code serve the connected chassis and those opened briefly while searching.
 */
#include "link/usb/USB_Control.h"

#include "base/EventYield.h"
#include "link/ChassisFamily.h"
#include "link/usb/HidExchange.h"

#include <QStringList>
#include <exception>

namespace {

// These numbers go into byte 1 of a request, and a reply counts as the answer only when its byte 1
// holds the same number.
enum Opcode : quint8 {
    OpReadStoredByte = 22,
    OpReadModelName = 40,
    OpReadSerial = 41,
    OpTextCommand = 42,
    OpFirmware = 99,
    OpResetCpu = 100,
    OpResetDevice = 101,
};

// Sent as the first argument of OpReadStoredByte, in byte 2; it shares its number with
// OpReadModelName but is not an opcode.
constexpr quint8 AddressStorage = 40;
// Reads are cut into slices this long so that window events run in between.
constexpr int SliceMs = 10;
// Identity texts fill at most bytes 2-21, reply texts bytes 2-63.
constexpr int IdentityTextLength = 20;
constexpr int ReplyTextLength = 62;
// A text command starts with dropping input reports still queued from earlier exchanges; a
// device cannot have queued more than this many.
constexpr int MaxQueuedReports = 256;

// Reads without waiting until nothing is queued or a read fails. The limit ends the loop even if
// the device keeps sending.
void dropQueuedInput(HidDevice& device)
{
    HidReport stale;
    for (int i = 0; i < MaxQueuedReports && device.read(stale, 0) == HidDevice::ReadReport; ++i) {
    }
}

}

// Counts the operations in progress for as long as the object lives, so an early return or an
// exception also lowers the count. Copying is disabled because a copy would lower it a second
// time.
class USB_Control::OperationScope {
public:
    explicit OperationScope(USB_Control& link) : link_(link) { ++link_.operationDepth_; }
    ~OperationScope() { --link_.operationDepth_; }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

private:
    USB_Control& link_;
};

USB_Control::USB_Control(std::unique_ptr<HidBackend> backend) : backend_(std::move(backend)) {}

USB_Control::~USB_Control()
{
    CloseBootLoader();
    closeDevice();
}

// An exchange already running keeps the wait it was started with; new values apply to later ones.
void USB_Control::setWaitTimes(int shortWaitMs, int longWaitMs)
{
    shortWaitMs_ = shortWaitMs;
    longWaitMs_ = longWaitMs;
}

void USB_Control::awaitIdle()
{
    // The exchange under way sits further down this call stack, waiting for events (this call among
    // them) to return; reading its reports here is the only way it can end.
    while (current_) {
        // `current_` is read again on each round because a call nested in the event yield may have
        // finished the exchange and cleared it.
        current_->pump(SliceMs);
        if (current_->finished())
            current_ = nullptr;
        else
            EventYield::once();
    }
}

USB_Control::Outcome USB_Control::exchange(HidDevice& device, const HidReport& request, int waitMs,
                                           OnFailedWrite onFailedWrite)
{
    // Two exchanges must not overlap: the one already reading would discard this request's echo as
    // a foreign opcode, or take it as its own answer if the opcodes are equal.
    awaitIdle();
    Outcome outcome;
    outcome.written = device.write(request);
    if (!outcome.written && onFailedWrite == OnFailedWrite::GiveUp)
        return outcome;
    HidExchange ex(device, request.opcode(), waitMs);
    // Publishes the exchange on this stack frame so that a nested call can pump it to its end. The
    // pointer must be cleared before this function returns.
    current_ = &ex;
    while (!ex.finished()) {
        ex.pump(SliceMs);
        if (!ex.finished())
            EventYield::once();
    }
    if (current_ == &ex)
        current_ = nullptr;
    outcome.echoed = ex.echoed();
    outcome.last = ex.lastReport();
    return outcome;
}

QList<HidDeviceInfo> USB_Control::attachedChassis()
{
    return backend_ ? backend_->enumerate(UsbVendorId(), ChassisProductId) : QList<HidDeviceInfo>{};
}

bool USB_Control::openDevicePath(const QString& path)
{
    // The old device goes first, so after a failed open the link holds none. An empty path, which
    // is what a search without a match passes, fails here too.
    closeDevice();
    std::unique_ptr<HidDevice> device = backend_ && !path.isEmpty() ? backend_->open(path) : nullptr;
    if (!device)
        return false;
    device_ = std::move(device);
    devicePath_ = path;
    return true;
}

void USB_Control::closeDevice()
{
    if (device_) {
        device_->close();
        device_.reset();
    }
}

// Returns 2 when the link is already up and the chassis still answers, 1 after a new connection,
// and 0 on failure. A link that no longer reports firmware is dropped and searched for afresh.
int USB_Control::Connect(const QString& serialNumber)
{
    awaitIdle();
    OperationScope busy(*this);
    try {
        if (status_ == 1) {
            if (GetFirmware() > 0)
                return 2;
            Disconnect();
        }
        closeDevice();
        status_ = 0;

        const QList<HidDeviceInfo> chassis = attachedChassis();
        if (chassis.isEmpty())
            return 0;
        QString path;
        if (serialNumber.isEmpty()) {
            path = chassis.first().path;
        } else {
            // Every chassis is asked; with a serial number seen twice, the one enumerated last wins.
            for (const HidDeviceInfo& info : chassis) {
                const std::unique_ptr<HidDevice> probe = backend_->open(info.path);
                if (!probe)
                    continue;
                QString serial;
                readTextOn(*probe, OpReadSerial, serial);
                if (serial == serialNumber)
                    path = info.path;
                // Closed before the chosen path is opened below, so the same chassis is not held
                // open twice.
                probe->close();
            }
        }
        if (!openDevicePath(path))
            return 0;
        QString serial;
        Read_SN(serial);
        status_ = 1;
        firmwareNumber_ = static_cast<qint16>(GetFirmware());
        return status_;
    } catch (const std::exception&) {
        return 0;
    }
}

// Address 0 takes the first chassis enumerated. With the link already up it returns 2 without
// asking the device, unlike Connect().
int USB_Control::ConnectByAddress(int address)
{
    awaitIdle();
    OperationScope busy(*this);
    try {
        if (status_ == 1)
            return 2;
        closeDevice();
        status_ = 0;

        const QList<HidDeviceInfo> chassis = attachedChassis();
        if (chassis.isEmpty())
            return 0;
        QString path;
        if (address == 0) {
            path = chassis.first().path;
        } else {
            for (const HidDeviceInfo& info : chassis) {
                const std::unique_ptr<HidDevice> probe = backend_->open(info.path);
                if (!probe)
                    continue;
                // A chassis that sends no report reads as address 0, which cannot match here
                // because 0 was handled above.
                if (storedAddressOn(*probe) == address)
                    path = info.path;
                probe->close();
            }
        }
        if (!openDevicePath(path))
            return 0;
        status_ = 1;
        return status_;
    } catch (const std::exception&) {
        return 0;
    }
}

int USB_Control::Disconnect()
{
    // An exchange further down the stack holds a reference to the device, so it has to finish
    // before closeDevice() destroys it.
    awaitIdle();
    closeDevice();
    status_ = 0;
    return 0;
}

int USB_Control::probeAttachedChassis(const std::function<void(HidDevice&)>& visit)
{
    awaitIdle();
    OperationScope busy(*this);
    const QList<HidDeviceInfo> chassis = attachedChassis();
    if (chassis.isEmpty())
        return 0;
    // Probing leaves the link closed, as each chassis is opened and closed in turn.
    Disconnect();
    for (const HidDeviceInfo& info : chassis) {
        EventYield::once();
        const std::unique_ptr<HidDevice> probe = backend_->open(info.path);
        if (!probe)
            continue;
        visit(*probe);
        probe->close();
    }
    // Counts chassis found, including those that could not be opened: with three attached and one
    // refusing, `visit` runs twice and the result is 3.
    return static_cast<int>(chassis.size());
}

int USB_Control::Get_Available_SN_List(QString& snList)
{
    QStringList kept;
    const int attached = probeAttachedChassis([this, &kept](HidDevice& probe) {
        QString serial;
        readTextOn(probe, OpReadSerial, serial);
        EventYield::once();
        qint16 a0 = 0, modelId = 0, a2 = 0, a3 = 0;
        QString doc;
        extFirmwareOn(probe, a0, modelId, a2, a3, doc);
        EventYield::once();
        QString productId;
        sendScpiOn(probe, QStringLiteral("ProductID?"), productId);
        // Either sign is enough: the product text in the reply or the model number from the
        // firmware report. Other devices under the same USB IDs are left out of the list and the
        // count.
        if (productId.contains(QLatin1String(ChassisFamily::ProductId)) || modelId == ChassisFamily::ModelId)
            kept.append(serial);
    });
    if (attached == 0)
        return 0;
    snList = kept.join(QLatin1Char(' ')).trimmed();
    return static_cast<int>(kept.size());
}

int USB_Control::Get_Available_Address_List(QString& addressList)
{
    QStringList addresses;
    const int attached = probeAttachedChassis(
        [this, &addresses](HidDevice& probe) { addresses.append(QString::number(storedAddressOn(probe))); });
    if (attached == 0)
        return 0;
    addressList = addresses.join(QLatin1Char(' '));
    return attached;
}

int USB_Control::Send_SCPI(const QString& command, QString& reply)
{
    // The device is tested after the wait, because events handled during it may close the link.
    awaitIdle();
    if (!device_)
        return 0;
    return sendScpiOn(*device_, command, reply);
}

// Returns 1 with the reply text, 0 without an echo, or CommandTooLong before anything is sent.
// `reply` changes only when the result is 1.
int USB_Control::sendScpiOn(HidDevice& device, const QString& command, QString& reply)
{
    try {
        if (command.size() > MaxCommandLength)
            return CommandTooLong;
        HidReport request = HidReport::request(OpTextCommand);
        request.put(2, command.toLatin1());
        // Replies still queued from an earlier exchange (one that timed out) must not answer this one.
        dropQueuedInput(device);
        const Outcome outcome = exchange(device, request, longWaitMs_);
        if (!outcome.echoed)
            return 0;
        reply = outcome.last.textUpToZero(2, ReplyTextLength);
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

int USB_Control::Read_SN(QString& serialNumber)
{
    awaitIdle();
    if (!device_)
        return 0;
    return readTextOn(*device_, OpReadSerial, serialNumber);
}

int USB_Control::Read_ModelName(QString& modelName)
{
    awaitIdle();
    if (!device_)
        return 0;
    return readTextOn(*device_, OpReadModelName, modelName);
}

int USB_Control::readTextOn(HidDevice& device, quint8 opcode, QString& text)
{
    const Outcome outcome = exchange(device, HidReport::request(opcode), shortWaitMs_);
    // The text is replaced even when the result is 0; it becomes empty if no report arrived.
    text = outcome.last.textUpToZero(2, IdentityTextLength);
    return outcome.echoed && outcome.last.opcode() == opcode ? 1 : 0;
}

int USB_Control::GetFirmware()
{
    awaitIdle();
    if (!device_)
        return 0;
    // Giving up on a failed write makes a device that refuses the request return 0 at once instead
    // of after the short wait.
    const Outcome outcome = exchange(*device_, HidReport::request(OpFirmware), shortWaitMs_, OnFailedWrite::GiveUp);
    return outcome.echoed ? outcome.last[2] : 0;
}

int USB_Control::GetExtFirmware(qint16& a0, qint16& a1, qint16& a2, qint16& a3, QString& docFirmware)
{
    awaitIdle();
    if (!device_)
        return 0;
    return extFirmwareOn(*device_, a0, a1, a2, a3, docFirmware);
}

int USB_Control::extFirmwareOn(HidDevice& device, qint16& a0, qint16& a1, qint16& a2, qint16& a3, QString& docFirmware)
{
    const Outcome outcome = exchange(device, HidReport::request(OpFirmware), shortWaitMs_);
    const HidReport& r = outcome.last;
    a0 = r[2];
    a1 = r[3];
    a2 = r[4];
    a3 = r[5];
    // Bytes 6 and 7 are taken as characters and byte 3 as a number: 'A', 'B' and 7 give "AB-ID7".
    docFirmware = QString(QChar(r[6])) + QChar(r[7]) + QStringLiteral("-ID") + QString::number(r[3]);
    return r[2];
}

int USB_Control::storedAddressOn(HidDevice& device)
{
    const Outcome outcome = exchange(device, HidReport::request(OpReadStoredByte, {AddressStorage, 1}), shortWaitMs_);
    // The result is byte 2 of the last report read, echoed or not, and 0 when none came.
    return outcome.last[2];
}

bool USB_Control::Check_Connection()
{
    // Asks the device itself and leaves `status_` as it was; firmware number 0 counts as not
    // connected.
    return GetFirmware() > 0;
}

qint16 USB_Control::reset(const HidReport& request, int waitMs, OnFailedWrite onFailedWrite)
{
    awaitIdle();
    if (!device_)
        return 0;
    const Outcome outcome = exchange(*device_, request, waitMs, onFailedWrite);
    // 1 means the request was echoed, not that the restart has completed.
    return outcome.echoed ? 1 : 0;
}

qint16 USB_Control::ResetCPU()
{
    return reset(HidReport::request(OpResetCpu, {101, 102, 103}), shortWaitMs_, OnFailedWrite::ReadAnyway);
}

qint16 USB_Control::ResetCPU_BL()
{
    // Uses the opcode of ResetCPU(); the fourth argument, 104, is what sets this request apart. It
    // also waits the long time and stops at once if the write fails.
    return reset(HidReport::request(OpResetCpu, {101, 102, 103, 104}), longWaitMs_, OnFailedWrite::GiveUp);
}

qint16 USB_Control::ResetDevice()
{
    return reset(HidReport::request(OpResetDevice, {101, 102, 103}), shortWaitMs_, OnFailedWrite::ReadAnyway);
}
