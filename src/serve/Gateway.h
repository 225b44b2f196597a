#pragma once

#include "engine/ConnectionOptions.h"
#include "engine/service/CommandResult.h"
#include "serve/AllowList.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class ChassisService;

// What the faces of a gateway share: the one chassis link (through the service's queue, so that
// the commands of every client go one at a time in arrival order), who may come in, how many at
// once, and what happens while the chassis is gone. A lost chassis answers every command waiting
// as unanswered and is reached again every few seconds; nothing is ever sent twice.
class Gateway : public QObject {
    Q_OBJECT
public:
    // `chassis` is the choice the service was connected with; it is used again to reconnect.
    Gateway(ChassisService& service, const StartChoice& chassis, AllowList allow, int maxClients,
            QObject* parent = nullptr);

    // How long a lost chassis waits between attempts to reach it again.
    static constexpr int ReconnectMs = 5000;

    // Sends `command` through the queue; `answer` gets its result, unless `receiver` has gone by
    // then (its answer is dropped). While the chassis is gone it is answered at once as lost,
    // and nothing is sent.
    void request(const QString& command, QObject* receiver, std::function<void(const CommandResult&)> answer);
    // A command a face answered itself (the SCPI identity query, a wrong password), counted as
    // every other.
    void answeredLocally(CommandOutcome outcome, double seconds);

    // Whether the allow list lets `peer` in.
    bool admits(const QHostAddress& peer) const { return allow_.admits(peer); }
    // Takes a place for a client of `face` from `peer`; false (logged) when the peer is not
    // admitted or every place is taken. Each true is given back with releaseClient().
    bool takeClient(const QString& face, const QHostAddress& peer);
    void releaseClient();
    int clientCount() const { return clients_; }

    bool chassisUp() const { return up_; }
    // The chassis as an instrument names itself: "Halvorn,<model>,<serial>,<firmware>".
    QString identity() const;
    // The line a chassis' Telnet session opens with.
    QString greeting() const;

    // Whether `result` carries words of the chassis to pass on: its reply, or what it said to a
    // command it does not know. Otherwise the chassis gave no answer.
    static bool chassisAnswered(const CommandResult& result);

    // A line for the operator: standard error and the log.
    void note(const QString& text) const;

signals:
    // Every command of every face, once answered (or dropped), with the time it took.
    void commandFinished(CommandOutcome outcome, double seconds);
    void chassisUpChanged(bool up);

private:
    struct Pending {
        QPointer<QObject> receiver;
        std::function<void(const CommandResult&)> answer;
        QElapsedTimer started;
    };

    void onAnswered(quint64 id, const CommandResult& result);
    void checkConnected();
    void chassisLost();
    void reconnect();
    void readIdentity();
    QString chassisName() const;

    ChassisService& service_;
    StartChoice chassis_;
    AllowList allow_;
    int maxClients_;
    int clients_ = 0;
    bool up_ = true;
    QHash<quint64, Pending> pending_;
    QString model_;
    QString serial_;
    QString firmware_;
    QString lastUnrecognized_;  // the chassis' own words for the last command it did not know
    QTimer lossCheck_;
    QTimer reconnect_;
};
