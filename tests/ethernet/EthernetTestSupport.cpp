/*
 * Loopback helpers for network tests: a port number with no listener, and a scripted server that
 * cuts incoming bytes into requests and answers them from the event loop.
 */
#include "EthernetTestSupport.h"

#include <QDeadlineTimer>
#include <QTest>

// Binding port 0 makes the system pick a free port; its number must be read before close() resets
// it.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

ScriptedTcpPeer::ScriptedTcpPeer(QByteArray greeting, QByteArray requestEnd, QByteArray reply, bool closeAfterReply)
    : greeting_(std::move(greeting)), requestEnd_(std::move(requestEnd)), reply_(std::move(reply)),
      closeAfterReply_(closeAfterReply)
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            ++connections_;
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            if (!greeting_.isEmpty())
                socket->write(greeting_);
            // Each connection keeps its own buffer, because a request may arrive split over
            // several readyRead signals.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                qsizetype end = buffer->indexOf(requestEnd_);
                // One read may hold several requests: with the end mark #, "a#b#c" records "a#"
                // and "b#", sends two replies and keeps "c" for later.
                while (end >= 0) {
                    received_.append(buffer->left(end + requestEnd_.size()));
                    buffer->remove(0, end + requestEnd_.size());
                    socket->write(reply_);
                    if (closeAfterReply_) {
                        socket->disconnectFromHost();
                        return;
                    }
                    end = buffer->indexOf(requestEnd_);
                }
            });
        }
    });
}

bool ScriptedTcpPeer::waitForRequests(int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return received_.size() >= count; }, timeoutMs);
}
