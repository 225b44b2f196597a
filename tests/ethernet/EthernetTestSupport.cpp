#include "EthernetTestSupport.h"

#include "link/ConnectionState.h"
#include "link/ethernet/Etr_Ctrl.h"

#include <QDeadlineTimer>
#include <QTest>

EthernetTimings fastTimings()
{
    EthernetTimings t;
    t.httpTimeoutMs = 400;
    t.telnetConnectMs = 1000;
    t.telnetGreetingMs = 300;
    t.telnetReplyMs = 400;
    t.reopenPauseMs = 200;
    t.sshConnectMs = 2000;
    t.sshAuthMs = 2000;
    t.sshGreetingMs = 1000;
    t.sshReplyMs = 400;
    return t;
}

QStringList simTransportArguments(const SimulatorProcess& sim)
{
    return {QStringLiteral("--http"), QStringLiteral("0"), QStringLiteral("--telnet"), QStringLiteral("0"),
            QStringLiteral("--ssh"), QStringLiteral("0"), QStringLiteral("--ssh-user"), QStringLiteral("u"),
            QStringLiteral("--ssh-password"), QStringLiteral("p"), QStringLiteral("--ssh-host-key"),
            sim.scratchPath(QStringLiteral("key"))};
}

void aimAtSimulator(Etr_Ctrl& link, const SimulatorProcess& sim, qint16 protocol, const QString& knownHostsPath)
{
    link.timings = fastTimings();
    link.knownHosts = SshKnownHosts(knownHostsPath);
    link.DeviceIPAddress = QStringLiteral("127.0.0.1");
    link.DeviceHttpPort = QString::number(sim.port(QStringLiteral("http")));
    link.DeviceTelnetPort = QString::number(sim.port(QStringLiteral("telnet")));
    link.DeviceSSHPort = sim.port(QStringLiteral("ssh"));
    link.DeviceSSH_User = QStringLiteral("u");
    link.DeviceSSH_PWD = QStringLiteral("p");
    link.PreferedProtocol = protocol;
}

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
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                qsizetype end = buffer->indexOf(requestEnd_);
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
