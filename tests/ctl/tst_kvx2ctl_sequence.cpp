/*
 * Writes sequence files with the program's own SequenceFile code, runs kvx2ctl's sequence command
 * on them and compares its output, its exit code and what the simulator recorded. Step-by-step
 * runs print one tab-separated line for each step sent, while High Speed runs load the steps into
 * the chassis and start it. Tests that send a signal start kvx2ctl without blocking and first wait
 * for visible progress, a printed line or a recorded command, so that the signal arrives in the
 * phase under test. The files share one temporary folder and are told apart by name.
 */
#include "CtlProcess.h"
#include "CtlSimulatorSuite.h"
#include "fixtures/SimulatorProcess.h"

#include "model/sequences/SequenceFile.h"

#include <QRegularExpression>
#include <QtTest>

#include <csignal>

namespace {

// The fields are text, as the table's cells are, so a test can also write steps that are not
// valid, such as one with no command.
struct Step {
    QString command;
    QString dwell;
    QString unit;
};

// Writes a sequence file of `steps` with `options` into `dir`.
QString writeSequence(const QTemporaryDir& dir, const QList<Step>& steps, const SequenceRunOptions& options,
                      const QString& name = QStringLiteral("run.seq"))
{
    SequenceTable table;
    QList<SequenceTable::Cells> rows;
    // The step number is taken from the rows already added, so the first step gets 1.
    for (const Step& s : steps)
        rows.append({QString::number(rows.size() + 1), s.command, s.dwell, s.unit});
    table.setSteps(rows);
    const QString path = dir.filePath(name);
    // A result that tests true means the write failed; callers then get an empty path.
    if (SequenceFile::write(path, table, options))
        return {};
    return path;
}

// The cycle count stays text so that a bad value such as "0" can be written to a file. It limits
// the run only because runContinuously is off.
SequenceRunOptions forwardCycles(const QString& cycles)
{
    SequenceRunOptions options;
    options.runContinuously = false;
    options.cycles = cycles;
    options.forward = true;
    return options;
}

// The commands the simulator received, without their transport.
QStringList commandsOf(const QStringList& record)
{
    QStringList commands;
    // Everything after the first tab is kept, so "telnet", a tab and ":SN?" give ":SN?".
    for (const QString& line : record)
        commands.append(line.section(QLatin1Char('\t'), 1));
    return commands;
}

}

// kvx2ctl's "sequence FILE" against the chassis simulator, a separate process.
class Kvx2ctlSequenceTest : public QObject {
    Q_OBJECT

    QTemporaryDir files_;

    static QStringList simArguments()
    {
        return {"--http", "0", "--telnet", "0", "--config", "1;4;11", "--exit-on-stdin-eof"};
    }

private slots:
    void initTestCase()
    {
        if (const char* missing = CtlSimulatorSuite::missingFromBuild())
            QSKIP(missing);
    }

