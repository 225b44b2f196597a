// The chassis service against kvx2-sim: its queue keeps each caller's replies in the caller's
// order, never starts an exchange inside another's wait, and names how each command fared.
#include "engine/AppCore.h"
#include "engine/ConnectionOptions.h"
#include "engine/Startup.h"
#include "engine/StatusRefresh.h"
#include "engine/service/ChassisService.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/EthernetLinkSetup.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/SimulatorProcess.h"
#include "link/ethernet/Etr_Ctrl.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Five SP8T, one per caller, and an attenuator.
const QString Configuration = QStringLiteral("12;12;12;12;12;8");

// A service on a fresh application folder, connected to the simulator over one protocol.
struct ServiceRig {
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    RecordingExit exit;
    SimulatorProcess sim;
    ChassisService service{prompt, exit};

    bool start(qint16 protocol, const QStringList& extra = {})
    {
        AppCore& core = service.sessionCore();
        CoreFixture::useFreshFolder(core, dir.path());
        core.paths.chooseKeyFolder(dir.path() + QStringLiteral("/public"));
        initialize(core);
        if (!sim.start(simTransportArguments(sim)
                       + QStringList{"--serial", "11912290005", "--model", "KV-X3", "--config", Configuration} + extra))
            return false;
        // Short time-outs, so that the silent cases end soon; the SSH host key is learnt on first use.
        auto* link = dynamic_cast<Etr_Ctrl*>(&core.links.eth());
        if (!link)
            return false;
        link->timings = fastTimings();
        link->knownHosts = SshKnownHosts(dir.path() + QStringLiteral("/known_hosts"));
        StartChoice choice;
        choice.kind = StartChoice::Kind::Ethernet;
        choice.host = QStringLiteral("127.0.0.1");
        choice.protocol = protocol;
        choice.httpPort = QString::number(sim.port(QStringLiteral("http")));
        choice.telnetPort = QString::number(sim.port(QStringLiteral("telnet")));
        choice.sshPort = QString::number(sim.port(QStringLiteral("ssh")));
        choice.sshUser = QStringLiteral("u");
        if (protocol == ProtocolSsh)
            choice.password = QStringLiteral("p");
        bool answered = false;
        return service.connectChassis(choice) && service.readConfiguration(answered) && answered;
    }

    // What the chassis received from the first command matching `first` on.
    QStringList receivedFrom(const QString& first) const
    {
        QStringList commands;
        for (const QString& line : sim.recordedCommands())
            commands.append(line.section(QLatin1Char('\t'), 1));
        const qsizetype start = commands.indexOf(first);
        return start < 0 ? QStringList() : commands.mid(start);
    }
};

// One front end: keeps the replies to its own requests, in the order they came.
class Caller : public QObject {
public:
    Caller(ChassisService& service, int slot) : service_(service), slot_(slot)
    {
        connect(&service, &ChassisService::answered, this, [this](quint64 id, const CommandResult& result) {
            if (sent.contains(id))
                answers.append({id, result});
        });
    }

    // Request `i` of ten: sets and reads back its own slot, so that a reply given to the wrong
    // request, or out of order, shows as another state or as "1" where a state belongs.
    void sendRequest(int i)
    {
        // States 2..8: the chassis acknowledges a setting with "1".
        const int state = (slot_ + i / 2) % 7 + 2;
        const QString address = QStringLiteral(":SP8T:%1:STATE").arg(slot_);
        const QString command = i % 2 == 0 ? address + QLatin1Char(':') + QString::number(state) : address + '?';
        expected.append(i % 2 == 0 ? QStringLiteral("1") : QString::number(state));
        commands.append(command);
        sent.append(service_.send(command));
    }

    QList<quint64> sent;
    QStringList commands;
    QStringList expected;
    QList<QPair<quint64, CommandResult>> answers;

private:
    ChassisService& service_;
    int slot_;
};

}

class ChassisServiceTest : public QObject {
    Q_OBJECT
private slots:
    void protocols_data();
    void everyCallerGetsItsRepliesInOrder_data() { protocols_data(); }
    void everyCallerGetsItsRepliesInOrder();
    // The SSH link blocks while it waits: nothing can arrive during its wait.
    void requestDuringAWaitWaitsItsTurn_data();
    void requestDuringAWaitWaitsItsTurn();
    void requestDuringAWindowsExchangeWaitsForIt();
    void outcome_data();
    void outcome();
    void readingsCarryTheSlotsOfTheLastRefresh();
    void snapshotNamesTheBareSerial_data() { protocols_data(); }
    void snapshotNamesTheBareSerial();
};

