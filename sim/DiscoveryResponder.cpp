/*
 * Answers discovery datagrams with a text description of the network chassis. Each datagram from
 * loopback is recorded, compared with the query and put to the fault injector; the reply is built
 * at once under the core's lock and sent later by a timer, after the configured delay.
 */
#include "DiscoveryResponder.h"

#include "SimulatorCore.h"

#include <QNetworkDatagram>
#include <QTimer>

namespace {
const QByteArray kQuery = "KVX2-SERIES?";
}

DiscoveryResponder::DiscoveryResponder(SimulatorCore& core, QObject* parent) : QObject(parent), m_core(core)
{
    connect(&m_socket, &QUdpSocket::readyRead, this, &DiscoveryResponder::receive);
}

bool DiscoveryResponder::listen(int port, QString& error)
{
    // Bound to every local address because the query arrives as a broadcast (127.255.255.255 on
    // loopback); senders that are not on loopback are ignored when the datagram arrives.
    if (!m_socket.bind(QHostAddress::AnyIPv4, quint16(port), QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        error = m_socket.errorString();
        return false;
    }
    return true;
}

// Takes no lock itself: receive holds the core's lock around the call, since the record reads live
// chassis settings and runs commands on the chassis.
QByteArray DiscoveryResponder::replyRecord(SimulatorCore& core)
{
    Chassis& chassis = core.networkChassis();
    const NetworkSettings& net = chassis.network();
    const auto port = [&chassis](int listening, const char* query) {
        // The port a client can reach, else the one stored in the chassis.
        return listening > 0 ? QByteArray::number(listening) : chassis.execute(query, false);
    };
    QByteArray r;
    r += "Model Name: " + chassis.model() + "\r\n";
    r += "Serial Number: " + chassis.serial() + "\r\n";
    r += "IP Address=" + net.ipInUse().toLatin1() + "  HTTP: " + port(core.httpPort, ":ETHERNET:CONFIG:HTPORT?")
        + " Telnet: " + port(core.telnetPort, ":ETHERNET:CONFIG:TELNETPORT?")
        + " SSH: " + port(core.sshPort, ":ETHERNET:CONFIG:SSHPORT?") + "\r\n";
    r += "Subnet Mask= " + net.maskInUse().toLatin1() + "\r\n";
    r += "Network Gateway= " + net.gatewayInUse().toLatin1() + "\r\n";
    r += "Mac Address= " + net.macText().toLatin1() + "\r\n";
    return r;
}

void DiscoveryResponder::receive()
{
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram(4096);
        const QHostAddress sender = datagram.senderAddress();
        if (!sender.isLoopback())
            continue;
        const QByteArray query = datagram.data();
        QMutexLocker locker(&m_core.lock());
        m_core.record().add("udp", query);
        // Trimming lets the query end with a line break. Other datagrams stop at the first test,
        // so they are recorded but do not use up the count of commands answered before silence.
        if (query.trimmed() != kQuery || !m_core.faults().admitCommand())
            continue;
        const FaultInjector& faults = m_core.faults();
        const QByteArray reply = faults.garbage() ? FaultInjector::garbageBytes(64) : replyRecord(m_core);
        const quint16 replyPort = quint16(m_core.options().udpReplyPort);
        // The lambda holds copies because the datagram and the lock are gone when the timer fires.
        // The reply goes to the configured port, not to the port the query came from.
        QTimer::singleShot(faults.delayMs(), this,
                           [this, reply, sender, replyPort] { m_socket.writeDatagram(reply, sender, replyPort); });
    }
}
