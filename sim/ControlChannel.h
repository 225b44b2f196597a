#pragma once

#include "LineAssembler.h"

#include <QObject>
#include <QSocketNotifier>

class SimulatorCore;

// Reads control lines on stdin ("set heat-alarm 1", "quit", ...) while the transports run.
class ControlChannel : public QObject {
    Q_OBJECT
public:
    ControlChannel(SimulatorCore& core, bool exitOnEof, QObject* parent = nullptr);

signals:
    void endOfInput();

private:
    void readable();

    SimulatorCore& m_core;
    bool m_exitOnEof;
    QSocketNotifier m_notifier;
    LineAssembler m_lines;
};