    void forwardRunPrintsEveryStepSent_data()
    {
        QTest::addColumn<bool>("telnet");
        QTest::newRow("http") << false;
        QTest::newRow("telnet") << true;
    }
    void forwardRunPrintsEveryStepSent()
    {
        QFETCH(bool, telnet);
        const QList<Step> steps{
            {":SP4T:2:State:3", "5", "ms"}, {":SPDT:1:State:2", "20", "ms"}, {":SP6T:3:State:6", "0", "ms"}};
        const QString file = writeSequence(files_, steps, forwardCycles(QStringLiteral("2")));
        QVERIFY(!file.isEmpty());
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments()));
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run(CtlSimulatorSuite::hostArguments(sim, telnet) << "sequence" << file);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));

        const QStringList lines = r.outLines();
        // Three steps in two cycles make six lines.
        QCOMPARE(lines.size(), 6);
        QStringList sent;
        double firstMs = 0;
        int dwellsBefore = 0;
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
            QCOMPARE(cells.size(), 5);
            // The first two columns are cycle and step, both counted from 1: line index 4 is cycle
            // 4 / 3 + 1 = 2 and step 4 % 3 + 1 = 2.
            QCOMPARE(cells.at(0), QString::number(i / 3 + 1));
            QCOMPARE(cells.at(1), QString::number(i % 3 + 1));
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d{3}$")).match(cells.at(2)).hasMatch(),
                     qPrintable(cells.at(2)));
            // No step starts before the dwells ahead of it have passed since the first one.
            const double ms = cells.at(2).toDouble();
            if (i == 0)
                firstMs = ms;
            // Only a lower limit is checked, as a busy machine may start a step late. The fourth
            // line, for example, must come at least 5 + 20 + 0 = 25 ms after the first. The 0.002
            // ms leaves room for the rounding of the printed times to three decimals.
            QVERIFY2(ms >= firstMs + dwellsBefore - 0.002, qPrintable(lines.join(QLatin1Char('\n'))));
            // Added after the check, because a step's own dwell delays only the steps that follow
            // it.
            dwellsBefore += steps.at(i % 3).dwell.toInt();
            QCOMPARE(cells.at(3), steps.at(i % 3).command);
            QCOMPARE(cells.at(4), QStringLiteral("1"));
            sent.append(steps.at(i % 3).command);
        }
        // The steps are the last the chassis heard, in this order.
        const QStringList received = commandsOf(sim.recordedCommands());
        // The connection's own queries come before the steps, so just the end of the record is
        // compared. This check keeps the start position passed to mid() from going negative.
        QVERIFY(received.size() >= sent.size());
        QCOMPARE(received.mid(received.size() - sent.size()), sent);
    }

    void demoRunAnswersEveryStep()
    {
        const QString file = writeSequence(files_, {{":SP4T:2:State:3", "0", "ms"}, {":SP6T:4:State:2", "5", "ms"}},
                                           forwardCycles(QStringLiteral("1")), QStringLiteral("demo.seq"));
        CtlProcess ctl;
        // The demo needs no simulator, so the replies are the only evidence that each step was
        // handled.
        const CtlProcess::Result r = ctl.run({"--demo", "sequence", file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList lines = r.outLines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(1).section(QLatin1Char('\t'), 0, 1), QStringLiteral("1\t2"));
        // Columns from the fourth on are the command and its reply. The third, the time, differs
        // from run to run and is left out.
        QCOMPARE(lines.at(1).section(QLatin1Char('\t'), 3),
                 QStringLiteral(":SP6T:4:State:2\t 1 - Success      (! Demo Mode )"));
    }

    // A reply with line breaks and tabs stays in the last column of its step's line.
    void replyOfSeveralLinesStaysOnItsStepsLine()
    {
        const QString file = writeSequence(files_, {{":SP4T:2:STATE?", "0", "ms"}, {":SN?", "0", "ms"}},
                                           forwardCycles(QStringLiteral("1")), QStringLiteral("query.seq"));
        SimulatorProcess sim;
        // The reply is given percent-encoded: 3, CR LF, "extra", a tab, "x", a line feed and "y".
        // It is expected as "3 extra x y", so CR LF together becomes one space.
        QVERIFY(sim.start(
            {"--http", "0", "--config", "1;4", "--status-reply", "3%0D%0Aextra%09x%0Ay", "--exit-on-stdin-eof"}));
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run(CtlSimulatorSuite::hostArguments(sim, false) << "sequence" << file);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList lines = r.outLines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).section(QLatin1Char('\t'), 3), QStringLiteral(":SP4T:2:STATE?\t3 extra x y"));
        // The second step must still be on the second line, which fails if a line break of the
        // first reply gets through.
        QCOMPARE(lines.at(1).section(QLatin1Char('\t'), 3), QStringLiteral(":SN?\tSN=11912290001"));
    }

    // Nothing reaches the chassis, not even the connection's own questions.
    void badFileExitsWith4AndSendsNothing_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such file") << "missing"
                                      << "missing.seq";
        QTest::newRow("foreign title") << "title"
                                       << "Ilegal File";
        QTest::newRow("step without a command") << "incomplete"
                                                << "Step #2 is not completed";
        QTest::newRow("no cycles") << "cycles"
                                   << "Ilegal No of cycles";
        QTest::newRow("seconds beyond 32") << "seconds"
                                           << "Step #1 is invalid, 32 seconds is the maximum time.";
    }
    void badFileExitsWith4AndSendsNothing()
    {
        QFETCH(QString, problem);
        QFETCH(QString, message);
        // Starts from three valid steps, and each problem then spoils one thing. The message can
        // therefore only come from that change.
        QList<Step> steps{
            {":SP4T:2:State:3", "5", "ms"}, {":SPDT:1:State:2", "5", "ms"}, {":SPDT:1:State:1", "5", "ms"}};
        SequenceRunOptions options = forwardCycles(QStringLiteral("1"));
        // Index 1 is the second step, which the message calls "Step #2".
        if (problem == QLatin1String("incomplete"))
            steps[1].command.clear();
        if (problem == QLatin1String("cycles"))
            options.cycles = QStringLiteral("0");
        if (problem == QLatin1String("seconds"))
            steps[0] = {":SP4T:2:State:3", "40", "s"};
        QString file = writeSequence(files_, steps, options, problem + QStringLiteral(".seq"));
        QVERIFY(!file.isEmpty());
        if (problem == QLatin1String("missing")) {
            // The missing file is written like the others and then removed, so its folder exists
            // and only the file does not.
            QVERIFY(QFile::remove(file));
            file = files_.filePath(QStringLiteral("missing.seq"));
        }
        if (problem == QLatin1String("title")) {
            QFile f(file);
            // ReadWrite keeps the file's content, where WriteOnly alone would truncate it. One
            // byte is replaced by one byte, so the stored title length still fits and only the
            // title's text is wrong.
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(4 + 29));  // version, title length, then the title's last letter
            QVERIFY(f.write("f") == 1);
        }
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments()));
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run(CtlSimulatorSuite::hostArguments(sim, false) << "sequence" << file);
        QCOMPARE(r.exitCode, 4);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // Compares the full record, so the file must have been refused before the connection asked
        // anything.
        QCOMPARE(sim.recordedCommands(), QStringList());
    }

    // SIGINT or SIGTERM in a 30 s dwell ends the run as "Stop" does: the next step is never sent.
    void signalStopsTheRunInItsDwell_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void signalStopsTheRunInItsDwell()
    {
        QFETCH(int, signal);
        const QString file = writeSequence(files_, {{":SP4T:2:State:1", "30", "s"}, {":SP4T:2:State:2", "0", "ms"}},
                                           forwardCycles(QStringLiteral("1")), QStringLiteral("long.seq"));
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments()));
        CtlProcess ctl;
        QProcess process;
        // Started without blocking, because the test needs the process id while the run is still
        // going on.
        ctl.start(process, CtlSimulatorSuite::hostArguments(sim, true) << "sequence" << file);
        QVERIFY(process.waitForStarted());
        // A step's line appears once the step has been sent, so after this the run is in its 30 s
        // dwell. The signal must not come earlier, or it would test the start-up instead.
        QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 20000);  // the first step went out
        // QProcess::terminate sends only SIGTERM, so kill() is called directly to cover SIGINT as
        // well.
        QVERIFY(::kill(static_cast<pid_t>(process.processId()), signal) == 0);
        // Longer than the dwell: a run that kept waiting would send the next step before this.
        QVERIFY(process.waitForFinished(60000));
        // A signal left to its default action would end the process with CrashExit; NormalExit
        // with code 0 shows that kvx2ctl caught it and stopped in order.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QStringList lines =
            QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Just the first step of the first cycle was printed, and the record below confirms that
        // the second was never sent.
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(QStringLiteral("1\t1\t")));
        const QStringList received = commandsOf(sim.recordedCommands());
        QVERIFY(received.contains(QStringLiteral(":SP4T:2:State:1")));
        QVERIFY(!received.contains(QStringLiteral(":SP4T:2:State:2")));
    }

    // High Speed: the chassis is loaded and started, and a signal switches master mode off.
    void highSpeedLoadsStartsAndStopsTheChassis()
    {
        SequenceRunOptions options;
        options.mode = ControlMode::HighSpeed;
        // The cycle count is written although the run is continuous; both reach the chassis, as
        // CYCLES:3 and CONT:1.
        options.runContinuously = true;
        options.cycles = QStringLiteral("3");
        const QString file = writeSequence(
            files_, {{":SP4T:2:State:1", "500", MicrosecondsUnit}, {":SP4T:2:State:2", "70", MicrosecondsUnit}},
            options, QStringLiteral("chassis.seq"));
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments()));
        CtlProcess ctl;
        QProcess process;
        ctl.start(process, CtlSimulatorSuite::hostArguments(sim, true) << "sequence" << file);
        QVERIFY(process.waitForStarted());
        // Nothing is printed in this mode, so the simulator's record is polled to learn that the
        // chassis has been started.
        QTRY_VERIFY_WITH_TIMEOUT(commandsOf(sim.recordedCommands()).contains(QStringLiteral("SEQ:MASTERMODE:ON")),
                                 20000);
        QVERIFY(process.state() == QProcess::Running);  // the chassis runs until the operator stops it
        process.terminate();
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(process.readAllStandardOutput().isEmpty());

        // The filter drops the connection's own queries and leaves the whole load in order. The
        // chassis counts steps from 0, unlike the printed lines, and master mode goes on only
        // after the last step is loaded, so it never starts on half a sequence.
        const QStringList sequenceCommands = commandsOf(sim.recordedCommands()).filter(QStringLiteral("SEQ:"));
        QCOMPARE(
            sequenceCommands,
            QStringList({":SEQ:CYCLES:3", "SEQ:TRIGGERIN:0", "SEQ:TRIGGEROUT:0", ":SEQ:CONT:1", "SEQ:STEPS:2",
                         "SEQ:STEP:0", "SEQ:DWELL:500", "SEQ:COMMAND::SP4T:2:State:1", "SEQ:STEP:1", "SEQ:DWELL:70",
                         "SEQ:COMMAND::SP4T:2:State:2", "SEQ:MASTERMODE:ON", "SEQ:MASTERMODE:OFF"}));
    }

    // High Speed of so many cycles: the chassis runs them by itself. kvx2ctl returns once master
    // mode is on, or with --wait once the cycles are done, and leaves master mode alone; a signal
    // during the wait stops the chassis as Stop does.
    void highSpeedOfSoManyCycles_data()
    {
        QTest::addColumn<QStringList>("wait");
        QTest::addColumn<QString>("cycles");
        QTest::addColumn<bool>("signal");
        QTest::addColumn<bool>("switchedOff");
        // 30000 cycles of 0.1 s take 3000 s, or 50 minutes. Finishing within the test's 60 s limit
        // therefore shows that kvx2ctl did not wait for them.
        QTest::newRow("returns once started") << QStringList{} << "30000" << false << false;
        // Three cycles take 0.3 s, so this wait ends by itself well within the limit.
        QTest::newRow("--wait returns after the cycles") << QStringList{"--wait"} << "3" << false << false;
        // The only row in which master mode must be switched off, since here a signal cuts the
        // cycles short.
        QTest::newRow("--wait stopped by a signal") << QStringList{"--wait"} << "30000" << true << true;
    }
    void highSpeedOfSoManyCycles()
    {
        QFETCH(QStringList, wait);
        QFETCH(QString, cycles);
        QFETCH(bool, signal);
        QFETCH(bool, switchedOff);
        SequenceRunOptions options;
        options.mode = ControlMode::HighSpeed;
        options.runContinuously = false;
        options.cycles = cycles;
        // One cycle: 0.1 s.
        const QString file = writeSequence(
            files_, {{":SP4T:2:State:1", "60000", MicrosecondsUnit}, {":SP4T:2:State:2", "40000", MicrosecondsUnit}},
            options, QStringLiteral("cycles.seq"));
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments()));
        CtlProcess ctl;
        QProcess process;
        ctl.start(process, CtlSimulatorSuite::hostArguments(sim, true) + wait << "sequence" << file);
        QVERIFY(process.waitForStarted());
        if (signal) {
            // The signal must find the chassis already running, so the test waits until master
            // mode is on; sent sooner, it could stop the load instead of the wait.
            QTRY_VERIFY_WITH_TIMEOUT(commandsOf(sim.recordedCommands()).contains(QStringLiteral("SEQ:MASTERMODE:ON")),
                                     20000);
            QVERIFY(process.state() == QProcess::Running);  // 50 minutes of cycles to wait for
            process.terminate();
        }
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // The exit code is 0 in every row, so being stopped by a signal does not count as a
        // failure.
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        const QStringList received = commandsOf(sim.recordedCommands());
        QVERIFY(received.contains(QStringLiteral("SEQ:MASTERMODE:ON")));
        // Checked both ways: after a plain start or a finished wait, an OFF in the record is as
        // wrong as a missing one after the signal.
        QCOMPARE(received.contains(QStringLiteral("SEQ:MASTERMODE:OFF")), switchedOff);
    }
};

QTEST_GUILESS_MAIN(Kvx2ctlSequenceTest)
#include "tst_kvx2ctl_sequence.moc"
