// The one link interface: the command path follows a link's capabilities, the router hands
// out the link the connection state names, and the demo chassis is one such link.
#include "fixtures/CoreFixture.h"
#include "fixtures/FakeChassis.h"
#include "link/demo/DemoLink.h"
#include "model/ChassisModel.h"

#include <QtTest>

namespace {

// A link of no existing kind: its capabilities are whatever a case gives it.
class ScriptedLink final : public ChassisLink {
public:
    LinkCapabilities caps;
    // Serial numbers passed to openIfClosed, in call order; empty means the engine never asked to
    // open the link.
    QStringList opened;
    QStringList sent;

    LinkCapabilities capabilities() const override { return caps; }
    void openIfClosed(const QString& serialNumber) override { opened << serialNumber; }
    // Keeps the command exactly as the engine hands it over, after any change of case. The fixed
    // answer supplies both parts of the history line: the text becomes "Result: done" and the
    // status 1 becomes "Return: 1".
    LinkExchange send(const QString& command) override
    {
        sent << command;
        return {1, QStringLiteral("done")};
    }
    bool isBusy() const override { return false; }
};

}

class ChassisLinksTest : public QObject {
    Q_OBJECT
private slots:
    void capabilitiesShapeTheExchange_data();
    void capabilitiesShapeTheExchange();
    void busyLinkOfEachChannel_data();
    void busyLinkOfEachChannel();
    void demoLinkAnswersAsTheDemoChassis();
    void demoLinkRejectsWithoutSelecting();
};

// Each row sets three capabilities and a chosen serial, then names the command expected at the
// link and the end of its history line. An empty "sent" also means an empty reply.
void ChassisLinksTest::capabilitiesShapeTheExchange_data()
{
    QTest::addColumn<bool>("reportsStatus");
    QTest::addColumn<bool>("upperCases");
    QTest::addColumn<bool>("opensBySerial");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("sent");     // empty: nothing went out
    QTest::addColumn<QString>("lineEnd");  // how the history line ends; empty: no line
    const QString typed = QStringLiteral(":name:caf\u00E9 \u00B5s");
    QTest::newRow("status recorded") << true << false << false << QString() << typed << " Result: done Return: 1";
    QTest::newRow("no status to record") << false << false << false << QString() << typed << " Result: done";
    // The capital of é is É, which is still Latin-1. The capital of µ is a Greek letter outside
    // Latin-1, so µ must go out unchanged.
    QTest::newRow("capitals within the code page") << true << true << false << QString() << ":NAME:CAF\u00C9 \u00B5S"
                                                   << " Result: done Return: 1";
    // A link that opens by serial cannot be opened without one, so the command ends early: nothing
    // opened, nothing sent, no history line.
    QTest::newRow("opens by serial, none chosen") << true << false << true << QString() << QString() << QString();
    QTest::newRow("opens by serial") << true << false << true << "SN7" << typed << " Result: done Return: 1";
}

// The link is handed out for demo mode, yet the engine treats it only as its capabilities say.
void ChassisLinksTest::capabilitiesShapeTheExchange()
{
    QFETCH(bool, reportsStatus);
    QFETCH(bool, upperCases);
    QFETCH(bool, opensBySerial);
    QFETCH(QString, serial);
    QFETCH(QString, sent);
    QFETCH(QString, lineEnd);
    CoreFixture f;
    ScriptedLink link;
    link.caps.reportsStatus = reportsStatus;
    link.caps.upperCasesCommands = upperCases;
    link.caps.opensBySerial = opensBySerial;
    // Both steps are needed: the router is given the scripted link as its demo link, and DemoMode
    // makes it hand that link out for the command.
    f.core.router.setDemoLink(link);
    f.core.conn.DemoMode = True;
    f.core.conn.CurrentSN = serial;

    const QString reply = f.core.RunCommand(1, QStringLiteral(":name:caf\u00E9 \u00B5s"), true);
    QCOMPARE(reply, sent.isEmpty() ? QString() : QStringLiteral("done"));
    QCOMPARE(link.sent, sent.isEmpty() ? QStringList() : QStringList{sent});
    QCOMPARE(link.opened, opensBySerial && !serial.isEmpty() ? QStringList{serial} : QStringList());
    const QString history = f.core.history.text();
    // Only the end of the history text is compared. It must hold the command as sent, so the
    // capitals row expects ":NAME:CAF" and not the typed lower case.
    QVERIFY2(lineEnd.isEmpty() ? history.isEmpty() : history.endsWith(sent + QStringLiteral("         ") + lineEnd),
             qPrintable(history));
}

