#pragma once

#include <QObject>
#include <QString>

#include "engine/CommandRunner.h"
#include "link/LinkRouter.h"
#include "link/demo/DemoLink.h"

#include <functional>

class ChassisModel;
class CommandGate;
class HistoryBox;
class LogFile;
class OperatorPrompt;
struct ConnectionState;

// The one path by which every command reaches the chassis and is recorded.
class CommandEngine : public QObject, public CommandRunner {
    Q_OBJECT
public:
    static constexpr qint16 MainChannel = LinkRouter::MainChannel;
    static constexpr qint16 PollChannel = LinkRouter::PollChannel;
    static constexpr qint16 ManualCommandSource = 3;

    // `showDisconnect` is read at each lost link, so whoever owns it may replace it later.
    CommandEngine(ConnectionState& conn, LinkRouter& router, ChassisModel& chassis, LogFile& log, HistoryBox& history,
                  const std::function<void()>& showDisconnect, const CommandGate& gate, OperatorPrompt& prompt);

    // Sends `command` over the link the connection state picks and returns the
    // reply; "" for a lost link, no USB serial or an unrecognised command;
    // "Failed" when no reply came or the command was empty or malformed, or when
    // the gate refused it (nothing was sent; the history says why, and the operator
    // is told when the text itself cannot go out).
    QString RunCommand(qint16 channel, const QString& command, bool show) override;
    // Why the gate refused the last command; empty when it let the command through.
    const QString& lastRefusal() const { return lastRefusal_; }
    // True while an exchange waits for its reply (events run meanwhile): a queue must not start another.
    bool exchangeUnderWay() const { return exchangeDepth_ > 0; }
    // False when the last command's link could not open a connection to the chassis at all.
    bool lastExchangeReached() const { return lastReached_; }

    qint16 CommandSource = 0;
    // The slot whose switching panel is open; the demo chassis sets it to the slot it last switched.
    qint16 SelectedSwitch = 0;
    DemoSimulation demo;

signals:
    // The last exchange under way has ended.
    void exchangesEnded();
    // One command went over a link and this came back (the link's reply, "999" for none; its
    // status code, 0 from a link that has none), for a trace of what the chassis was sent.
    void exchanged(qint16 channel, const QString& command, const QString& reply, int status);

private:
    QString run(qint16 channel, const QString& command, bool show);
    bool refused(const QString& command);
    ConnectionState& conn_;
    LinkRouter& router_;
    ChassisModel& chassis_;
    LogFile& log_;
    HistoryBox& history_;
    const std::function<void()>& showDisconnect_;
    const CommandGate& gate_;
    OperatorPrompt& prompt_;
    QString lastRefusal_;
    DemoLink demoLink_{demo, chassis_, SelectedSwitch};
    int exchangeDepth_ = 0;
    bool lastReached_ = true;
};
