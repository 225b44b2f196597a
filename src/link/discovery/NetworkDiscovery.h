#pragma once

#include "link/DiscoveryService.h"

#include <QObject>
#include <QSet>
#include <QUdpSocket>

class LogFile;
class OperatorPrompt;
struct ConnectionState;

// Searches the local subnet for chassis: broadcasts the query from the local
// address (KVX2_DISCOVERY_ADDR when set) and collects the replies that pass
// the model and family filters into ConnectionState::DiscoveryText. A reply
// that names no IPv4 address or a port outside 1..65535 is dropped (and logged
// when a log is given); a chassis answering one search twice from one address
// is taken once.
// One instance is shared by the search window and the device-list rebuild,
// because only one socket can receive on the reply port.
// KVX2_DISCOVERY_QUERY_PORT and KVX2_DISCOVERY_REPLY_PORT move the ports (a
// reply port of 0 takes any free one), so that several copies and test runs
// can search side by side on one machine.
class NetworkDiscovery : public QObject, public DiscoveryService {
    Q_OBJECT
public:
    static constexpr quint16 DefaultQueryPort = 4950;
    static constexpr quint16 DefaultReplyPort = 4951;

    NetworkDiscovery(ConnectionState& conn, OperatorPrompt& prompt, const LogFile* log = nullptr,
                     QObject* parent = nullptr);
    ~NetworkDiscovery() override;

    // Other ports than the environment's; 0 as reply port takes any free one.
    void setPorts(quint16 queryPort, quint16 replyPort);
    quint16 queryPort() const { return queryPort_; }

    // Closes the receiver and binds it again to the reply port on every local address.
    // A failure is shown to the operator and returns false.
    bool bindReceiver();
    bool receiverBound() const { return receiver_.state() == QAbstractSocket::BoundState; }
    // The port replies are received on (the bound one when the reply port was 0).
    quint16 receiverPort() const;

    // Broadcasts the query on the subnet of the local address. Errors are shown to the operator.
    void search();

    void prepareAndSearch() override;
    void closeReceiver() override;

signals:
    // A search is about to send its query: listings of earlier replies are stale.
    void searchStarted();
    // A reply passed the filters and was added to DiscoveryText; `entry` is its
    // search-list entry (empty when the reply carries no address), `serial` and
    // `model` name the chassis that sent it (empty when the reply does not say).
    void replyAccepted(const QString& reply, const QString& entry, const QString& serial, const QString& model);

private:
    void receiveReplies();
    void showError(const QString& text);

    ConnectionState& conn_;
    OperatorPrompt& prompt_;
    const LogFile* log_;
    // Who answered the current search, and from where (DiscoveryReply::sender).
    QSet<QString> senders_;
    QUdpSocket receiver_;
    quint16 queryPort_ = DefaultQueryPort;
    quint16 replyPort_ = DefaultReplyPort;
};
