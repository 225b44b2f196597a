#pragma once

#include "model/sequences/SequenceTable.h"

#include <QObject>
#include <QString>

class CommandRunner;

// One step as it was sent during a PC-timed run.
struct SentSequenceStep {
    qint64 cycle = 0;        // 1-based
    int stepRow = 0;         // 1-based row of the table
    double elapsedMs = 0;    // from the start of the run to the start of this step's command
    QString command;
    QString reply;
};

// Runs a checked sequence from the PC: sends each step's command on the main channel
// without a history entry, waits its dwell counted from the moment the command started
// (deadline after deadline on a monotonic clock, so a long run does not drift), lets
// window events run in slices of at most 10 ms, and ends after the cycle limit or at
// stop(). The table's cells are read as each step is reached, so edits made during the
// run count from the next step.
class PcSequenceRun : public QObject {
    Q_OBJECT
public:
    explicit PcSequenceRun(CommandRunner& runner, QObject* parent = nullptr);

    // Returns when the run has ended. The caller has checked the sequence first.
    void run(SequenceTable& table, const SequenceRunOptions& options);
    // "Stop": the run ends within one wait slice; the rest of the pass is not sent.
    void stop();
    bool isRunning() const { return running_; }

signals:
    void cycleStarted(qint64 cycle);                 // 1-based, for "Current:"
    void stepStarted(int stepRow, bool forwardPass); // the row to highlight (and, forward, scroll to)
    void stepSent(const SentSequenceStep& step);
    void finished();

private:
    CommandRunner& runner_;
    bool running_ = false;
    bool stopRequested_ = false;
};