void ChassisServiceTest::protocols_data()
{
    QTest::addColumn<qint16>("protocol");
    QTest::newRow("telnet") << qint16(ProtocolTelnet);
    QTest::newRow("http") << qint16(ProtocolHttp);
    QTest::newRow("ssh") << qint16(ProtocolSsh);
}

void ChassisServiceTest::requestDuringAWaitWaitsItsTurn_data()
{
    QTest::addColumn<qint16>("protocol");
    QTest::newRow("telnet") << qint16(ProtocolTelnet);
    QTest::newRow("http") << qint16(ProtocolHttp);
}

void ChassisServiceTest::everyCallerGetsItsRepliesInOrder()
{
    QFETCH(qint16, protocol);
    ServiceRig rig;
    QVERIFY(rig.start(protocol));

    std::vector<std::unique_ptr<Caller>> callers;
    for (int slot = 1; slot <= 5; ++slot)
        callers.push_back(std::make_unique<Caller>(rig.service, slot));
    QList<quint64> answeredOrder;
    connect(&rig.service, &ChassisService::answered, this, [&](quint64 id) { answeredOrder.append(id); });
    // Fifty requests at once, the callers' interleaved.
    for (int i = 0; i < 10; ++i)
        for (auto& caller : callers)
            caller->sendRequest(i);
    QCOMPARE(rig.service.pendingCount(), 50);

    QTRY_COMPARE_WITH_TIMEOUT(answeredOrder.size(), 50, 30000);
    QVERIFY(std::is_sorted(answeredOrder.begin(), answeredOrder.end()));
    for (const auto& caller : callers) {
        QCOMPARE(caller->answers.size(), 10);
        for (int i = 0; i < 10; ++i) {
            const auto& [id, result] = caller->answers.at(i);
            QCOMPARE(id, caller->sent.at(i));
            QCOMPARE(result.command, caller->commands.at(i));
            QCOMPARE(result.reply, caller->expected.at(i));
            QCOMPARE(result.outcome, CommandOutcome::Success);
        }
    }
    // The chassis received them one by one, in the order they were asked for.
    QStringList inOrder;
    for (int i = 0; i < 10; ++i)
        for (const auto& caller : callers)
            inOrder.append(caller->commands.at(i));
    QCOMPARE(rig.receivedFrom(inOrder.first()).filter(QStringLiteral(":SP8T:")), inOrder);
}

void ChassisServiceTest::requestDuringAWaitWaitsItsTurn()
{
    QFETCH(qint16, protocol);
    ServiceRig rig;
    QVERIFY(rig.start(protocol));
    rig.sim.control(QStringLiteral("set delay-ms 300"));

    QList<quint64> answeredOrder;
    bool sentDuringWait = false;
    quint64 second = 0;
    connect(&rig.service, &ChassisService::answered, this, [&](quint64 id) { answeredOrder.append(id); });
    const quint64 first = rig.service.send(QStringLiteral(":SP8T:1:STATE:3"));
    // Another caller's request comes while the first one waits for its slow reply.
    QTimer::singleShot(100, this, [&] {
        sentDuringWait = rig.service.sessionCore().engine.exchangeUnderWay();
        second = rig.service.send(QStringLiteral(":SP8T:1:STATE?"));
    });
    QTRY_COMPARE_WITH_TIMEOUT(answeredOrder.size(), 2, 10000);
    QVERIFY(sentDuringWait);
    QCOMPARE(answeredOrder, (QList<quint64>{first, second}));
    QCOMPARE(rig.receivedFrom(QStringLiteral(":SP8T:1:STATE:3")), (QStringList{":SP8T:1:STATE:3", ":SP8T:1:STATE?"}));
}

void ChassisServiceTest::requestDuringAWindowsExchangeWaitsForIt()
{
    ServiceRig rig;
    QVERIFY(rig.start(ProtocolTelnet));
    rig.sim.control(QStringLiteral("set delay-ms 300"));
    AppCore& core = rig.service.sessionCore();

    bool windowsExchangeOver = false;
    bool answeredAfterIt = false;
    CommandResult result;
    connect(&rig.service, &ChassisService::answered, this, [&](quint64, const CommandResult& r) {
        answeredAfterIt = windowsExchangeOver;
        result = r;
    });
    rig.service.send(QStringLiteral(":SP8T:2:STATE?"));
    // A window's exchange, made in line, is under way when the queue's turn comes from the event loop.
    const QString reply = core.RunCommand(CommandEngine::MainChannel, QStringLiteral(":SP8T:2:STATE:5"), true);
    windowsExchangeOver = true;
    QCOMPARE(reply, QStringLiteral("1"));
    QTRY_VERIFY_WITH_TIMEOUT(!result.command.isEmpty(), 10000);
    QVERIFY(answeredAfterIt);
    QCOMPARE(result.reply, QStringLiteral("5"));
}

