// A reply is the line that followed its own command: whatever else the chassis sends (a greeting
// that comes late, in two lines, after option bytes or not at all, a line nobody asked for), each
// command of a run gets its own reply, over the main Telnet link, the poll's Telnet link and SSH.
#include "EthernetTestSupport.h"

#include "link/ethernet/Etr_Ctrl.h"
#include "link/ethernet/Etr_Ctrl2.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <utility>

namespace {

enum class Link { Telnet, PollTelnet, Ssh };

// Commands in a row and the replies the simulator gives them with the temperatures below.
const QStringList Temperatures{QStringLiteral("--temperatures"), QStringLiteral("20.5,31.5,22.25,23,24,25")};
const QList<std::pair<QString, QString>> Exchanges{{QStringLiteral("TS1?"), QStringLiteral("31.5")},
                                                   {QStringLiteral("FanState?"), QStringLiteral("1")},
                                                   {QStringLiteral(":MN?"), QStringLiteral("MN=KV-X2-24")},
                                                   {QStringLiteral("TS2?"), QStringLiteral("22.25")},
                                                   {QStringLiteral(":SN?"), QStringLiteral("SN=11912290001")}};
const QStringList ExpectedReplies = [] {
    QStringList replies;
    for (const auto& exchange : Exchanges)
        replies << exchange.second;
    return replies;
}();

// The link under test, with its real waits: the greeting wait is what these cases are about.
struct LinkUnderTest {
    std::unique_ptr<Etr_Ctrl> main;
    std::unique_ptr<Etr_Ctrl2> poll;

    LinkUnderTest(Link kind, const SimulatorProcess& sim, const QString& knownHosts)
    {
        if (kind == Link::PollTelnet) {
            poll = std::make_unique<Etr_Ctrl2>();
            poll->DeviceIPAddress = QStringLiteral("127.0.0.1");
            poll->DeviceTelnetPort = QString::number(sim.port(QStringLiteral("telnet")));
            return;
        }
        main = std::make_unique<Etr_Ctrl>();
        aimAtSimulator(*main, sim, kind == Link::Ssh ? ProtocolSsh : ProtocolTelnet, knownHosts);
        main->timings = EthernetTimings{};
    }
    // Opens the session on its own, as the first query would.
    bool open()
    {
        if (poll)
            return poll->OpenTelNet() == 1;
        return main->PreferedProtocol == ProtocolSsh ? main->OpenSSH() == 1 : main->OpenTelNet() == 1;
    }
    void setGreetingWait(int ms)
    {
        EthernetTimings& t = main ? main->timings : poll->timings;
        t.telnetGreetingMs = ms;
        t.sshGreetingMs = ms;
    }
    QString send(const QString& command)
    {
        QString reply = QStringLiteral("999");
        if (main)
            main->Send_SCPI(command, reply);
        else
            poll->Send_SCPI(command, reply);
        return reply;
    }
    // Sends the commands of Exchanges in a row; what came back to each, in order.
    QStringList sendExchanges()
    {
        QStringList replies;
        for (const auto& exchange : Exchanges)
            replies << send(exchange.first);
        return replies;
    }
};

}  // namespace

Q_DECLARE_METATYPE(Link)

class ReplyPairingTest : public QObject {
    Q_OBJECT
private slots:
    void eachReplyIsItsOwnCommands_data();
    void eachReplyIsItsOwnCommands();
    void greetingAfterTheWaitIsNoReply_data();
    void greetingAfterTheWaitIsNoReply();
};

void ReplyPairingTest::eachReplyIsItsOwnCommands_data()
{
    QTest::addColumn<Link>("link");
    QTest::addColumn<QStringList>("faults");

    const QStringList late800{QStringLiteral("--greeting-delay-ms"), QStringLiteral("800")};
    const QStringList late1500{QStringLiteral("--greeting-delay-ms"), QStringLiteral("1500")};
    const QStringList twoLines{QStringLiteral("--two-line-greeting")};
    const QStringList extraLine{QStringLiteral("--extra-line"), QStringLiteral("ALARM=1")};
    const struct {
        const char* name;
        Link link;
    } links[] = {{"telnet", Link::Telnet}, {"poll telnet", Link::PollTelnet}, {"ssh", Link::Ssh}};
    for (const auto& l : links) {
        const auto row = [&](const char* name, const QStringList& faults) {
            QTest::addRow("%s: %s", l.name, name) << l.link << faults;
        };
        row("greeting on time", {});
        row("greeting 0.8 s late", late800);
        row("greeting 1.5 s late", late1500);
        row("no greeting", {QStringLiteral("--no-greeting")});
        row("greeting in two lines", twoLines);
        row("greeting in two lines, 0.8 s late", twoLines + late800);
        if (l.link != Link::Ssh)
            row("greeting 0.8 s late after option bytes", QStringList{QStringLiteral("--telnet-options")} + late800);
        row("an extra line after each reply", extraLine);
        row("an extra line after each reply, greeting 1.5 s late", extraLine + late1500);
    }
}

void ReplyPairingTest::eachReplyIsItsOwnCommands()
{
    QFETCH(Link, link);
    QFETCH(QStringList, faults);

    SimulatorProcess sim;
    QVERIFY(sim.start(simTransportArguments(sim) + Temperatures + faults));
    QTemporaryDir home;
    LinkUnderTest under(link, sim, home.filePath(QStringLiteral("known_hosts")));

    QCOMPARE(under.sendExchanges(), ExpectedReplies);

    // Each command went out once: none was repeated because its reply seemed missing.
    const QString transport = link == Link::Ssh ? QStringLiteral("ssh\t") : QStringLiteral("telnet\t");
    QStringList sent;
    for (const auto& exchange : Exchanges)
        sent << transport + exchange.first;
    QCOMPARE(sim.recordedCommands(), sent);
}

void ReplyPairingTest::greetingAfterTheWaitIsNoReply_data()
{
    QTest::addColumn<Link>("link");
    QTest::newRow("telnet") << Link::Telnet;
    QTest::newRow("poll telnet") << Link::PollTelnet;
    QTest::newRow("ssh") << Link::Ssh;
}

// The greeting comes after the session's greeting wait gave up on it, and is still unread (no
// event has run since) when the first command goes out: it is dropped, not taken as the reply.
void ReplyPairingTest::greetingAfterTheWaitIsNoReply()
{
    QFETCH(Link, link);
    SimulatorProcess sim;
    QVERIFY(sim.start(simTransportArguments(sim) + Temperatures
                      + QStringList{QStringLiteral("--greeting-delay-ms"), QStringLiteral("800")}));
    QTemporaryDir home;
    LinkUnderTest under(link, sim, home.filePath(QStringLiteral("known_hosts")));
    under.setGreetingWait(300);
    QVERIFY(under.open());
    QThread::msleep(1500);  // the greeting arrives meanwhile

    QCOMPARE(under.sendExchanges(), ExpectedReplies);
}

QTEST_GUILESS_MAIN(ReplyPairingTest)
#include "tst_reply_pairing.moc"
