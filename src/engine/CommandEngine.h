#pragma once

#include <QObject>
#include <QString>

#include "engine/DemoSimulation.h"

class AppCore;

// The one path by which every command reaches the chassis and is recorded.
class CommandEngine : public QObject {
    Q_OBJECT
public:
    static constexpr qint16 MainChannel = 1;
    static constexpr qint16 PollChannel = 2;
    static constexpr qint16 ManualCommandSource = 3;

    explicit CommandEngine(AppCore& core);

    // Sends `command` over the link the connection state picks and returns the
    // reply; "" for a lost link, no USB serial or an unrecognised command;
    // "Failed" when no reply came or the command was empty or malformed.
    QString RunCommand(qint16 channel, const QString& command, bool show);

    qint16 CommandSource = 0;
    qint16 SelectedSwitch = 0;
    DemoSimulation demo;

private:
    QString run(qint16 channel, const QString& command, bool show);
    AppCore& core_;
};
