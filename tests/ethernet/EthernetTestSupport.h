#pragma once

#include "fixtures/EthernetLinkSetup.h"
#include "fixtures/SimulatorProcess.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A loopback port on which nothing listens.
quint16 closedPort();

// A loopback TCP peer that records the raw bytes of every connection and
// answers each with the same scripted bytes (sent once a request has arrived).
class ScriptedTcpPeer : public QObject {
public:
    // Sends `greeting` on connect; answers once `requestEnd` has arrived with `reply`.
    ScriptedTcpPeer(QByteArray greeting, QByteArray requestEnd, QByteArray reply, bool closeAfterReply = false);
    quint16 port() const { return server_.serverPort(); }
    QList<QByteArray> received() const { return received_; }
    int connections() const { return connections_; }
    // Waits (letting events run) until `count` requests have arrived.
    bool waitForRequests(int count, int timeoutMs = 5000);

private:
    QTcpServer server_;
    QByteArray greeting_, requestEnd_, reply_;
    bool closeAfterReply_;
    int connections_ = 0;
    QList<QByteArray> received_;
};
