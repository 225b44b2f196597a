#pragma once

#include <QObject>
#include <QUdpSocket>

class SimulatorCore;

// Answers the network search: a "KVX2-SERIES?" datagram from a loopback sender gets the chassis'
// self-description, sent to the sender's address at the reply port.
class DiscoveryResponder : public QObject {
    Q_OBJECT
public:
    explicit DiscoveryResponder(SimulatorCore& core, QObject* parent = nullptr);
    bool listen(int port, QString& error);
    int port() const { return m_socket.localPort(); }

    // The reply record: six lines, each ended by CR LF.
    static QByteArray replyRecord(SimulatorCore& core);

private:
    void receive();

    SimulatorCore& m_core;
    QUdpSocket m_socket;
};
