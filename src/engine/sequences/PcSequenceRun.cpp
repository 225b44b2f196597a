#include "engine/sequences/PcSequenceRun.h"

#include "base/NumericText.h"
#include "engine/CommandRunner.h"
#include "engine/sequences/SequenceCycleCounter.h"
#include "engine/sequences/SteadySequenceClock.h"
#include "model/sequences/SequencePasses.h"

#include <algorithm>
#include <limits>

namespace {

constexpr qint16 MainChannel = 1;

// The wait after the step in `stepRow`. A number beyond the 16-bit range (only a file can
// hold one) is held to that range instead of overflowing; a negative dwell waits nothing.
std::chrono::milliseconds dwellOf(const SequenceTable& table, int stepRow)
{
    const QString dwell = table.cell(stepRow, SequenceTable::DwellColumn);
    const QString unit = table.cell(stepRow, SequenceTable::UnitColumn);
    if (const std::optional<qint64> ms = StepDwellMs(dwell, unit))
        return std::chrono::milliseconds(std::max<qint64>(*ms, 0));
    if (!(NumericText::leadingNumber(dwell) > 0))
        return std::chrono::milliseconds(0);
    const qint64 longest = std::numeric_limits<qint16>::max();
    return std::chrono::milliseconds(unit == QLatin1String(SecondsUnit) ? longest * 1000 : longest);
}

// The cycles a run without "Run Continuously" makes. The check refuses anything below 1;
// should such a value come through all the same, the run makes one cycle, not endless ones.
qint32 cycleLimitOf(const SequenceRunOptions& options)
{
    const std::optional<qint32> limit = CycleLimitOf(options.cycles);
    return limit && *limit >= 1 ? *limit : 1;
}

double millisecondsBetween(SequenceClock::TimePoint from, SequenceClock::TimePoint to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}

PcSequenceRun::PcSequenceRun(CommandRunner& runner, QObject* parent)
    : QObject(parent), runner_(runner), ownClock_(std::make_unique<SteadySequenceClock>()), clock_(*ownClock_)
{
}

PcSequenceRun::PcSequenceRun(CommandRunner& runner, SequenceClock& clock, QObject* parent)
    : QObject(parent), runner_(runner), clock_(clock)
{
}

PcSequenceRun::~PcSequenceRun() = default;

void PcSequenceRun::run(SequenceTable& table, const SequenceRunOptions& options)
{
    if (running_)
        return;
    // The row left empty for the next step while editing is not a step.
    const int lastRow = table.stepCount();
    if (lastRow > 1 && table.cell(lastRow, SequenceTable::CommandColumn).isEmpty())
        table.removeStepRow(lastRow);

    const SequencePasses passes = PassesOf(options.direction(), table.stepCount());
    const bool continuous = options.runContinuously;
    const qint32 limit = continuous ? 0 : cycleLimitOf(options);

    running_ = true;
    stopRequested_ = false;
    failure_.clear();
    runStart_ = clock_.now();
    due_.reset();
    SequenceCycleCounter counter;
    while (!stopRequested_) {
        emit cycleStarted(counter.current());
        clock_.letEventsRun();
        runPass(table, passes.forward, true, counter);
        // A stop during the forward pass also holds back the reverse pass' first step.
        if (!stopRequested_)
            runPass(table, passes.reverse, false, counter);
        // A cycle whose step went unanswered was not made.
        if (!failure_.isEmpty())
            break;
        counter.advance();
        if (!continuous && counter.reached(limit))
            stopRequested_ = true;
        clock_.letEventsRun();
    }
    running_ = false;
    emit finished();
}

void PcSequenceRun::stop()
{
    stopRequested_ = true;
    clock_.wake();
}

void PcSequenceRun::runPass(SequenceTable& table, const QList<int>& rows, bool forwardPass,
                            const SequenceCycleCounter& counter)
{
    for (const int row : rows) {
        runStep(table, row, forwardPass, counter.current());
        if (stopRequested_)
            return;
    }
}

void PcSequenceRun::runStep(SequenceTable& table, int stepRow, bool forwardPass, qint64 cycle)
{
    emit stepStarted(stepRow, forwardPass);
    clock_.letEventsRun();
    // A stop that arrived while the highlight was drawn sends nothing more; so does a row
    // that an edit during the run has removed.
    if (stopRequested_ || stepRow > table.stepCount())
        return;

    // Read now, so that an edit made during the run counts from the next step reached.
    const QString command = table.cell(stepRow, SequenceTable::CommandColumn);
    const SequenceClock::TimePoint start = clock_.now();
    const SequenceClock::TimePoint scheduled = due_.value_or(start);
    const QString reply = runner_.RunCommand(MainChannel, command, false);
    const SentSequenceStep step{cycle, stepRow, millisecondsBetween(runStart_, start), command, reply};
    const QString missing = runner_.missingReply(reply);
    if (!missing.isEmpty()) {
        failure_ = QStringLiteral("The sequence stopped at step #") + QString::number(stepRow) + QStringLiteral(" (")
            + command + QStringLiteral(") of cycle ") + QString::number(cycle) + QStringLiteral(": ") + missing
            + QLatin1Char('.');
        stopRequested_ = true;
        emit stepUnanswered(step, missing);
        return;
    }
    emit stepSent(step);

    const SequenceClock::TimePoint deadline = scheduled + dwellOf(table, stepRow);
    if (clock_.now() >= deadline) {
        // The send outlasted the dwell: the next step starts now and the schedule counts from it.
        due_.reset();
        return;
    }
    due_ = deadline;
    clock_.waitUntil(deadline, stopRequested_);
}
