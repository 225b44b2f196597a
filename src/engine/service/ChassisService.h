#pragma once

#include "engine/ChassisReading.h"
#include "engine/service/ChassisSnapshot.h"
#include "engine/service/CommandResult.h"

#include <QObject>
#include <QQueue>

#include <memory>

class AppCore;
class ApplicationExit;
class ConnectionManager;
class OperatorPrompt;
class StatusPoll;
struct StartChoice;
struct StatusRefreshOutcome;

// The chassis as every front end drives it, without a window: it holds the session, connects
// and disconnects, sends commands from one queue, and reports readings and answers by signals.
//
// The queue sends one command at a time in arrival order, from the event loop: a request that
// arrives while an exchange waits for its reply (the queue's own or anyone else's on the
// engine) is only appended, so that no exchange ever starts inside another's wait. The status
// poll keeps its own channel and skips a second when its link is busy.
class ChassisService : public QObject {
    Q_OBJECT
public:
    ChassisService(OperatorPrompt& prompt, ApplicationExit& exit, QObject* parent = nullptr);
    ~ChassisService() override;
    ChassisService(const ChassisService&) = delete;
    ChassisService& operator=(const ChassisService&) = delete;

    // Reaches the chosen chassis as the start window and the main window do together. False when
    // it cannot be reached (the operator has been told through the prompt).
    bool connectChassis(const StartChoice& choice);
    // After a connectChassis() that failed: true when the chassis was reached but kept the
    // session from starting (password or host key refused, a password it cannot be sent),
    // false when it could not be reached at all.
    bool connectRefused() const { return connectRefused_; }
    // Closes every link to the chassis; requests still waiting are answered as lost.
    void disconnectChassis();

    // The poll runs while a chassis is connected, once asked to.
    void startPolling();
    void stopPolling();
    // The time between two polls; the poll's own second until set.
    int pollIntervalMs() const;
    void setPollInterval(int ms);
    // One poll at once, outside the timer: for a front end whose first reading should not wait
    // an interval. Nothing while no chassis is connected.
    void pollNow();

    // Queued commands; each id is answered once by `answered`, in the order of the requests.
    quint64 send(const QString& text);
    // The state (port) `state` of slot `slot`, by the command its switch panel sends.
    quint64 setState(int slot, int state);
    // The attenuation of an attenuator slot, in dB.
    quint64 setAttenuation(int slot, double dB);
    // Requests sent or waiting.
    int pendingCount() const { return static_cast<int>(queue_.size()) + (exchanging_ ? 1 : 0); }

    // Reads the slot configuration (`answered`: whether the chassis answered it). False when the
    // application cannot go on (the operator has been told).
    bool readConfiguration(bool& answered);
    // Reads every slot's state and counter again, at once and in full: for a caller that has no
    // command of its own waiting in the queue.
    StatusRefreshOutcome readStatus();
    // What the last status refresh could not read, for the operator; empty when it read all.
    QString refreshProblem() const;

    ChassisSnapshot snapshot() const;

    // How long the links wait for each reply, in ms, in place of their own waits.
    void setReplyWaitMs(int ms);

    // The whole session, for the parts that still take it directly (the windows, firmware
    // update, discovery and the sequence runs, which wait for each reply in line).
    AppCore& sessionCore() { return *core_; }
    // A command sent at once, outside the queue, for a runner that needs each reply before it
    // goes on; it waits as the windows' exchanges do, so the queue waits behind it.
    CommandResult exchangeNow(qint16 channel, const QString& text, bool show);

signals:
    void answered(quint64 id, const CommandResult& result);
    // One reading of the poll, as numbers; its slots are those of the last readStatus() on this
    // connection (none before the first).
    void sampled(const ChassisReading& reading);
    // Every exchange of the command path, the poll's included, as the link saw it (see CommandEngine).
    void exchanged(qint16 channel, const QString& command, const QString& reply, int status);

private:
    enum class Source { Typed, Switching };
    struct Request {
        quint64 id = 0;
        QString command;
        Source source = Source::Typed;
        QString problem;  // a request refused before any exchange
    };

    quint64 enqueue(Request request);
    void schedule();
    void runNext();
    CommandResult exchange(const QString& command, qint16 channel, bool show, qint16 commandSource);
    QString slotAddress(int slot) const;

    std::unique_ptr<AppCore> core_;
    std::unique_ptr<ConnectionManager> manager_;
    std::unique_ptr<StatusPoll> poll_;
    QQueue<Request> queue_;
    quint64 lastId_ = 0;
    bool scheduled_ = false;
    bool exchanging_ = false;
    bool pollingWanted_ = false;
    bool connectRefused_ = false;
    QVector<ChassisReading::Slot> lastSlots_;  // of the chassis connected now
};