// The channel is 1 for the operator and 2 for the poll. The two busy flags are set differently in
// most rows, so the answer tells which link was asked.
void ChassisLinksTest::busyLinkOfEachChannel_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("mainBusy");
    QTest::addColumn<bool>("pollBusy");
    QTest::addColumn<bool>("busy");
    // Demo mode goes before EthernetMode: both Ethernet chassis are busy, yet the answer is false.
    QTest::newRow("demo over a busy ethernet link") << "demo" << 1 << true << true << false;
    QTest::newRow("usb busy") << "usb" << 1 << true << false << true;
    QTest::newRow("usb link not created yet") << "usb-unused" << 2 << true << false << false;
    // Over Telnet the poll has a session of its own, so a busy main link does not hold it up. Over
    // HTTP, in the last row, the poll uses the main link and is busy with it.
    QTest::newRow("telnet poll asks its own session") << "telnet" << 2 << true << false << false;
    QTest::newRow("telnet poll session busy") << "telnet" << 2 << false << true << true;
    QTest::newRow("telnet operator") << "telnet" << 1 << true << false << true;
    QTest::newRow("http poll shares the main link") << "http" << 2 << true << false << true;
}

void ChassisLinksTest::busyLinkOfEachChannel()
{
    QFETCH(QString, mode);
    QFETCH(int, channel);
    QFETCH(bool, mainBusy);
    QFETCH(bool, pollBusy);
    QFETCH(bool, busy);
    CoreFixture f;
    FakeChassis chassis;
    FakeChassis pollChassis;
    chassis.attachTo(f.core.links);
    // The poll link gets its own fake chassis; with a shared one the two busy flags could not
    // differ.
    f.core.links.setPollEthernetFactory([&pollChassis] { return pollChassis.ethernetLink(); });
    chassis.busy = mainBusy;
    pollChassis.busy = pollBusy;
    if (mode == QLatin1String("demo")) {
        f.core.conn.DemoMode = True;
        f.core.conn.EthernetMode = True;
    } else if (mode == QLatin1String("usb")) {
        // The call is made only to create the USB link. Without it there is no link that could be
        // busy, which is the case "usb-unused" covers.
        f.core.links.usb();
    } else if (mode != QLatin1String("usb-unused")) {
        f.core.conn.EthernetMode = True;
        f.core.links.eth().PreferedProtocol = mode == QLatin1String("telnet") ? ProtocolTelnet : ProtocolHttp;
    }

    QCOMPARE(f.core.router.linkBusy(static_cast<qint16>(channel)), busy);
    // Asking whether a link is busy must not create one. These two modes never touched a link
    // above, so none may exist now.
    if (mode == QLatin1String("demo") || mode == QLatin1String("usb-unused"))
        QVERIFY(!f.core.links.hasUsb() && !f.core.links.hasEth() && !f.core.links.hasEth2());
}

void ChassisLinksTest::demoLinkAnswersAsTheDemoChassis()
{
    DemoSimulation simulation;
    ChassisModel chassis;
    qint16 selected = 0;
    // The link works on the caller's objects, so the effects of a command can be read from these
    // three variables afterwards.
    DemoLink link(simulation, chassis, selected);

    const LinkExchange exchange = link.send(QStringLiteral(":sp6t:4:state:3"));
    QCOMPARE(exchange.reply, QStringLiteral(" 1 - Success      (! Demo Mode )"));
    QVERIFY(!link.capabilities().reportsStatus);
    // Slot 4 is element 3 here because DemoStates counts from 0, while Switches and the selected
    // number count from 1. The lower-case command is understood as well.
    QCOMPARE(simulation.DemoStates[3], qint16(3));
    QCOMPARE(chassis.Switches(4).CurrentState, qint16(3));
    QCOMPARE(selected, qint16(4));
}

void ChassisLinksTest::demoLinkRejectsWithoutSelecting()
{
    DemoSimulation simulation;
    ChassisModel chassis;
    // Starts at a value other than 0, so that a rejected command that cleared or changed the
    // selection would show.
    qint16 selected = 7;
    DemoLink link(simulation, chassis, selected);

    // A rejected command is reported by an exception, not by a reply. Slot 25 is refused although
    // DemoStates has 25 elements, so the array size is not the limit for slot numbers.
    QVERIFY_THROWS_EXCEPTION(std::exception, link.send(QStringLiteral(":SPDT:25:STATE:1")));
    QVERIFY_THROWS_EXCEPTION(std::exception, link.send(QStringLiteral(":SN?")));
    QCOMPARE(selected, qint16(7));
    QCOMPARE(simulation.DemoStates, (std::array<qint16, 25>{}));
}

QTEST_GUILESS_MAIN(ChassisLinksTest)
#include "tst_chassis_links.moc"
