// The series of commands that loads a sequence into the chassis.
#include "model/sequences/DeviceSequenceSeries.h"

#include <QtTest>

class DeviceSequenceSeriesTest : public QObject {
    Q_OBJECT
private slots:
    void threeSteps();
    void cyclesText_data();
    void cyclesText();
};

// Compares the whole series, as the chassis needs each step number before the dwell and command
// that belong to it.
void DeviceSequenceSeriesTest::threeSteps()
{
    SequenceTable table;
    // The unit is the micro sign U+00B5 followed by "s".
    table.setSteps({{"1", ":SP4T:1:State:1", "500", "\u00B5s"},
                    {"2", ":SPDT:2:State:2", "1.5e2", "\u00B5s"},
                    {"3", ":AMP:3:State:1", "65535", "\u00B5s"}});
    SequenceRunOptions options;
    options.cycles = QStringLiteral("5");
    options.runContinuously = false;
    options.reverse = true;  // no direction is sent: the chassis runs the table in order
    options.mode = ControlMode::HighSpeed;

    // Five settings and three commands per step make 5 + 3 * 3 = 14 entries. Step numbers start at
    // 0 here but at 1 in the table. The dwell goes out as typed, so "1.5e2" is not rewritten as
    // 150. Master mode is not part of the series.
    const QStringList expected{":SEQ:CYCLES:5",
                               "SEQ:TRIGGERIN:0",
                               "SEQ:TRIGGEROUT:0",
                               ":SEQ:CONT:0",
                               "SEQ:STEPS:3",
                               "SEQ:STEP:0",
                               "SEQ:DWELL:500",
                               "SEQ:COMMAND::SP4T:1:State:1",
                               "SEQ:STEP:1",
                               "SEQ:DWELL:1.5e2",
                               "SEQ:COMMAND::SPDT:2:State:2",
                               "SEQ:STEP:2",
                               "SEQ:DWELL:65535",
                               "SEQ:COMMAND::AMP:3:State:1"};
    QCOMPARE(DeviceSequenceSeries(table, options), expected);

    // The same options are used again with one change; index 3 is the continuous setting.
    options.runContinuously = true;
    QCOMPARE(DeviceSequenceSeries(table, options).at(3), QStringLiteral(":SEQ:CONT:1"));
}

// Unlike a dwell, the cycles text is read as a number and written anew, so "1e2" becomes 100. The
// value is neither rounded nor limited: 2.5 and -3 go out as they are.
void DeviceSequenceSeriesTest::cyclesText_data()
{
    QTest::addColumn<QString>("cycles");
    QTest::addColumn<QString>("sent");
    QTest::newRow("whole") << "65535"
                           << ":SEQ:CYCLES:65535";
    // Text without a number counts as 0, so the command still carries a value.
    QTest::newRow("empty box") << ""
                               << ":SEQ:CYCLES:0";
    QTest::newRow("fraction") << "2.5"
                              << ":SEQ:CYCLES:2.5";
    QTest::newRow("blanks and text") << " 7 cycles"
                                     << ":SEQ:CYCLES:7";
    QTest::newRow("written with an exponent") << "1e2"
                                              << ":SEQ:CYCLES:100";
    // A recalled file can hold any cycles text; a large number is still written out in digits.
    QTest::newRow("large") << "100000"
                           << ":SEQ:CYCLES:100000";
    QTest::newRow("negative") << "-3"
                              << ":SEQ:CYCLES:-3";
}

void DeviceSequenceSeriesTest::cyclesText()
{
    QFETCH(QString, cycles);
    QFETCH(QString, sent);
    SequenceTable table;
    // One step is enough, since the cycles do not depend on the table.
    table.setSteps({{"1", "A", "1", "\u00B5s"}});
    SequenceRunOptions options;
    options.cycles = cycles;
    const QStringList series = DeviceSequenceSeries(table, options);
    // Five settings plus three commands for the one step: odd cycles text must not drop or add a
    // command.
    QCOMPARE(series.size(), 8);
    QCOMPARE(series.first(), sent);
}

QTEST_GUILESS_MAIN(DeviceSequenceSeriesTest)
#include "tst_device_sequence_series.moc"
