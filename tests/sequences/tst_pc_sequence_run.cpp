/*
 * Checks the order, timing and ending of a run whose dwells are timed by the PC. Most tests set up
 * a RunFixture, call start(), which returns when the run is over, and then compare two records:
 * what the runner was asked to send and what the run reported through its signals. Time is the
 * fake clock's, so dwells of many seconds cost nothing and start times can be compared exactly.
 * Stops and edits come from hooks that fire inside a send, a signal or a wait. The last two tests
 * use the real clock instead.
 */
#include "FakeSequenceClock.h"
#include "RecordingCommandRunner.h"

#include "engine/sequences/PcSequenceRun.h"
#include "engine/sequences/SequenceCycleCounter.h"
#include "engine/sequences/SteadySequenceClock.h"

#include <QTimer>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// The row number stands last in the command, so a hook that sees only the command can tell which
// step it belongs to.
QString commandOf(int row)
{
    return QStringLiteral(":SP4T:1:State:%1").arg(row);
}

// duration_cast drops fractions of a microsecond; the times used here are whole microseconds, so
// nothing is lost.
qint64 microseconds(FakeSequenceClock::Duration d)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
}

// A PC-timed run on a fake clock, with what it reported.
struct RunFixture {
    // The order of declaration matters: the runner is given the clock's address, and the run is
    // built from the runner and the clock, so both must exist before it and outlive it.
    FakeSequenceClock clock;
    RecordingCommandRunner runner{&clock};
    SequenceTable table;
    SequenceRunOptions options;
    PcSequenceRun run{runner, clock};

    // Steps the run reported as sent. The runner's own list also holds a send that got no reply,
    // so the two can differ in length.
    QList<SentSequenceStep> sent;
    QList<qint64> cycles;
    QStringList started;  // "F2": row 2 in a forward pass, "R2" in a reverse pass
    int finished = 0;

    // One cycle unless a test changes it, so that a run ends by itself. The signals are connected
    // within one thread and therefore call the lambdas directly: the lists are complete when
    // start() returns, without an event loop. None of the lists is cleared between two runs of the
    // same fixture.
    RunFixture()
    {
        options.runContinuously = false;
        options.cycles = QStringLiteral("1");
        QObject::connect(&run, &PcSequenceRun::stepSent, &run, [this](const SentSequenceStep& s) { sent.append(s); });
        QObject::connect(&run, &PcSequenceRun::cycleStarted, &run, [this](qint64 c) { cycles.append(c); });
        QObject::connect(&run, &PcSequenceRun::stepStarted, &run, [this](int row, bool forward) {
            started.append((forward ? QStringLiteral("F") : QStringLiteral("R")) + QString::number(row));
        });
        QObject::connect(&run, &PcSequenceRun::finished, &run, [this] { ++finished; });
    }

    // Step rows with their commands ":SP4T:1:State:<row>" and the dwells given as "<value> <unit>".
    void setDwells(const QStringList& dwells)
    {
        QList<SequenceTable::Cells> rows;
        for (int i = 0; i < dwells.size(); ++i) {
            const QStringList parts = dwells.at(i).split(QLatin1Char(' '));
            // value() gives an empty string where the unit is left out, while at() would assert.
            rows.append({QString::number(i + 1), commandOf(i + 1), parts.value(0), parts.value(1)});
        }
        table.setSteps(rows);
    }

    void start() { run.run(table, options); }

    QList<int> sentRows() const
    {
        QList<int> rows;
        for (const SentSequenceStep& s : sent)
            rows.append(s.stepRow);
        return rows;
    }
    // Taken from the runner, which notes the time before it lets the send take its own, so these
    // are the beginnings of the sends and not their ends.
    QList<qint64> startsUs() const
    {
        QList<qint64> starts;
        for (const RecordingCommandRunner::Sent& s : runner.sent)
            starts.append(microseconds(s.at));
        return starts;
    }
};

}

class PcSequenceRunTest : public QObject {
    Q_OBJECT

private slots:

