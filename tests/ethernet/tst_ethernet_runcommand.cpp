// RunCommand and the status refresh going through the real Ethernet links.
#include "EthernetTestSupport.h"

#include "engine/StatusRefresh.h"
#include "fixtures/CoreFixture.h"
#include "link/ethernet/Etr_Ctrl.h"
#include "link/ethernet/Etr_Ctrl2.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// Distinctive text, so that finding it in the history, the log or a recorded command points to the
// password and not to some other word.
const QString Secret = QStringLiteral("Zq7-secret");

// The reference cast throws std::bad_cast if the core holds another kind of link, so a test stops
// here instead of working on the wrong object.
Etr_Ctrl& mainLink(AppCore& core)
{
    return dynamic_cast<Etr_Ctrl&>(core.links.eth());
}

// Call this after the simulator has started. The two flags put the core in the connected Ethernet
// state directly, so no connect step runs before the first RunCommand.
void connectOverEthernet(CoreFixture& f, const SimulatorProcess& sim, qint16 protocol, const QString& knownHosts)
{
    f.core.conn.EthernetMode = True;
    f.core.conn.IsConnected = True;
    aimAtSimulator(mainLink(f.core), sim, protocol, knownHosts);
}
}

class EthernetRunCommandTest : public QObject {
    Q_OBJECT
private slots:
    void replyAndHistoryLine_data();
    void replyAndHistoryLine();
    void pollOverTelnetUsesSecondLink();
    void statusRefreshOverTelnetTravelsOverHttp();
};

void EthernetRunCommandTest::replyAndHistoryLine_data()
{
    QTest::addColumn<qint16>("protocol");
    // The word that the simulator's record puts before the tab for this protocol.
    QTest::addColumn<QString>("transport");
    QTest::newRow("http") << qint16(ProtocolHttp) << "http";
    QTest::newRow("telnet") << qint16(ProtocolTelnet) << "telnet";
    QTest::newRow("ssh") << qint16(ProtocolSsh) << "ssh";
}

void EthernetRunCommandTest::replyAndHistoryLine()
{
    QFETCH(qint16, protocol);
    QFETCH(QString, transport);
    SimulatorProcess sim;
    QVERIFY(sim.start(simTransportArguments(sim) + QStringList{QStringLiteral("--password"), Secret}));
    CoreFixture f;
    QTemporaryDir home;
    connectOverEthernet(f, sim, protocol, home.filePath(QStringLiteral("known_hosts")));
    mainLink(f.core).DevicePWD = Secret;

    // The blanks around the command are deliberate: the history line checked below shows it
    // without them.
    QCOMPARE(f.core.RunCommand(1, QStringLiteral("  :SP4T:2:STATE:2 "), true), QStringLiteral("1"));
    // Reads back the 2 set just before, so the first command must have changed the simulator's
    // state and not merely been acknowledged.
    QCOMPARE(f.core.RunCommand(1, QStringLiteral(":SP4T:2:STATE?"), true), QStringLiteral("2"));

    const QStringList history = f.core.history.text().split(QStringLiteral("\r\n"));
    // Splitting on the line end gives exactly two parts, so the last entry has no line end after
    // it; one there would add an empty third part.
    QCOMPARE(history.size(), 2);
    QVERIFY(history.at(0).endsWith(QStringLiteral("]  [Other Settings]  SCPI: :SP4T:2:STATE:2          Result: 1 Return: 1")));
    QVERIFY(history.at(1).endsWith(QStringLiteral(" SCPI: :SP4T:2:STATE?          Result: 2 Return: 1")));
    // The password travels on the wire (HTTP and Telnet) but never into history or log.
    QVERIFY(!f.core.history.text().contains(Secret));
    QVERIFY(!f.logText().contains(Secret));
    const QStringList record = sim.recordedCommands();
    QCOMPARE(record.size(), 2);
    // Compares the start only, since over HTTP and Telnet the password suffix follows the command.
    QVERIFY(record.at(0).startsWith(transport + QStringLiteral("\t:SP4T:2:STATE:2")));
    // SSH logs in with its own user and password, so its command line must arrive without this
    // one; the other two must carry it.
    QCOMPARE(record.at(0).contains(Secret), protocol != ProtocolSsh);
}

