/*
 * Checks the exact series of commands that a device-timed run sends, with a recording runner in
 * place of a device. No event loop turns between a call and its checks, so start() and stop() must
 * have sent their whole series by the time they return. The run time is checked as plain
 * arithmetic on the table and the options, with no runner at all. Rows of test data come from the
 * function with the test's name plus "_data", and QFETCH picks the columns by name and type.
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
        // The order is part of what is checked: cycles, triggers, continuous flag and step count
        // first, then for each step its 0-based index, dwell and command, and master mode last.
        // The double colon after SEQ:COMMAND is the separator followed by the step command's own
        // leading colon.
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
        // Index 3 is the ":SEQ:CONT:0" entry of twoSteps; a command inserted ahead of it there
        // would shift this index.
        continuous[3] = QStringLiteral(":SEQ:CONT:1");
        QTest::newRow("two steps, 5 cycles") << false << false << "1" << twoSteps;
        QTest::newRow("the empty row left for the next step is no step") << true << false << "1" << twoSteps;
        QTest::newRow("continuous") << false << true << "1" << continuous;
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

        DeviceSequenceRun(runner).start(table, options);

        QCOMPARE(runner.commands(), expected);
        for (const RecordingCommandRunner::Sent& s : runner.sent) {
            QCOMPARE(s.channel, qint16(1));
            QVERIFY(!s.show);
        }
        // Two in the row with the appended empty row as well: stepCount() leaves that one out.
        QCOMPARE(table.stepCount(), 2);
    }

    // What a script waits for: the chassis' cycles times the steps' dwells in microseconds.
    void runTimeIsTheCyclesOfTheDwells_data()
    {
        QTest::addColumn<QString>("cycles");
        QTest::addColumn<QStringList>("dwells");
        QTest::addColumn<qint64>("expectedUs");
        // The dwells are added up before they are multiplied: 3 * (500 + 70) = 1710.
        QTest::newRow("three cycles") << "3" << QStringList{"500", "70"} << qint64(1710);
        // 2.5 becomes 2 cycles, so 2 * 1000 = 2000; rounding half up would give 3000.
        QTest::newRow("cycles rounded half to even") << "2.5" << QStringList{"1000"} << qint64(2000);
        // The -5 is taken as 0, so 2 * 65535 = 131070; added as it stands it would give 131060.
        QTest::newRow("a negative dwell counts nothing") << "2" << QStringList{"-5", "65535"} << qint64(131070);
        QTest::newRow("no cycles") << "" << QStringList{"500"} << qint64(0);
        // The product is about 1.3e14, far beyond 32 bits, so the expected value is widened to
        // qint64 before it is multiplied.
        QTest::newRow("a billion cycles do not overflow")
            << "1000000000" << QStringList{"65535", "65535"} << qint64(131070) * 1000000000;
    }
    void runTimeIsTheCyclesOfTheDwells()
    {
        QFETCH(QString, cycles);
        QFETCH(QStringList, dwells);
        QFETCH(qint64, expectedUs);
        QList<SequenceTable::Cells> rows;
        // size() is read before the row is appended, so the step numbers start at 1.
        for (const QString& dwell : dwells)
            rows.append({QString::number(rows.size() + 1), QStringLiteral(":SP4T:1:State:2"), dwell, MicrosecondsUnit});
        SequenceTable table;
        table.setSteps(rows);
        table.appendEmptyRow();  // the row left for the next step adds nothing
        SequenceRunOptions options;
        options.mode = ControlMode::HighSpeed;
        options.runContinuously = false;
        options.cycles = cycles;
        QCOMPARE(DeviceSequenceRun::runTime(table, options).count(), expectedUs);
    }

    void stopSwitchesMasterModeOff()
    {
        RecordingCommandRunner runner;
        DeviceSequenceRun(runner).stop();
        QCOMPARE(runner.commands(), QStringList{"SEQ:MASTERMODE:OFF"});
        QCOMPARE(runner.sent.first().channel, qint16(1));
        QVERIFY(!runner.sent.first().show);
    }
};

QTEST_GUILESS_MAIN(DeviceSequenceRunTest)
#include "tst_device_sequence_run.moc"
