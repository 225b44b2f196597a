#include "link/discovery/NetworkDiscovery.h"

#include "base/LogFile.h"
#include "base/OperatorPrompt.h"
#include "link/ConnectionState.h"
#include "link/discovery/DiscoveryReply.h"
#include "link/discovery/LocalNetwork.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QNetworkProxy>

namespace {

// Unset, non-numeric or out-of-range text falls back to the standard port; "70000", for instance,
// exceeds 65535.
quint16 portFromEnvironment(const char* name, quint16 standard, uint lowest)
{
    bool ok = false;
    const uint port = qEnvironmentVariable(name).trimmed().toUInt(&ok);
    return ok && port >= lowest && port <= 65535 ? static_cast<quint16>(port) : standard;
}

}

NetworkDiscovery::NetworkDiscovery(ConnectionState& conn, OperatorPrompt& prompt, const LogFile* log, QObject* parent)
    : QObject(parent), conn_(conn), prompt_(prompt), log_(log),
      queryPort_(portFromEnvironment("KVX2_DISCOVERY_QUERY_PORT", DefaultQueryPort, 1)),
      replyPort_(portFromEnvironment("KVX2_DISCOVERY_REPLY_PORT", DefaultReplyPort, 0))
{
    // A broadcast never goes through a proxy. Without this every bind asks the
    // system's proxy settings on a helper thread, which held up each device-list
    // rebuild, the two at start-up among them.
    receiver_.setProxy(QNetworkProxy::NoProxy);
    connect(&receiver_, &QUdpSocket::readyRead, this, &NetworkDiscovery::receiveReplies);
}

NetworkDiscovery::~NetworkDiscovery() = default;

void NetworkDiscovery::setPorts(quint16 queryPort, quint16 replyPort)
{
    queryPort_ = queryPort;
    replyPort_ = replyPort;
}

bool NetworkDiscovery::bindReceiver()
{
    // A socket that is already bound cannot be bound again, so the earlier binding is released
    // first.
    receiver_.close();
    if (receiver_.bind(QHostAddress::AnyIPv4, replyPort_))
        return true;
    showError(receiver_.errorString());
    return false;
}

quint16 NetworkDiscovery::receiverPort() const
{
    // With reply port 0 the system picks the port, which only the bound socket knows.
    return receiverBound() ? receiver_.localPort() : replyPort_;
}

void NetworkDiscovery::search()
{
    senders_.clear();
    emit searchStarted();
    const QString local = LocalNetwork::discoveryAddress();
    const QString broadcast = DiscoveryReply::broadcastAddress(local, LocalNetwork::subnetMaskOf(local));
    if (broadcast.isEmpty()) {
        showError(QStringLiteral("No local network interface has the address ") + local);
        return;
    }
    // Sent from the local address, so the query leaves only through its interface.
    QUdpSocket sender;
    sender.setProxy(QNetworkProxy::NoProxy);  // as the receiver
    if (!sender.bind(QHostAddress(local), 0)) {
        showError(sender.errorString());
        return;
    }
    if (sender.writeDatagram(DiscoveryReply::queryDatagram(), QHostAddress(broadcast), queryPort_) < 0)
        showError(sender.errorString());
    sender.close();
}

void NetworkDiscovery::prepareAndSearch()
{
    // Binding comes first, so that a quick answer finds the receiver open.
    if (bindReceiver())
        search();
}

void NetworkDiscovery::closeReceiver()
{
    receiver_.close();
}

void NetworkDiscovery::receiveReplies()
{
    while (receiver_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = receiver_.receiveDatagram();
        const QByteArray data = datagram.data();
        if (data.isEmpty() || data.size() > DiscoveryReply::MaxReplyBytes)
            continue;
        const QString reply = QString::fromLatin1(data);
        if (!DiscoveryReply::accepts(reply, conn_))
            continue;
        const DiscoveryReply::Endpoint endpoint = DiscoveryReply::parse(reply);
        const QString problem = DiscoveryReply::problem(endpoint);
        if (!problem.isEmpty()) {
            if (log_)
                log_->WriteLog(QStringLiteral("Discovery reply from ") + datagram.senderAddress().toString()
                                   + QStringLiteral(" dropped: ") + problem,
                               true);
            continue;
        }
        if (senders_.contains(DiscoveryReply::sender(endpoint)))
            continue;  // the same chassis again, from the same address
        senders_.insert(DiscoveryReply::sender(endpoint));
        conn_.DiscoveryText += reply + QStringLiteral("\r\n");
        emit replyAccepted(reply, DiscoveryReply::searchListEntry(endpoint), endpoint.serial, endpoint.model);
    }
}

void NetworkDiscovery::showError(const QString& text)
{
    prompt_.ask(text, PromptIcon::None, PromptButtons::Ok);
}
