#pragma once

#include "engine/service/SessionView.h"
#include "link/DiscoveryService.h"

#include <QObject>
#include <QString>
#include <memory>

class LogFile;
class NetworkDiscovery;
class OperatorPrompt;
struct ConnectionState;

// The network search for chassis as the windows and the device-list rebuild share it: one
// receiver on the reply port, the replies that pass the filters collected into
// ConnectionState::DiscoveryText. The windows reach the search through this alone, never
// through the socket's owner below.
class ChassisSearch : public QObject, public DiscoveryService {
    Q_OBJECT
public:
    ChassisSearch(ConnectionState& conn, OperatorPrompt& prompt, const LogFile* log = nullptr,
                  QObject* parent = nullptr);
    // On the session's connection state, operator seam and log.
    explicit ChassisSearch(SessionView core, QObject* parent = nullptr);
    ~ChassisSearch() override;
    ChassisSearch(const ChassisSearch&) = delete;
    ChassisSearch& operator=(const ChassisSearch&) = delete;

    // Other ports than the environment's; 0 as reply port takes any free one.
    void setPorts(quint16 queryPort, quint16 replyPort);
    // Closes the receiver and binds it again to the reply port; a failure is shown to the
    // operator and returns false.
    bool bindReceiver();
    bool receiverBound() const;
    // The port replies are received on (the bound one when the reply port was 0).
    quint16 receiverPort() const;
    // Broadcasts the query on the subnet of the local address; errors are shown to the operator.
    void search();

    void prepareAndSearch() override;
    void closeReceiver() override;

signals:
    // A search is about to send its query: listings of earlier replies are stale.
    void searchStarted();
    // A reply passed the filters and was added to DiscoveryText; `entry` is its search-list
    // entry (empty when the reply carries no address), `serial` and `model` name the chassis
    // that sent it (empty when the reply does not say).
    void replyAccepted(const QString& reply, const QString& entry, const QString& serial, const QString& model);

private:
    std::unique_ptr<NetworkDiscovery> discovery_;
};