void ChassisServiceTest::outcome_data()
{
    QTest::addColumn<QString>("request");  // a command, or "state SLOT N", "attenuation SLOT DB"
    QTest::addColumn<QString>("control");  // a line for the simulator before the request, or how it stops
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("received");  // what reaches the chassis; empty: nothing

    QTest::newRow("answered") << ":SN?"
                              << "" << int(CommandOutcome::Success) << "SN=11912290005"
                              << ""
                              << ":SN?";
    QTest::newRow("state by the panel's command") << "state 4 7"
                                                  << "" << int(CommandOutcome::Success) << "1"
                                                  << ""
                                                  << ":SP8T:4:State:7";
    QTest::newRow("attenuation by the panel's command") << "attenuation 6 30"
                                                        << "" << int(CommandOutcome::Success) << "1"
                                                        << ""
                                                        << ":PELLAN:6:Att:30.00";
    QTest::newRow("refused: a line break") << ":SP8T:3:STATE:1\r:SP8T:3:STATE:2"
                                           << "" << int(CommandOutcome::Refused) << "Failed"
                                           << "refused before sending: "
                                           << "";
    QTest::newRow("unrecognized") << ":SP8T:6:STATE?"
                                  << "" << int(CommandOutcome::BadInput) << ""
                                  << "the chassis answered \"Unrecognized\" (Error: The command: :SP8T:6:STATE? "
                                     "is incorrect for this KV model)"
                                  << ":SP8T:6:STATE?";
    // The history's trim leaves empty lines at the end of its text; the line written is still known.
    QTest::newRow("unrecognized, the history full")
        << ":SP8T:6:STATE?"
        << "history full" << int(CommandOutcome::BadInput) << ""
        << "the chassis answered \"Unrecognized\" (Error: The command: :SP8T:6:STATE? "
           "is incorrect for this KV model)"
        << ":SP8T:6:STATE?";
    QTest::newRow("no state of the switch") << "state 4 9"
                                            << "" << int(CommandOutcome::BadInput) << ""
                                            << "a SP8T has no state 9"
                                            << "";
    QTest::newRow("no attenuator") << "attenuation 2 10"
                                   << "" << int(CommandOutcome::BadInput) << ""
                                   << "slot 2 is no attenuator"
                                   << "";
    QTest::newRow("attenuation out of range") << "attenuation 6 201"
                                              << "" << int(CommandOutcome::BadInput) << ""
                                              << "the attenuation lies outside 0 to 200 dB"
                                              << "";
    // Nothing takes the connection any more: the chassis cannot be reached, which is not silence.
    QTest::newRow("gone, http") << ":SP8T:3:STATE?"
                                << "stop" << int(CommandOutcome::Lost) << "-1"
                                << "the chassis could not be reached"
                                << "";
    QTest::newRow("no reply") << ":SP8T:3:STATE?"
                              << "set silent 1" << int(CommandOutcome::NoReply) << "-1"
                              << "the chassis did not answer"
                              << ":SP8T:3:STATE?";
    // A chassis that is gone does not answer until the poll (or another check) finds it lost.
    QTest::newRow("lost, telnet") << ":SP8T:3:STATE?"
                                  << "stop, polled" << int(CommandOutcome::Lost) << ""
                                  << "the chassis was lost"
                                  << "";
}

void ChassisServiceTest::outcome()
{
    QFETCH(QString, request);
    QFETCH(QString, control);
    QFETCH(int, outcome);
    QFETCH(QString, reply);
    QFETCH(QString, reason);
    QFETCH(QString, received);
    ServiceRig rig;
    QVERIFY(rig.start(QByteArray(QTest::currentDataTag()).endsWith("telnet") ? ProtocolTelnet : ProtocolHttp));
    const qsizetype recordedBefore = rig.sim.recordedCommands().size();
    if (control == QLatin1String("stop")) {
        rig.sim.stop();
    } else if (control == QLatin1String("stop, polled")) {
        // The poll finds the chassis gone and marks it lost, as it does under the main window.
        rig.service.startPolling();
        rig.sim.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.service.snapshot().connected, 15000);
    } else if (control == QLatin1String("history full")) {
        for (int i = 0; i < 250; ++i)
            rig.service.sessionCore().history.HistoryBoxUpdate(QStringLiteral("earlier history line %1").arg(i));
    } else if (!control.isEmpty()) {
        rig.sim.control(control);
    }

    std::optional<CommandResult> result;
    connect(&rig.service, &ChassisService::answered, this, [&](quint64, const CommandResult& r) { result = r; });
    const QStringList words = request.split(QLatin1Char(' '));
    if (words.first() == QLatin1String("state"))
        rig.service.setState(words.at(1).toInt(), words.at(2).toInt());
    else if (words.first() == QLatin1String("attenuation"))
        rig.service.setAttenuation(words.at(1).toInt(), words.at(2).toDouble());
    else
        rig.service.send(request);
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 15000);

    QCOMPARE(int(result->outcome), outcome);
    QCOMPARE(result->reply, reply);
    QVERIFY2(reason.isEmpty() ? result->reason.isEmpty() : result->reason.startsWith(reason),
             qPrintable(result->reason));
    if (!control.startsWith(QLatin1String("stop"))) {
        const QStringList after = rig.sim.recordedCommands().mid(recordedBefore);
        QStringList commands;
        for (const QString& line : after)
            commands.append(line.section(QLatin1Char('\t'), 1));
        QCOMPARE(commands.isEmpty() ? QString() : commands.first(), received);
    }
    // Only the poll (or another check) marks the chassis lost; a command that could not reach
    // it says so in its outcome, as the main window's next poll then shows.
    QCOMPARE(rig.service.snapshot().connected, control != QLatin1String("stop, polled"));
}