void EthernetRunCommandTest::pollOverTelnetUsesSecondLink()
{
    SimulatorProcess sim;
    QVERIFY(sim.start(simTransportArguments(sim)));
    CoreFixture f;
    QTemporaryDir home;
    connectOverEthernet(f, sim, ProtocolTelnet, home.filePath(QStringLiteral("known_hosts")));
    mainLink(f.core).DevicePWD = QStringLiteral("x");

    QCOMPARE(f.core.RunCommand(1, QStringLiteral(":SN?"), false), QStringLiteral("SN=11912290001"));
    // Has to be checked before ethernetLinkFor(2) is called below: a command on channel 1 alone
    // must not bring the second link into being.
    QVERIFY(!f.core.links.hasEth2());
    auto* poll = dynamic_cast<Etr_Ctrl2*>(&f.core.router.ethernetLinkFor(2));
    QVERIFY(poll);
    // connectOverEthernet set up the main link only, so the second link gets its short time-outs
    // here, before its first command.
    poll->timings = fastTimings();
    QCOMPARE(f.core.RunCommand(2, QStringLiteral(":MN?"), false), QStringLiteral("MN=KV-X2-24"));
    // The test set this password on the main link only, so the second link must have taken it over
    // from there.
    QCOMPARE(poll->DevicePWD, QStringLiteral("x"));
    QCOMPARE(poll->TelNetIsOpen, True);
    // Both sessions are open at once: opening the second did not close the first.
    QCOMPARE(mainLink(f.core).TelNetIsOpen, True);
    QCOMPARE(sim.recordedCommands(), (QStringList{QStringLiteral("telnet\t:SN?;PWD=x;"), QStringLiteral("telnet\t:MN?;PWD=x;")}));

    // Over HTTP both channels share the main link.
    mainLink(f.core).PreferedProtocol = ProtocolHttp;
    QCOMPARE(&f.core.router.ethernetLinkFor(2), &f.core.links.eth());
}

void EthernetRunCommandTest::statusRefreshOverTelnetTravelsOverHttp()
{
    SimulatorProcess sim;
    QVERIFY(sim.start(simTransportArguments(sim)));
    CoreFixture f;
    QTemporaryDir home;
    connectOverEthernet(f, sim, ProtocolTelnet, home.filePath(QStringLiteral("known_hosts")));
    ChassisModel& chassis = f.core.chassis;
    chassis.SwitchCount = 2;
    // Table index 0 holds slot "1" and index 1 holds slot "2", which is why the state of slot 2 is
    // read from StatusTable at 1 below.
    chassis.SlotTable[0] = {QStringLiteral("1"), QStringLiteral("SPDT")};
    chassis.SlotTable[1] = {QStringLiteral("2"), QStringLiteral("SP4T")};
    QCOMPARE(f.core.RunCommand(1, QStringLiteral(":SP4T:2:STATE:3"), false), QStringLiteral("1"));

    UpdateStatusGrid(f.core);

    // The refresh goes over HTTP, yet the user's choice of Telnet must still stand afterwards.
    QCOMPARE(mainLink(f.core).PreferedProtocol, qint16(ProtocolTelnet));
    QCOMPARE(f.core.statusGrid.StatusTable.value(1).state, QStringLiteral("3"));
    const QStringList record = sim.recordedCommands();
    QCOMPARE(record.first(), QStringLiteral("telnet\t:SP4T:2:STATE:3"));
    // Makes sure at least two lines follow the first; with none, the loop below would pass without
    // checking anything.
    QVERIFY(record.size() >= 3);
    for (const QString& line : record.mid(1))
        QVERIFY2(line.startsWith(QStringLiteral("http\t")), qPrintable(line));
}

QTEST_GUILESS_MAIN(EthernetRunCommandTest)
#include "tst_ethernet_runcommand.moc"
