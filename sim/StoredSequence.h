#pragma once

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

// The sequence stored in the chassis by the "SEQ:" commands, run by the chassis itself in master mode.
class StoredSequence {
public:
    struct Step {
        quint16 dwellMicroseconds = 0;
        QByteArray command;
    };

    // Told when "SEQ:MASTERMODE:ON" starts a run; called with the simulator's lock held, possibly on
    // a session thread, so it only hands the start on to whoever plays the run.
    using RunStarted = std::function<void()>;
    void setRunStarted(RunStarted started) { m_runStarted = std::move(started); }

    // Answers a "SEQ:" command ("upper" upper-cased, "text" as received), or nothing for others.
    std::optional<QByteArray> handle(const QByteArray& upper, const QByteArray& text);

    // The next step of the running sequence, in table order, cycle after cycle; nothing when master
    // mode is off. The call after the last step of the last cycle (that step's dwell has passed)
    // ends master mode.
    std::optional<Step> takeStep();

    // The USB dwell read: bytes 2 to 5 of the reply (byte 2 unused, dwell high, dwell low, unit code).
    QByteArray dwellReport(int step) const;

    bool running() const { return m_masterMode; }
    const QList<Step>& steps() const { return m_steps; }

private:
    int m_cycles = 0;
    int m_triggerIn = 0;
    int m_triggerOut = 0;
    bool m_continuous = false;
    int m_currentStep = 0;
    bool m_masterMode = false;
    QList<Step> m_steps;
    // Where a run stands: the next step to take and the cycles completed.
    int m_nextStep = 0;
    int m_cyclesDone = 0;
    RunStarted m_runStarted;
};
