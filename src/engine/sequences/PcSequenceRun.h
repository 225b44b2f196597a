#pragma once

#include "engine/sequences/SequenceClock.h"
#include "model/sequences/SequenceTable.h"

#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

class CommandRunner;
class SequenceCycleCounter;

// One step as it was sent during a PC-timed run.
struct SentSequenceStep {
    qint64 cycle = 0;      // 1-based
    int stepRow = 0;       // 1-based row of the table
    double elapsedMs = 0;  // from the start of the run to the start of this step's command
    QString command;
    QString reply;
};

// Runs a checked sequence from the PC: sends each step's command on the main channel
// without a history entry, waits its dwell counted from the moment the command started
// (deadline after deadline on a monotonic clock, so a long run does not drift), lets
// window events run in slices of at most 10 ms, and ends after the cycle limit or at
// stop(). The table's cells are read as each step is reached, so edits made during the
// run count from the next step.
//
// A send that outlasts its dwell is followed at once by the next step, whose start the
// schedule then counts from: a late step never brings a burst of catch-up steps.
//
// A step that the chassis does not get or does not answer ends the run at once: the steps
// after it would go nowhere, and neither it nor its cycle counts as sent or completed.
class PcSequenceRun : public QObject {
    Q_OBJECT
public:
    // Times the run on the machine's monotonic clock.
    explicit PcSequenceRun(CommandRunner& runner, QObject* parent = nullptr);
    // Times the run on `clock`, which must outlive the run.
    PcSequenceRun(CommandRunner& runner, SequenceClock& clock, QObject* parent = nullptr);
    ~PcSequenceRun() override;

    // Returns when the run has ended. The caller has checked the sequence first. A call
    // made while a run is under way (from an event inside it) does nothing.
    void run(SequenceTable& table, const SequenceRunOptions& options);
    // "Stop": the run ends within one wait slice; no further step is sent, not even the
    // first one of the pass that would follow.
    void stop();
    bool isRunning() const { return running_; }
    // Why the last run ended before its time: which step got no reply, and why; empty when it
    // ran its cycles or was stopped.
    const QString& failure() const { return failure_; }

signals:
    void cycleStarted(qint64 cycle);                  // 1-based, for "Current:"
    void stepStarted(int stepRow, bool forwardPass);  // the row to highlight (and, forward, scroll to)
    void stepSent(const SentSequenceStep& step);
    // The step got no reply; the run ends with failure() saying so.
    void stepUnanswered(const SentSequenceStep& step, const QString& reason);
    void finished();

private:
    void runPass(SequenceTable& table, const QList<int>& rows, bool forwardPass, const SequenceCycleCounter& counter);
    void runStep(SequenceTable& table, int stepRow, bool forwardPass, qint64 cycle);

    CommandRunner& runner_;
    std::unique_ptr<SequenceClock> ownClock_;
    SequenceClock& clock_;
    bool running_ = false;
    bool stopRequested_ = false;
    QString failure_;
    SequenceClock::TimePoint runStart_{};
    // When the next step is due; empty at the start and after a step that outlasted its dwell.
    std::optional<SequenceClock::TimePoint> due_;
};
