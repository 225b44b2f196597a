/*
 * Checks the sequence run that the chassis times itself: start() sends the table as a series of
 * commands and then switches master mode on, and stop() switches it off. A recording runner
 * without a clock takes the commands and gives the reply a test chose, so the text, order, channel
 * and show flag can be compared after the call.
 */
#include "RecordingCommandRunner.h"

#include "engine/sequences/DeviceSequenceRun.h"

#include <QtTest>

class DeviceSequenceRunTest : public QObject {
    Q_OBJECT

private slots:
    void startLoadsTheTableThenSwitchesMasterModeOn_data()
    {
        QTest::addColumn<bool>("emptyLastRow");
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("expected");
        // Five settings for the whole sequence come first, then three commands per step with steps
        // counted from 0. Master mode comes last, once the whole table has gone out.
        const QStringList twoSteps{":SEQ:CYCLES:5",
                                   "SEQ:TRIGGERIN:0",
                                   "SEQ:TRIGGEROUT:0",
                                   ":SEQ:CONT:0",
                                   "SEQ:STEPS:2",
                                   "SEQ:STEP:0",
                                   "SEQ:DWELL:500",
                                   "SEQ:COMMAND::SP4T:1:State:2",
                                   "SEQ:STEP:1",
                                   "SEQ:DWELL:0",
                                   "SEQ:COMMAND::SPDT:3:State:1",
                                   "SEQ:MASTERMODE:ON"};
        QStringList continuous = twoSteps;
        // Index 3 is the ":SEQ:CONT:" command, the one place where a continuous run differs; the
        // cycles are still sent.
        continuous[3] = QStringLiteral(":SEQ:CONT:1");
        QTest::newRow("two steps, 5 cycles") << false << false << "1" << twoSteps;
        QTest::newRow("the empty row left for the next step is no step") << true << false << "1" << twoSteps;
        QTest::newRow("continuous") << false << true << "1" << continuous;
        // Neither "Failed" nor an empty reply shortens the series: the expected list is the same
        // as for "1".
        QTest::newRow("failed replies do not stop the series") << false << false << "Failed" << twoSteps;
        QTest::newRow("unrecognised commands do not stop the series") << false << false << "" << twoSteps;
    }
    void startLoadsTheTableThenSwitchesMasterModeOn()
    {
        QFETCH(bool, emptyLastRow);
        QFETCH(bool, continuous);
        QFETCH(QString, reply);
        QFETCH(QStringList, expected);
        SequenceTable table;
        table.setSteps(
            {{"1", ":SP4T:1:State:2", "500", MicrosecondsUnit}, {"2", ":SPDT:3:State:1", "0", MicrosecondsUnit}});
        if (emptyLastRow)
            table.appendEmptyRow();
        SequenceRunOptions options;
        options.mode = ControlMode::HighSpeed;
        options.cycles = QStringLiteral("5");
        options.runContinuously = continuous;
        RecordingCommandRunner runner;
        runner.reply = reply;

        // The run object is gone at the end of this statement, so the commands compared below must
        // have been sent before start() returned.
        DeviceSequenceRun(runner).start(table, options);

        QCOMPARE(runner.commands(), expected);
        for (const RecordingCommandRunner::Sent& s : runner.sent) {
            QCOMPARE(s.channel, qint16(1));
            QVERIFY(!s.show);
        }
        // Holds with the empty last row too, as that row is not counted as a step.
        QCOMPARE(table.stepCount(), 2);
    }

    void stopSwitchesMasterModeOff()
    {
        RecordingCommandRunner runner;
        // No start() comes first: stop() sends its command without a run under way.
        DeviceSequenceRun(runner).stop();
        QCOMPARE(runner.commands(), QStringList{"SEQ:MASTERMODE:OFF"});
        QCOMPARE(runner.sent.first().channel, qint16(1));
        QVERIFY(!runner.sent.first().show);
    }
};

QTEST_GUILESS_MAIN(DeviceSequenceRunTest)
#include "tst_device_sequence_run.moc"
