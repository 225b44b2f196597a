/*
 * Turns one 65-byte USB report into the reports a chassis sends back. A chassis in its boot loader
 * takes a separate path; otherwise the opcode selects a text command or a binary operation, and
 * the resulting payload is framed behind the echoed opcode, with the HID faults applied last.
 * Everything runs under the core's lock, taken once at the entry point, so the private helpers
 * rely on their caller for it.
 */
#include "HidReports.h"
#include "Bytes.h"

#include "SimulatorCore.h"

namespace {

// Opcodes of the chassis' USB protocol.
enum Opcode : quint8 {
    WriteStoredByte = 21,
    ReadStoredByte = 22,
    ReadModelName = 40,
    ReadSerial = 41,
    TextCommand = 42,
    ReadFirmware = 99,
    ResetCpu = 100,
    ResetDevice = 101,
    ReadSequenceDwell = 205,
    WriteSetting = 250,
    ReadSetting = 251,
    ReadMac = 252,
    ReadConfigInUse = 253,
};

constexpr quint8 kStoreMarker = 122;
// The last stored byte; "Y" there turns the next CPU reset into a start of the boot loader.
constexpr int kLastStoredByte = 255;
constexpr quint8 kBootLoaderMark = 'Y';
constexpr int kMaxReplyText = 62;     // bytes 2 to 63
constexpr int kMaxIdentityText = 20;  // bytes 2 to 21

QByteArray textUpTo(const QByteArray& bytes, int from, int maxLength)
{
    QByteArray t = bytes.mid(from, maxLength);
    const int zero = t.indexOf('\0');
    return zero < 0 ? t : t.left(zero);
}

// Zeros between arguments are kept, and only the trailing ones go: opcode 21 with 122, 3, 0, 7 is
// recorded as "#21 122 3 0 7". The scan stops at byte 1, so a report without arguments gives just
// the opcode.
QByteArray describe(const QByteArray& request)
{
    // Binary reports are recorded as "#<opcode>" and their argument bytes up to the last non-zero one.
    int last = HidReports::kReportSize - 1;
    while (last > 1 && request[last] == 0)
        --last;
    QByteArray d = "#" + QByteArray::number(quint8(request[1]));
    for (int i = 2; i <= last; ++i)
        d += ' ' + QByteArray::number(quint8(request[i]));
    return d;
}

}  // namespace

// The request must hold a full report, since its bytes are read by index without a size check.
QList<QByteArray> HidReports::answer(SimulatorCore& core, Chassis& chassis, const QByteArray& request)
{
    QMutexLocker locker(&core.lock());
    if (chassis.bootLoader().active())
        return bootLoaderAnswer(core, chassis, request);
    const quint8 opcode = quint8(request[1]);
    bool answered = true;
    QByteArray body = payload(core, chassis, request, answered);
    // Silence is signalled by this flag, not by an empty body: an empty body still produces a
    // report with the opcode and zeros.
    if (!answered)
        return {};
    const FaultInjector& faults = core.faults();
    QList<QByteArray> reports;
    const auto report = [](quint8 op, const QByteArray& data) {
        QByteArray r(kReportSize, '\0');
        r[1] = char(op);
        for (int i = 0; i < data.size() && 2 + i < kReportSize; ++i)
            r[2 + i] = data[i];
        return r;
    };
    const quint8 other = quint8(opcode + 1 == 0 ? 1 : opcode + 1);
    // Noise comes before the real reply under another opcode, for example 43 when the request was
    // 42, so a client has to match the opcode to find its answer.
    for (int i = 0; i < faults.hidNoise(); ++i)
        reports << report(other, QByteArray("noise"));
    if (faults.garbage())
        body = FaultInjector::garbageBytes(kReportSize - 2);
    reports << report(faults.hidNoEcho() ? other : opcode, body);
    return reports;
}

