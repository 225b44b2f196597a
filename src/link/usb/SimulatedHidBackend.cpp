/*
 * Talks to the chassis simulator over a local socket, with a text handshake first and raw reports
 * afterwards. Enumeration uses a short connection of its own, while opening a device keeps its
 * connection for the life of that device. The socket delivers a byte stream without report
 * boundaries, so received bytes are buffered and cut into lines or 65-byte reports.
 */
#include "link/usb/SimulatedHidBackend.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

namespace {

// How long the simulator may take to accept a connection or answer its handshake line.
constexpr int HandshakeTimeoutMs = 2000;
// A handshake line longer than this is not the simulator speaking.
constexpr int MaxLineLength = 256;

// Reads one line ending in "\n" from `socket` into `line` (without it), keeping what follows in `buffer`.
bool readLine(QLocalSocket& socket, QByteArray& buffer, QByteArray& line, const QDeadlineTimer& deadline)
{
    for (;;) {
        buffer += socket.readAll();
        const int end = buffer.indexOf('\n');
        if (end >= 0) {
            line = buffer.left(end);
            buffer.remove(0, end + 1);
            return true;
        }
        // The limit applies only to text without a line end, because complete lines were taken out
        // above. A long list of short lines therefore passes.
        if (buffer.size() > MaxLineLength || deadline.hasExpired())
            return false;
        // The wait is at least 1 ms even if the deadline passes just before it. When the wait
        // fails but bytes are present, the loop goes round again to look at them.
        if (!socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))
            && socket.bytesAvailable() == 0)
            return false;
    }
}

// A connection opened with "OPEN <serial>": 65-byte reports out, 65-byte reports back.
class SimulatedHidDevice final : public HidDevice {
public:
    // `pending` holds bytes that arrived together with the handshake answer; they are the start of
    // the first input report.
    SimulatedHidDevice(std::unique_ptr<QLocalSocket> socket, QByteArray pending)
        : socket_(std::move(socket)), buffer_(std::move(pending))
    {
    }
    ~SimulatedHidDevice() override { close(); }

    bool write(const HidReport& report) override
    {
        if (!socket_ || socket_->state() != QLocalSocket::ConnectedState)
            return false;
        const qint64 n = socket_->write(reinterpret_cast<const char*>(report.data()), HidReport::Size);
        socket_->flush();
        return n == HidReport::Size;
    }

    ReadResult read(HidReport& report, int timeoutMs) override
    {
        if (!socket_)
            return ReadError;
        const QDeadlineTimer deadline(qMax(0, timeoutMs));
        bool polled = false;
        for (;;) {
            buffer_ += socket_->readAll();
            // Complete reports are handed out before the connection state is tested, so those
            // received before a disconnect are still delivered. With 90 bytes buffered, one report
            // is returned and 25 bytes stay for the next call.
            if (buffer_.size() >= HidReport::Size) {
                report = HidReport();
                report.put(0, buffer_.left(HidReport::Size));
                buffer_.remove(0, HidReport::Size);
                return ReadReport;
            }
            if (socket_->state() != QLocalSocket::ConnectedState)
                return ReadError;
            // Even a read that may not wait looks once at what the socket holds.
            if (polled && deadline.hasExpired())
                return ReadTimedOut;
            // The lower bound of 0 matters because Qt takes -1 as a wait without limit.
            socket_->waitForReadyRead(static_cast<int>(qMax<qint64>(0, deadline.remainingTime())));
            polled = true;
        }
    }

    void close() override
    {
        // With the socket gone, read() fails before it looks at the buffer, so leftover bytes are
        // never returned as a report.
        if (socket_) {
            socket_->abort();
            socket_.reset();
        }
    }

private:
    std::unique_ptr<QLocalSocket> socket_;
    QByteArray buffer_;
};

std::unique_ptr<QLocalSocket> connectTo(const QString& socketPath)
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(socketPath);
    if (!socket->waitForConnected(HandshakeTimeoutMs))
        return nullptr;
    return socket;
}

}

SimulatedHidBackend::SimulatedHidBackend(QString socketPath) : socketPath_(std::move(socketPath)) {}

QList<HidDeviceInfo> SimulatedHidBackend::enumerate(quint16, quint16)
{
    QList<HidDeviceInfo> found;
    const std::unique_ptr<QLocalSocket> socket = connectTo(socketPath_);
    if (!socket)
        return found;
    socket->write("LIST\n");
    socket->flush();
    // One deadline covers the whole list, not each line. If it passes, or the simulator
    // disconnects, the devices read so far are returned.
    const QDeadlineTimer deadline(HandshakeTimeoutMs);
    QByteArray buffer;
    QByteArray line;
    while (readLine(*socket, buffer, line, deadline)) {
        // The answer "A1\nA2\n.\n" gives two devices, with paths "sim:A1" and "sim:A2".
        if (line == ".")
            break;
        const QString serial = QString::fromLatin1(line);
        found.append({QLatin1String(PathPrefix) + serial, serial});
    }
    socket->abort();
    return found;
}

std::unique_ptr<HidDevice> SimulatedHidBackend::open(const QString& path)
{
    if (!path.startsWith(QLatin1String(PathPrefix)))
        return nullptr;
    const QByteArray serial = path.mid(static_cast<int>(qstrlen(PathPrefix))).toLatin1();
    // The serial number travels in a one-line handshake and must not end it early.
    if (serial.isEmpty() || serial.contains('\n') || serial.contains('\r'))
        return nullptr;
    std::unique_ptr<QLocalSocket> socket = connectTo(socketPath_);
    if (!socket)
        return nullptr;
    socket->write("OPEN " + serial + '\n');
    socket->flush();
    QByteArray buffer;
    QByteArray line;
    // On a refusal or a time-out the local socket is destroyed on return, which ends the
    // connection.
    if (!readLine(*socket, buffer, line, QDeadlineTimer(HandshakeTimeoutMs)) || line != "OK")
        return nullptr;
    return std::make_unique<SimulatedHidDevice>(std::move(socket), std::move(buffer));
}
