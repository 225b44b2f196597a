#include "CtlSequence.h"

#include "ConsoleOutput.h"
#include "CtlExitStatus.h"
#include "CtlOptions.h"
#include "CtlOutputFormat.h"
#include "CtlReply.h"
#include "StopSignals.h"
#include "engine/AppCore.h"
#include "engine/ChassisLoss.h"
#include "engine/CommandRunner.h"
#include "engine/sequences/DeviceSequenceRun.h"
#include "engine/sequences/PcSequenceRun.h"
#include "engine/service/ChassisService.h"
#include "model/sequences/SequenceCheck.h"
#include "model/sequences/SequenceFile.h"

#include <QEventLoop>
#include <QTimer>

namespace {

// The command path as the runners use it (each step waits for its reply); reports each failed command.
class ReportingRunner final : public CommandRunner {
public:
    explicit ReportingRunner(ChassisService& service) : service_(service) {}

    QString RunCommand(qint16 channel, const QString& command, bool show) override
    {
        const CommandResult result = service_.exchangeNow(channel, command, show);
        if (!result.succeeded()) {
            ConsoleOutput::error(QStringLiteral("Command failed: ") + command);
            failed = true;
            lost = lost || result.outcome == CommandOutcome::Lost;
        }
        return result.reply;
    }
    QString missingReply(const QString& reply) const override
    {
        return ChassisLoss::missingReply(service_.sessionCore(), reply);
    }
    bool failed = false;
    bool lost = false;

private:
    ChassisService& service_;
};

bool readCheckedSequence(const QString& path, SequenceTable& table, SequenceRunOptions& options, OperatorPrompt& prompt)
{
    if (const auto problem = SequenceFile::recall(path, table, options)) {
        ConsoleOutput::error(path + QStringLiteral(": ") + problem->description);
        return false;
    }
    // Only a result of 1 lets the sequence go on to the chassis.
    return ValidateSequence(table, options, prompt) == 1;
}

QString stepLine(const SentSequenceStep& step)
{
    // Command and reply are flattened because a tab or line break inside them would add columns or
    // rows. An elapsed time of 12.5 prints as 12.500.
    return QStringList{QString::number(step.cycle), QString::number(step.stepRow),
                       QString::number(step.elapsedMs, 'f', 3), onOneLine(step.command), onOneLine(step.reply)}
        .join(QLatin1Char('\t'));
}

void runFromPc(CommandRunner& runner, SequenceTable& table, const SequenceRunOptions& options, StopSignals& stopSignals,
               OutputFormat format)
{
    PcSequenceRun run(runner);
    // NDJSON: a step is on standard output as soon as it is sent, as its TSV line is.
    QObject::connect(&run, &PcSequenceRun::stepSent, &run, [format](const SentSequenceStep& step) {
        if (format == OutputFormat::Json)
            CtlOutput::printJson(CtlOutput::stepObject(step));
        else
            ConsoleOutput::line(stepLine(step));
    });
    QObject::connect(&stopSignals, &StopSignals::requested, &run, &PcSequenceRun::stop);
    run.run(table, options);
    if (!run.failure().isEmpty())
        ConsoleOutput::error(run.failure());
}

void runInChassis(CommandRunner& runner, SequenceTable& table, const SequenceRunOptions& options,
                  StopSignals& stopSignals, bool waitForCycles)
{
    DeviceSequenceRun device(runner);
    device.start(table, options);
    // The chassis runs the steps by itself. A run of so many cycles is the chassis' own
    // business once started, as the window is free at once; a script that must know it
    // has ended waits out the cycles. A continuous run lasts until the operator stops it.
    if (!options.runContinuously && !waitForCycles)
        return;
    if (stopSignals.received()) {
        device.stop();
        return;
    }
    QEventLoop loop;
    QObject::connect(&stopSignals, &StopSignals::requested, &loop, &QEventLoop::quit);
    QTimer cyclesDone;
    if (!options.runContinuously) {
        const auto runTime = std::chrono::ceil<std::chrono::milliseconds>(DeviceSequenceRun::runTime(table, options));
        cyclesDone.setSingleShot(true);
        cyclesDone.setTimerType(Qt::PreciseTimer);
        QObject::connect(&cyclesDone, &QTimer::timeout, &loop, &QEventLoop::quit);
        cyclesDone.start(runTime);
    }
    loop.exec();
    if (options.runContinuously || stopSignals.received())
        device.stop();
}

}

int runSequenceFile(ChassisService& service, const CtlOptions& options, OperatorPrompt& prompt)
{
    // From here on SIGINT and SIGTERM stop the action instead of ending the process.
    StopSignals stopSignals;
    SequenceTable table;
    SequenceRunOptions runOptions;
    if (!readCheckedSequence(options.sequenceFile, table, runOptions, prompt))
        return CtlExit::FileRefused;
    if (!service.connectChassis(options.chassis))
        return CtlExit::ofConnectFailure(service);
    if (stopSignals.received())
        return 0;

    ReportingRunner runner(service);
    if (runOptions.mode == ControlMode::HighSpeed)
        runInChassis(runner, table, runOptions, stopSignals, options.waitForCycles);
    else
        runFromPc(runner, table, runOptions, stopSignals, options.format);
    if (runner.lost)
        return CtlExit::ChassisUnreachable;
    return runner.failed ? CtlExit::CommandFailed : CtlExit::Success;
}