    void unansweredStepEndsTheRun_data()
    {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<int>("unansweredSend");  // 1-based count of the send that gets no reply
        QTest::addColumn<QList<int>>("sentRows");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QList<qint64>>("cyclesShown");
        // The cycle is announced before its first send, so cycle 1 is shown although no step was
        // reported as sent.
        QTest::newRow("first step of the run")
            << "forward" << 1 << QList<int>{} << "The sequence stopped at step #1 (:SP4T:1:State:1) of cycle 1: gone."
            << QList<qint64>{1};
        // With three steps a cycle, send 5 is one full cycle and two more: step 2 of cycle 2.
        QTest::newRow("middle of the second cycle")
            << "forward" << 5 << QList<int>{1, 2, 3, 1}
            << "The sequence stopped at step #2 (:SP4T:1:State:2) of cycle 2: gone." << QList<qint64>{1, 2};
        QTest::newRow("first step of the third cycle")
            << "forward" << 7 << QList<int>{1, 2, 3, 1, 2, 3}
            << "The sequence stopped at step #1 (:SP4T:1:State:1) of cycle 3: gone." << QList<qint64>{1, 2, 3};
        // The forward pass takes sends 1 to 3, so send 4 is row 2 on the way back, which still
        // belongs to cycle 1.
        QTest::newRow("reverse pass of a bi-directional run")
            << "bi" << 4 << QList<int>{1, 2, 3} << "The sequence stopped at step #2 (:SP4T:1:State:2) of cycle 1: gone."
            << QList<qint64>{1};
    }
    void unansweredStepEndsTheRun()
    {
        QFETCH(QString, direction);
        QFETCH(int, unansweredSend);
        QFETCH(QList<int>, sentRows);
        QFETCH(QString, failure);
        QFETCH(QList<qint64>, cyclesShown);
        RunFixture f;
        f.setDwells({"20 ms", "20 ms", "20 ms"});
        // With no end of its own, the run can end here only through the missing reply.
        f.options.runContinuously = true;
        f.options.biDirectional = direction == QLatin1String("bi");
        // The runner records the command before it calls this hook, so size() is the 1-based
        // number of the send under way. It reads the reply after the hook, so the change already
        // applies to this same send.
        f.runner.duringSend = [&f, unansweredSend](const QString&) {
            if (f.runner.sent.size() == unansweredSend)
                f.runner.reply = QStringLiteral("-1");
        };
        f.runner.missing = [](const QString& reply) {
            return reply == QLatin1String("-1") ? QStringLiteral("gone") : QString();
        };
        QList<std::pair<int, QString>> unanswered;
        QObject::connect(&f.run, &PcSequenceRun::stepUnanswered, &f.run,
                         [&](const SentSequenceStep& step, const QString& reason) {
                             unanswered.append({step.stepRow, reason});
                         });
        f.start();
        // Nothing after the unanswered step is sent, and it is not reported as sent.
        QCOMPARE(f.runner.sent.size(), unansweredSend);
        // One entry fewer than the runner has: the unanswered send was made but not reported.
        QCOMPARE(f.sentRows(), sentRows);
        QCOMPARE(f.run.failure(), failure);
        QCOMPARE(unanswered.size(), 1);
        QCOMPARE(unanswered.first().second, QStringLiteral("gone"));
        QCOMPARE(f.cycles, cyclesShown);
        QCOMPARE(f.finished, 1);
        QVERIFY(!f.run.isRunning());

        // The next run starts afresh.
        f.runner.reply = QStringLiteral("1");
        f.runner.duringSend = {};
        // Now that replies arrive again, a continuous run would never end, so the second run gets
        // one cycle.
        f.options.runContinuously = false;
        f.options.cycles = QStringLiteral("1");
        f.start();
        QVERIFY(f.run.failure().isEmpty());
    }
    void passesFollowTheDirection_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<bool>("biDirectional");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QStringList>("expected");  // two cycles
        QTest::newRow("none checked: forward")
            << false << false << false << 3 << QStringList{"F1", "F2", "F3", "F1", "F2", "F3"};
        QTest::newRow("forward") << true << false << false << 3 << QStringList{"F1", "F2", "F3", "F1", "F2", "F3"};
        QTest::newRow("reverse") << false << true << false << 3 << QStringList{"R3", "R2", "R1", "R3", "R2", "R1"};
        // The way back leaves out both ends, so that neither row 3 nor row 1 is sent twice in a
        // row: F1 F2 F3 R2, then F1 again.
        QTest::newRow("bi-directional") << false << false << true << 3
                                        << QStringList{"F1", "F2", "F3", "R2", "F1", "F2", "F3", "R2"};
        QTest::newRow("bi-directional, four steps")
            << false << false << true << 4
            << QStringList{"F1", "F2", "F3", "F4", "R3", "R2", "F1", "F2", "F3", "F4", "R3", "R2"};
        // Two steps have no row between the ends, so there is no reverse pass and the cycle is the
        // same as a forward one.
        QTest::newRow("bi-directional, two steps")
            << false << false << true << 2 << QStringList{"F1", "F2", "F1", "F2"};
        QTest::newRow("bi-directional, one step") << false << false << true << 1 << QStringList{"F1", "F1"};
        QTest::newRow("reverse, one step") << false << true << false << 1 << QStringList{"R1", "R1"};
    }
    void passesFollowTheDirection()
    {
        QFETCH(bool, forward);
        QFETCH(bool, reverse);
        QFETCH(bool, biDirectional);
        QFETCH(int, steps);
        QFETCH(QStringList, expected);
        RunFixture f;
        f.setDwells(QStringList(steps, QStringLiteral("5 ms")));
        f.options.forward = forward;
        f.options.reverse = reverse;
        f.options.biDirectional = biDirectional;
        f.options.cycles = QStringLiteral("2");
        f.start();

        QCOMPARE(f.started, expected);
        QStringList commands;
        QList<int> rows;
        QList<qint64> cycles;
        for (const QString& step : expected) {
            // Drops the "F" or "R" and keeps the row: "R2" gives 2.
            const int row = step.mid(1).toInt();
            commands.append(commandOf(row));
            rows.append(row);
            // The expected list holds two cycles of equal length, so its first half belongs to
            // cycle 1: of eight entries, the first four.
            cycles.append(cycles.size() < expected.size() / 2 ? 1 : 2);
        }
        QCOMPARE(f.runner.commands(), commands);
        QCOMPARE(f.sentRows(), rows);
        QList<qint64> sentCycles;
        for (const SentSequenceStep& s : f.sent)
            sentCycles.append(s.cycle);
        QCOMPARE(sentCycles, cycles);
        // One announcement a cycle, also where a cycle consists of a forward and a reverse pass.
        QCOMPARE(f.cycles, QList<qint64>({1, 2}));
        for (const RecordingCommandRunner::Sent& s : f.runner.sent) {
            QCOMPARE(s.channel, qint16(1));
            QVERIFY(!s.show);
        }
        QCOMPARE(f.finished, 1);
        QVERIFY(!f.run.isRunning());
    }

    // Each command starts one dwell after the previous one's deadline, whatever the send took
    // and however late a wait woke up; a send longer than its dwell restarts the schedule.
    void stepsStartOnTheirDeadlines_data()
    {
        QTest::addColumn<QStringList>("dwells");
        QTest::addColumn<QString>("cycles");
        QTest::addColumn<QList<int>>("sendUs");  // per step row
        QTest::addColumn<int>("lateWakeUs");
        QTest::addColumn<QList<qint64>>("startsUs");
        // The deadlines are 5000, 10000, 15000 and so on, and each wait ends 400 late: 5400,
        // 10400, 15400. Were the next dwell counted from the late start, the third would be 10800.
        // The 1300 of the send lies within the dwell and does not show.
        QTest::newRow("sends within the dwell, late wakes do not add up")
            << QStringList(3, QStringLiteral("5 ms")) << "3" << QList<int>{1300, 1300, 1300} << 400
            << QList<qint64>{0, 5400, 10400, 15400, 20400, 25400, 30400, 35400, 40400};
        // 7000, then 1 s more is 1007000, then 13 ms more is 1020000. The second cycle goes on
        // from there with no gap: 1027000 and 2027000.
        QTest::newRow("mixed dwells and units")
            << QStringList{"7 ms", "1 s", "13 ms"} << "2" << QList<int>{2000, 2000, 2000} << 0
            << QList<qint64>{0, 7000, 1007000, 1020000, 1027000, 2027000};
        // Step 2 starts at 5000 and its send ends at 17000, past the deadline of 10000. Step 3
        // starts right then, and the next ones follow at 17000 + 5000 and 17000 + 10000, with no
        // attempt to catch up.
        QTest::newRow("a send that outlasts its dwell: the next step at once, then the schedule from it")
            << QStringList(5, QStringLiteral("5 ms")) << "1" << QList<int>{1000, 12000, 1000, 1000, 1000} << 0
            << QList<qint64>{0, 5000, 17000, 22000, 27000};
        // The send from 5000 ends exactly on the deadline of 10000, so the schedule is neither
        // delayed nor restarted at another time.
        QTest::newRow("a send as long as its dwell")
            << QStringList(4, QStringLiteral("5 ms")) << "1" << QList<int>{1000, 5000, 1000, 1000} << 0
            << QList<qint64>{0, 5000, 10000, 15000};
        // The starts are spaced by the 1000 of each send alone; the 300 of a late wake must not
        // appear in them.
        QTest::newRow("dwell 0: the next step at once")
            << QStringList(3, QStringLiteral("0 ms")) << "2" << QList<int>{1000, 1000, 1000} << 300
            << QList<qint64>{0, 1000, 2000, 3000, 4000, 5000};
        QTest::newRow("a negative dwell waits nothing")
            << QStringList{"-20 ms", "4 ms"} << "1" << QList<int>{1000, 1000} << 0 << QList<qint64>{0, 1000};
        // The sends of 100 fit into the dwells, so the starts are 0, 1000 and 1000 + 4000. The
        // last dwell has no step after it and leaves no trace in the starts.
        QTest::newRow("dwell 1 to 4 ms is waited") << QStringList{"1 ms", "4 ms", "2 ms"} << "1"
                                                   << QList<int>{100, 100, 100} << 0 << QList<qint64>{0, 1000, 5000};
    }
    void stepsStartOnTheirDeadlines()
    {
        QFETCH(QStringList, dwells);
        QFETCH(QString, cycles);
        QFETCH(QList<int>, sendUs);
        QFETCH(int, lateWakeUs);
        QFETCH(QList<qint64>, startsUs);
        RunFixture f;
        f.setDwells(dwells);
        f.options.cycles = cycles;
        f.clock.lateWake = std::chrono::microseconds(lateWakeUs);
        // The last field of the command is the row: ":SP4T:1:State:3" gives 3 and so index 2 of
        // sendUs. A command without a number there would give index -1, so this hook needs the
        // commands of commandOf().
        f.runner.sendTime = [&](const QString& command) {
            return std::chrono::microseconds(sendUs.at(command.section(QLatin1Char(':'), -1).toInt() - 1));
        };
        f.start();

        QCOMPARE(f.startsUs(), startsUs);
        QList<qint64> reported;
        // The run reports milliseconds with a fraction, so 5.4 is scaled and rounded to 5400
        // before the comparison. It must be the start of the send, the same moment the runner
        // noted.
        for (const SentSequenceStep& s : f.sent)
            reported.append(qRound64(s.elapsedMs * 1000));
        QCOMPARE(reported, startsUs);
    }

    void dwellBeyondSixteenBitsIsHeldToThatRange_data()
    {
        QTest::addColumn<QString>("dwell");
        QTest::addColumn<qint64>("waitedMs");
        // Held at the upper limit of 32767. Wrapped to 16 bits, 40000 would become -25536 and wait
        // nothing.
        QTest::newRow("40000 ms") << "40000 ms" << qint64(32767);
        // The number is limited before its unit is applied: 32767 s, which is 32767000 ms.
        QTest::newRow("40000 s") << "40000 s" << qint64(32767000);
        // Waits nothing, as other negative dwells do; wrapped to 16 bits it would become 25536 and
        // be waited.
        QTest::newRow("-40000 ms") << "-40000 ms" << qint64(0);
        QTest::newRow("32767 ms") << "32767 ms" << qint64(32767);
    }
    void dwellBeyondSixteenBitsIsHeldToThatRange()
    {
        QFETCH(QString, dwell);
        QFETCH(qint64, waitedMs);
        RunFixture f;
        // The second step is there to make the wait visible: sends take no time here, so its start
        // is the length of the first dwell.
        f.setDwells({dwell, QStringLiteral("0 ms")});
        f.start();
        QCOMPARE(f.startsUs(), QList<qint64>({0, waitedMs * 1000}));
    }

    // Stop ends the run where it is: the rest of the pass, and the pass after it, stay unsent.
    void stopEndsTheRunAtOnce_data()
    {
        QTest::addColumn<int>("direction");   // RunDirection
        QTest::addColumn<QString>("during");  // "dwell", "send" or "highlight"
        QTest::addColumn<int>("stepIndex");   // the step of the run (0-based) during which Stop comes
        QTest::addColumn<QStringList>("sent");
        const int forward = int(RunDirection::Forward);
        const int reverse = int(RunDirection::Reverse);
        const int bi = int(RunDirection::BiDirectional);
        QTest::newRow("forward, in the first 30 s dwell") << forward << "dwell" << 0 << QStringList{"F1"};
        QTest::newRow("reverse, in the first 30 s dwell") << reverse << "dwell" << 0 << QStringList{"R3"};
        QTest::newRow("bi-directional, in the forward pass' last dwell")
            << bi << "dwell" << 2 << QStringList{"F1", "F2", "F3"};
        QTest::newRow("bi-directional, in the reverse pass")
            << bi << "dwell" << 3 << QStringList{"F1", "F2", "F3", "R2"};
        // The command under way when Stop comes has already gone out and is still reported as
        // sent.
        QTest::newRow("while a command is sent") << forward << "send" << 1 << QStringList{"F1", "F2"};
        // The highlight comes before the send, so a stop during step 2's highlight keeps its
        // command back and only F1 goes out.
        QTest::newRow("while the step is highlighted") << forward << "highlight" << 1 << QStringList{"F1"};
        QTest::newRow("bi-directional, while the forward pass' last step is sent")
            << bi << "send" << 2 << QStringList{"F1", "F2", "F3"};
    }
    void stopEndsTheRunAtOnce()
    {
        QFETCH(int, direction);
        QFETCH(QString, during);
        QFETCH(int, stepIndex);
        QFETCH(QStringList, sent);
        RunFixture f;
        f.setDwells(QStringList(3, QStringLiteral("30 s")));
        f.options.runContinuously = true;
        f.options.forward = direction == int(RunDirection::Forward);
        f.options.reverse = direction == int(RunDirection::Reverse);
        f.options.biDirectional = direction == int(RunDirection::BiDirectional);
        // Two seconds into the dwell of the chosen step. Sends take no time here, so step n starts
        // at 30 * n seconds: index 3 is stopped at 92 s.
        const auto stopAt = std::chrono::seconds(30) * stepIndex + std::chrono::seconds(2);
        // The clock runs this inside the wait, once the wait has reached stopAt.
        if (during == QLatin1String("dwell"))
            f.clock.at(stopAt, [&] { f.run.stop(); });
        int sends = 0;
        if (during == QLatin1String("send"))
            f.runner.duringSend = [&](const QString&) {
                if (sends++ == stepIndex)
                    f.run.stop();
            };
        int highlights = 0;
        if (during == QLatin1String("highlight"))
            QObject::connect(&f.run, &PcSequenceRun::stepStarted, &f.run, [&] {
                if (highlights++ == stepIndex)
                    f.run.stop();
            });
        f.start();

        QStringList sentSteps;
        // The letter comes from the highlight at the same position and the row from the reported
        // step. size() is read before the append, so it is the index of the entry being built. A
        // highlight without a send can only be the last one and is not read.
        for (const SentSequenceStep& s : f.sent)
            sentSteps.append(f.started.at(sentSteps.size()).left(1) + QString::number(s.stepRow));
        QCOMPARE(sentSteps, sent);
        QCOMPARE(f.runner.sent.size(), sent.size());
        // Nothing more is highlighted either, but for the step whose highlight met the stop.
        QCOMPARE(f.started.size(), sent.size() + (during == QLatin1String("highlight") ? 1 : 0));
        QCOMPARE(f.finished, 1);
        // A dwell under way is cut short; after a stop in a send or a highlight nothing is waited.
        const auto endsAt = during == QLatin1String("dwell") ? stopAt : std::chrono::seconds(30) * stepIndex;
        // A dwell stopped at index 3 ends at 92 s, not at the 120 s of its deadline, and a send
        // stopped at index 2 leaves the clock at 60 s.
        QCOMPARE(f.clock.elapsed(), FakeSequenceClock::Duration(endsAt));
    }

    void cyclesAreCounted_data()
    {
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<QString>("cycles");
        QTest::addColumn<int>("stopInCycle");  // 0: no stop
        QTest::addColumn<int>("expectedCycles");
        QTest::newRow("3") << false << "3" << 0 << 3;
        // Together with the next row this settles the rounding: half up would give 3 here, and
        // cutting off the fraction would give 3 for 3.5.
        QTest::newRow("2.5 rounds to even") << false << "2.5" << 0 << 2;
        QTest::newRow("3.5 rounds to even") << false << "3.5" << 0 << 4;
        // The number at the start counts and the text after it is ignored.
        QTest::newRow("blanks before the number") << false << "  2 cycles" << 0 << 2;
        QTest::newRow("0, which the check refuses: one cycle") << false << "0" << 0 << 1;
        QTest::newRow("no number: one cycle") << false << "x" << 0 << 1;
        QTest::newRow("beyond 32 bits: one cycle") << false << "1e12" << 0 << 1;
        // The stop comes as cycle 6 is announced, before its first send, so five whole cycles have
        // gone out.
        QTest::newRow("continuous: the cycles text is not read") << true << "1" << 6 << 5;
        QTest::newRow("stop in the third of five cycles") << false << "5" << 3 << 2;
    }
    void cyclesAreCounted()
    {
        QFETCH(bool, continuous);
        QFETCH(QString, cycles);
        QFETCH(int, stopInCycle);
        QFETCH(int, expectedCycles);
        RunFixture f;
        f.setDwells({QStringLiteral("10 ms"), QStringLiteral("10 ms")});
        f.options.runContinuously = continuous;
        f.options.cycles = cycles;
        QObject::connect(&f.run, &PcSequenceRun::cycleStarted, &f.run, [&](qint64 cycle) {
            // Cycles are numbered from 1, so a stopInCycle of 0 never matches and the run ends by
            // its count.
            if (cycle == stopInCycle)
                f.run.stop();
        });
        f.start();

        QList<qint64> shown;
        // The cycle that met the stop was announced and is therefore shown, although none of its
        // steps was sent: for a stop in cycle 3, the list is 1, 2, 3 with two cycles sent.
        for (qint64 c = 1; c <= (stopInCycle ? stopInCycle : expectedCycles); ++c)
            shown.append(c);
        QCOMPARE(f.cycles, shown);
        QCOMPARE(f.runner.sent.size(), 2 * expectedCycles);
        QCOMPARE(f.sent.last().cycle, qint64(expectedCycles));
    }

    void cycleCounterWrapsAfterOneBillion_data()
    {
        QTest::addColumn<qint32>("completed");
        QTest::addColumn<qint32>("afterOneMore");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("999 999 999") << 999'999'999 << 1'000'000'000;
        // One billion is still a valid count, with 1 000 000 001 as the current cycle; the next
        // advance sets the count to 0 and the current cycle to 1.
        QTest::newRow("1 000 000 000") << 1'000'000'000 << 0;
    }
    void cycleCounterWrapsAfterOneBillion()
    {
        QFETCH(qint32, completed);
        QFETCH(qint32, afterOneMore);
        SequenceCycleCounter counter(completed);
        QCOMPARE(counter.current(), qint64(completed) + 1);
        counter.advance();
        QCOMPARE(counter.completed(), afterOneMore);
        QCOMPARE(counter.current(), qint64(afterOneMore) + 1);
    }

    // The cells are read when their step is reached: an edit counts from the next step,
    // never for the step under way.
    void editsCountFromTheNextStep()
    {
        RunFixture f;
        f.setDwells(QStringList(3, QStringLiteral("10 ms")));
        f.options.cycles = QStringLiteral("2");
        // Step 2 is next at 10 ms, so it already goes out as "B" with the new dwell. Row 1 is
        // under way, and its "A" has to wait for the second cycle.
        f.clock.at(5ms, [&] {  // in the first step's dwell
            f.table.setCell(1, SequenceTable::CommandColumn, QStringLiteral("A"));
            f.table.setCell(2, SequenceTable::CommandColumn, QStringLiteral("B"));
            f.table.setCell(2, SequenceTable::DwellColumn, QStringLiteral("20"));
        });
        // This edit comes while row 3 is being sent, so the old text goes out and "C" follows in
        // the second cycle. By then the cell no longer holds the old text, and the condition does
        // not match again.
        f.runner.duringSend = [&](const QString& command) {
            if (command == commandOf(3))
                f.table.setCell(3, SequenceTable::CommandColumn, QStringLiteral("C"));
        };
        f.start();

        QCOMPARE(f.runner.commands(), QStringList({commandOf(1), "B", commandOf(3), "A", "B", "C"}));
        QCOMPARE(f.sent.at(2).command, commandOf(3));  // as it went out
        // Step 2 starts at 10000 and now lasts 20 ms, so step 3 starts at 30000. The second cycle
        // begins at 40000 and has the longer dwell again, from 50000 to 70000.
        QCOMPARE(f.startsUs(), QList<qint64>({0, 10000, 30000, 40000, 50000, 70000}));
    }

    void emptyLastRowIsNoStep()
    {
        RunFixture f;
        f.setDwells(QStringList(3, QStringLiteral("1 ms")));
        f.table.appendEmptyRow();
        f.start();
        QCOMPARE(f.runner.commands(), QStringList({commandOf(1), commandOf(2), commandOf(3)}));
        QCOMPARE(f.table.stepCount(), 3);
    }

    void runDuringARunDoesNothing()
    {
        RunFixture f;
        f.setDwells(QStringList(2, QStringLiteral("1 ms")));
        // Calls run() from inside the first run's own sends. If it were not ignored, further
        // commands would be recorded and finished would be counted more than once.
        f.runner.duringSend = [&](const QString&) { f.run.run(f.table, f.options); };
        f.start();
        QCOMPARE(f.runner.commands(), QStringList({commandOf(1), commandOf(2)}));
        QCOMPARE(f.finished, 1);
    }

    // The real clock: an event that arrives during a long wait ends it; nothing else does.
    void steadyClockWaitEndsAtAStopFromAnEvent()
    {
        SteadySequenceClock clock;
        bool stop = false;
        // The timer can fire only if waitUntil() lets events run, since nothing else in this test
        // does. The flag is passed by reference, so the wait sees the change.
        QTimer::singleShot(0, this, [&] { stop = true; });
        const SequenceClock::TimePoint deadline = clock.now() + 600s;
        clock.waitUntil(deadline, stop);
        QVERIFY(stop);
        QVERIFY(clock.now() < deadline);
    }

    void steadyClockWaitEndsNoEarlierThanItsDeadline()
    {
        SteadySequenceClock clock;
        // Never set, so each wait has to go on to its deadline.
        const bool stop = false;
        // From a deadline that is already reached at the call, through parts of a millisecond, to
        // a wait of 25 ms.
        for (const std::chrono::microseconds dwell : {0us, 300us, 1500us, 12000us, 25000us}) {
            const SequenceClock::TimePoint deadline = clock.now() + dwell;
            clock.waitUntil(deadline, stop);
            // Only the lower bound is checked: a busy machine may wake the wait late by any
            // amount, and that must not fail the test.
            QVERIFY(clock.now() >= deadline);
        }
    }
};

// Sets up a QCoreApplication, which the single-shot timer needs, without asking for a display.
QTEST_GUILESS_MAIN(PcSequenceRunTest)
#include "tst_pc_sequence_run.moc"