QByteArray HidReports::payload(SimulatorCore& core, Chassis& chassis, const QByteArray& request, bool& answered)
{
    const quint8 opcode = quint8(request[1]);
    // Text commands branch off here, so the recording and admission below apply to binary reports
    // only.
    if (opcode == TextCommand)
        return textCommand(core, chassis, request, answered);
    // Recorded before admission, so a command that gets no answer still shows in the record.
    core.record().add("usb", describe(request));
    answered = core.faults().admitCommand();
    if (!answered)
        return QByteArray();
    const auto u = [&request](int i) { return quint8(request[i]); };
    switch (opcode) {
    case WriteStoredByte:
        // Byte 3 is the address and byte 5 the value. Without the marker in byte 2 nothing is
        // stored and the reply is 0.
        if (u(2) != kStoreMarker)
            return QByteArray(1, '\0');
        chassis.setStoredByte(u(3), u(5));
        return QByteArray(1, char(u(5)));
    case ReadStoredByte: return QByteArray(1, char(chassis.storedByte(u(2))));
    case ReadModelName: return chassis.model().left(kMaxIdentityText);
    case ReadSerial: return chassis.serial().left(kMaxIdentityText);
    case ReadFirmware: {
        const Chassis::FirmwareRecord f = chassis.firmwareRecord();
        return bytesOf({f.number, f.modelId}) + f.code + f.version;
    }
    case ResetCpu:
        // The three argument bytes guard both resets: without them the report is answered but
        // nothing is reset. Without the "Y" mark a CPU reset acts like a device reset.
        if (u(2) == 101 && u(3) == 102 && u(4) == 103 && chassis.storedByte(kLastStoredByte) == kBootLoaderMark) {
            // The processor restarts into its boot loader: no answer, and the chassis leaves the bus.
            chassis.bootLoader().startAfterReset(core.options().bootAwayMs, !core.options().bootNoReturn);
            answered = false;
            emit core.usbChassisLeftBus(&chassis);
            return QByteArray();
        }
        [[fallthrough]];
    case ResetDevice:
        if (u(2) == 101 && u(3) == 102 && u(4) == 103)
            chassis.reset();
        return QByteArray();
    case ReadSequenceDwell: return chassis.sequence().dwellReport(u(3));
    case WriteSetting: return QByteArray(1, char(chassis.network().writeSetting(u(2), request.mid(3)) ? 1 : 0));
    case ReadSetting: return chassis.network().readSetting(u(2));
    case ReadMac: return chassis.network().macBytes();
    case ReadConfigInUse: return chassis.network().configInUseBytes();
    default: return QByteArray();
    }
}

QByteArray HidReports::textCommand(SimulatorCore& core, Chassis& chassis, const QByteArray& request, bool& answered)
{
    const QByteArray command = textUpTo(request, 2, kReportSize - 2);
    const auto reply = core.runTextCommand("usb", chassis, command, false);
    answered = reply.has_value();
    // A longer reply is cut to 62 bytes, which end at byte 63, so byte 64 of the report stays
    // zero.
    return reply.value_or(QByteArray()).left(kMaxReplyText);
}

QList<QByteArray> HidReports::bootLoaderAnswer(SimulatorCore& core, Chassis& chassis, const QByteArray& request)
{
    const QByteArray record = BootLoader::recordOf(request);
    core.record().add("boot", record);
    const SimOptions& options = core.options();
    // Silence covers the end record too, so the chassis then stays in its boot loader with the
    // mark still stored.
    if (options.bootSilent)
        return {};
    const bool end = BootLoader::isEndRecord(record);
    QByteArray reply(kReportSize, '\0');
    reply[1] = request[1];
    reply[2] = end ? 'F' : options.bootStatus;
    if (end) {
        // The mark is cleared along with leaving the boot loader; if it stayed, the next CPU reset
        // would start the boot loader again.
        chassis.setStoredByte(kLastStoredByte, 0);
        chassis.bootLoader().finish();
    }
    return {reply};
}
