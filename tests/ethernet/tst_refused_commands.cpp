// Against the simulator: a switch the profile marks inactive is refused on every path that
// moves it (its key, a custom button or typed line, a sequence step, a loaded sequence), and a
// command that is not one line of the code page never leaves; the record shows what arrived.
#include "EthernetTestSupport.h"

#include "engine/CommandRunner.h"
#include "engine/ManualSend.h"
#include "engine/SwitchActions.h"
#include "engine/sequences/DeviceSequenceRun.h"
#include "engine/sequences/PcSequenceRun.h"
#include "fixtures/CoreFixture.h"
#include "link/ethernet/Etr_Ctrl.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Slots 1..3 hold an SPDT and two SP4T; the profile leaves slot 3 inactive.
void restrictSlotThree(AppCore& core)
{
    const QStringList types{"SPDT", "SP4T", "SP4T"};
    for (int slot = 1; slot <= 3; ++slot) {
        core.chassis.SlotTable[static_cast<size_t>(slot - 1)] = {QString::number(slot), types.at(slot - 1)};
        core.chassis.Switches(slot).SwitchActive = slot == 3 ? False : True;
    }
    core.chassis.SwitchCount = 3;
    core.login.PermissionFilePath = QStringLiteral("/tmp/profiles.mdb");
    core.login.CurrentProfileName = QStringLiteral("operator");
}

// The runs' way to the chassis, as the sequence window gives it to them.
class CorePath final : public CommandRunner {
public:
    explicit CorePath(AppCore& core) : core_(core) {}
    QString RunCommand(qint16 channel, const QString& command, bool show) override
    {
        return core_.RunCommand(channel, command, show);
    }

private:
    AppCore& core_;
};

SequenceRunOptions once()
{
    SequenceRunOptions options;
    options.cycles = QStringLiteral("1");
    options.runContinuously = false;
    return options;
}

void fillSteps(SequenceTable& table, const QStringList& commands)
{
    for (int row = 1; row <= commands.size(); ++row) {
        if (row > table.stepCount())
            table.appendEmptyRow();
        table.setCell(row, SequenceTable::CommandColumn, commands.at(row - 1));
        table.setCell(row, SequenceTable::DwellColumn, QStringLiteral("0"));
        table.setCell(row, SequenceTable::UnitColumn, QStringLiteral("ms"));
    }
}

}

class RefusedCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void inactiveSwitchNeverMoves_data();
    void inactiveSwitchNeverMoves();
};

void RefusedCommandsTest::inactiveSwitchNeverMoves_data()
{
    QTest::addColumn<qint16>("protocol");
    QTest::newRow("http") << qint16(ProtocolHttp);
    QTest::newRow("telnet") << qint16(ProtocolTelnet);
    QTest::newRow("ssh") << qint16(ProtocolSsh);
}

void RefusedCommandsTest::inactiveSwitchNeverMoves()
{
    QFETCH(qint16, protocol);
    SimulatorProcess sim;
    QVERIFY(sim.start(simTransportArguments(sim) + QStringList{"--config", "1;4;4"}));
    CoreFixture f;
    QTemporaryDir home;
    f.core.conn.EthernetMode = True;
    f.core.conn.IsConnected = True;
    aimAtSimulator(dynamic_cast<Etr_Ctrl&>(f.core.links.eth()), sim, protocol, home.filePath("known_hosts"));
    restrictSlotThree(f.core);

    // Its key (disabled on the window, and refused here all the same).
    SwitchActions keys(f.core);
    keys.selectSlot(3);
    keys.chooseState(SwitchPanelRules::elementOfState(SwitchPanelRules::panelShape(PanelKind::SP4T), 1));
    // A custom button or a typed line: the part for slot 2 goes, the part for slot 3 does not.
    ManualSend(f.core, QStringLiteral(":SP4T:2:STATE:3;:SP4T:3:STATE:2;:ClearAll"));
    // A PC-timed sequence and a sequence loaded into the chassis.
    CorePath runner(f.core);
    SequenceTable pcSteps;
    fillSteps(pcSteps, {":SP4T:3:STATE:4", ":SP4T:2:STATE:1"});
    PcSequenceRun(runner).run(pcSteps, once());
    SequenceTable chassisSteps;
    fillSteps(chassisSteps, {":SP4T:3:STATE:4"});
    DeviceSequenceRun(runner).start(chassisSteps, once());
    // Text that is not one line of the code page, whichever switch it names.
    f.core.RunCommand(1, QStringLiteral(":SP4T:2:STATE:1\r\n:SP4T:2:STATE:2"), true);
    f.core.RunCommand(1, QStringLiteral(":SP4T:2:STATE:\u20AC"), true);
    // Queries of the inactive switch still go: the status grid shows it.
    f.core.RunCommand(1, QStringLiteral(":SP4T:3:STATE?"), false);

    QStringList received;
    for (const QString& line : sim.recordedCommands())
        received << line.section(QLatin1Char('\t'), 1).section(QLatin1Char(';'), 0, 0);
    const QStringList slotThree = received.filter(QStringLiteral("SP4T:3:"));
    QVERIFY(slotThree.contains(QStringLiteral(":SP4T:3:STATE?")));
    for (const QString& command : slotThree)
        QVERIFY2(command.endsWith(QLatin1Char('?')), qPrintable(command));
    QVERIFY2(received.filter(QStringLiteral("CLEARALL"), Qt::CaseInsensitive).isEmpty(),
             qPrintable(received.join('\n')));
    QCOMPARE(received.filter(QStringLiteral(":SP4T:2:STATE:")),
             (QStringList{QStringLiteral(":SP4T:2:STATE:3"), QStringLiteral(":SP4T:2:STATE:1")}));
    QVERIFY2(received.filter(QStringLiteral("SEQ:COMMAND:")).isEmpty(), qPrintable(received.join('\n')));

    // One history line for each refusal; the operator was asked only about the two texts.
    const QStringList history = f.core.history.text().split(QStringLiteral("\r\n"));
    QCOMPARE(history.filter(QStringLiteral("Result: Refused - switch 3 (")).size(), 5);
    QCOMPARE(history.filter(QStringLiteral("Result: Refused - a ")).size(), 2);
    QCOMPARE(f.prompt.shown.size(), 2);
}

QTEST_GUILESS_MAIN(RefusedCommandsTest)
#include "tst_refused_commands.moc"