// A poll's reading holds the states and counters as numbers, those of the last status refresh of
// the chassis connected now: after a new connection it holds none until the next refresh.
void ChassisServiceTest::readingsCarryTheSlotsOfTheLastRefresh()
{
    ServiceRig rig;
    QVERIFY(rig.start(ProtocolHttp));
    std::optional<CommandResult> switched;
    connect(&rig.service, &ChassisService::answered, this, [&](quint64, const CommandResult& r) { switched = r; });
    rig.service.setState(3, 5);
    QTRY_VERIFY_WITH_TIMEOUT(switched.has_value(), 15000);
    QVERIFY2(switched->succeeded(), qPrintable(switched->reason));
    const StatusRefreshOutcome refresh = rig.service.readStatus();
    QVERIFY(refresh.everySlotRead());

    QList<ChassisReading> readings;
    connect(&rig.service, &ChassisService::sampled, this, [&](const ChassisReading& r) { readings.append(r); });
    rig.service.startPolling();
    QTRY_VERIFY_WITH_TIMEOUT(!readings.isEmpty(), 15000);
    const QVector<ChassisReading::Slot> fromPoll = readings.first().slotStates;
    QCOMPARE(fromPoll.size(), refresh.bySlot.size());
    for (int i = 0; i < fromPoll.size(); ++i) {
        const SlotRefresh& shown = refresh.bySlot.at(i);
        QCOMPARE(fromPoll.at(i).slot, shown.slot);
        // The numbers are what the row shows, read once, not parsed back from it.
        QCOMPARE(fromPoll.at(i).state, std::optional<int>(shown.row.at(3).toInt()));
        if (shown.row.at(5) == QLatin1String("-"))
            QVERIFY(!fromPoll.at(i).count.has_value());
        else
            QCOMPARE(fromPoll.at(i).count, std::optional<qint64>(shown.row.at(5).toLongLong()));
    }
    QCOMPARE(fromPoll.at(2).state, std::optional<int>(5));

    rig.service.stopPolling();
    StartChoice again;
    again.kind = StartChoice::Kind::Ethernet;
    again.host = QStringLiteral("127.0.0.1");
    again.protocol = ProtocolHttp;
    again.httpPort = QString::number(rig.sim.port(QStringLiteral("http")));
    QVERIFY(rig.service.connectChassis(again));
    readings.clear();
    rig.service.startPolling();
    QTRY_VERIFY_WITH_TIMEOUT(!readings.isEmpty(), 15000);
    QVERIFY(readings.first().slotStates.isEmpty());
}

// The poll asks the chassis for its serial number again and keeps the reply as it came: the
// snapshot still names the chassis by the number alone, before and after a poll.
void ChassisServiceTest::snapshotNamesTheBareSerial()
{
    QFETCH(qint16, protocol);
    ServiceRig rig;
    QVERIFY(rig.start(protocol));
    QCOMPARE(rig.service.snapshot().serial, QStringLiteral("11912290005"));
    int readings = 0;
    connect(&rig.service, &ChassisService::sampled, this, [&](const ChassisReading&) { ++readings; });
    rig.service.startPolling();
    QTRY_VERIFY_WITH_TIMEOUT(readings > 0, 15000);
    QCOMPARE(rig.service.snapshot().serial, QStringLiteral("11912290005"));
    QCOMPARE(rig.service.snapshot().model, QStringLiteral("KV-X3"));
}

QTEST_GUILESS_MAIN(ChassisServiceTest)
#include "tst_chassis_service.moc"
