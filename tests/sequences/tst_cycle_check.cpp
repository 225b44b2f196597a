// The generated "Cycle Check" sequence for chassis of every module type.
#include "model/ChassisModel.h"
#include "model/sequences/CycleCheck.h"

#include <QtTest>

using Rows = QList<SequenceTable::Cells>;

// Qt Test runs each test once per row of the _data function that bears its name. The steps test
// replaces a filled table for many chassis layouts; the dwell test keeps one module and varies
// just the dwell text.
class CycleCheckTest : public QObject {
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
    void dwell_data();
    void dwell();
};

void CycleCheckTest::steps_data()
{
    QTest::addColumn<QStringList>("slotTypes");  // slot 1 first
    QTest::addColumn<int>("switchCount");
    QTest::addColumn<QStringList>("commands");
    // Joins the prefix to each state in list order, so ":SPDT:2:State:" with {1, 2} gives
    // ":SPDT:2:State:1" and ":SPDT:2:State:2". The order matters, because the steps are compared
    // row by row.
    const auto states = [](const QString& prefix, std::initializer_list<int> list) {
        QStringList commands;
        for (int state : list)
            commands << prefix + QString::number(state);
        return commands;
    };
    // The SP4T steps close with state 0 after the last position, while the SPDT steps end at 2
    // without a 0.
    QTest::newRow("SP4T and SPDT") << QStringList{"SP4T", "SPDT"} << 2
                                   << states(":SP4T:1:State:", {1, 2, 3, 4, 0}) + states(":SPDT:2:State:", {1, 2});
    QTest::newRow("SP6T") << QStringList{"SP6T"} << 1 << states(":SP6T:1:State:", {1, 2, 3, 4, 5, 6, 0});
    // An empty slot gives no step but keeps its number, so the command names slot 3.
    QTest::newRow("SP8T behind two empty slots")
        << QStringList{"", "", "SP8T"} << 3 << states(":SP8T:3:State:", {1, 2, 3, 4, 5, 6, 7, 8, 0});
    QTest::newRow("MTS") << QStringList{"MTS"} << 1 << states(":MTS:1:State:", {1, 2});
    QTest::newRow("AMP is switched on only") << QStringList{"AMP"} << 1 << states(":AMP:1:State:", {1});
    // PELLAN, XYZ and the lower-case sp4t give no steps: type names are matched with their case.
    // Skipped slots still count in the commands (slots 1, 3 and 6), while the step numbers run on
    // from 1 to 5.
    QTest::newRow("mixed chassis with an attenuator and an unknown type")
        << QStringList{"AMP", "PELLAN", "MTS", "XYZ", "sp4t", "SPDT"} << 6
        << states(":AMP:1:State:", {1}) + states(":MTS:3:State:", {1, 2}) + states(":SPDT:6:State:", {1, 2});
    // Slot 2 holds a known type, but a switch count of 1 ends the walk before it.
    QTest::newRow("slots beyond the switch count are not visited")
        << QStringList{"SPDT", "SP4T"} << 1 << states(":SPDT:1:State:", {1, 2});
    // 23 empty names fill the slots in front, which puts the SPDT in the last one.
    QTest::newRow("slot 24") << [] {
        QStringList types(23);
        types << "SPDT";
        return types;
    }() << 24 << states(":SPDT:24:State:", {1, 2});
    QTest::newRow("attenuator only") << QStringList{"PELLAN"} << 1 << QStringList{};
    QTest::newRow("no slot") << QStringList{} << 0 << QStringList{};
    // A chassis of eight-way switches in every slot: far beyond the 100-step limit, which does not apply.
    QTest::newRow("24 SP8T") << QStringList(24, "SP8T") << 24 << [&states] {
        // Nine states for each of 24 slots make 216 steps.
        QStringList commands;
        for (int slot = 1; slot <= 24; ++slot)
            commands += states(QStringLiteral(":SP8T:%1:State:").arg(slot), {1, 2, 3, 4, 5, 6, 7, 8, 0});
        return commands;
    }();
}

void CycleCheckTest::steps()
{
    QFETCH(QStringList, slotTypes);
    QFETCH(int, switchCount);
    QFETCH(QStringList, commands);
    ChassisModel chassis;
    for (int slot = 1; slot <= slotTypes.size(); ++slot) {
        // Slots are numbered from 1 and the array is indexed from 0.
        chassis.SlotTable[static_cast<size_t>(slot - 1)].slotNumber = QString::number(slot);
        chassis.SlotTable[static_cast<size_t>(slot - 1)].typeName = slotTypes[slot - 1];
    }
    chassis.SwitchCount = static_cast<qint16>(switchCount);
    SequenceTable table;
    // These rows must be gone afterwards: the sequence replaces the table and does not add to it.
    table.setSteps({{"1", ":OLD:1", "9", "s"}, {"2", ":OLD:2", "9", "s"}, {"3", "", "", ""}});

    BuildCycleCheck(table, chassis, QStringLiteral("750"));

    Rows expected;
    // The step number is taken before its row is added, so the first command gets 1.
    for (const QString& command : commands)
        expected.append({QString::number(expected.size() + 1), command, "750", "msec"});
    // The table ends with a numbered row that has no command. Without any command it is the sole
    // row, numbered 1.
    expected.append({QString::number(expected.size() + 1), "", "", ""});
    QCOMPARE(table.steps(), expected);
}

void CycleCheckTest::dwell_data()
{
    QTest::addColumn<QString>("dwellBox");
    QTest::addColumn<QString>("dwell");
    QTest::newRow("default") << "750"
                             << "750";
    QTest::newRow("half rounds up") << "2.5"
                                    << "3";
    QTest::newRow("below half rounds down") << "2.49"
                                            << "2";
    // Together with 2.5 giving 3, this pins rounding away from zero; rounding half up would give
    // -2.
    QTest::newRow("negative half rounds away from zero") << "-2.5"
                                                         << "-3";
    QTest::newRow("small negative is 0 without a sign") << "-0.4"
                                                        << "0";
    // The number at the start of the text counts and the rest is dropped.
    QTest::newRow("blanks and text after the number") << "  12ms"
                                                      << "12";
    QTest::newRow("exponent") << "1e3"
                              << "1000";
    QTest::newRow("no number") << "abc"
                               << "0";
    QTest::newRow("empty") << ""
                           << "0";
}

void CycleCheckTest::dwell()
{
    QFETCH(QString, dwellBox);
    QFETCH(QString, dwell);
    ChassisModel chassis;
    // An AMP gives a single step, so the dwell shows in exactly one row.
    chassis.SlotTable[0] = {QStringLiteral("1"), QStringLiteral("AMP")};
    chassis.SwitchCount = 1;
    SequenceTable table;
    BuildCycleCheck(table, chassis, dwellBox);
    QCOMPARE(table.steps(), (Rows{{"1", ":AMP:1:State:1", dwell, "msec"}, {"2", "", "", ""}}));
}

QTEST_GUILESS_MAIN(CycleCheckTest)
#include "tst_cycle_check.moc"
