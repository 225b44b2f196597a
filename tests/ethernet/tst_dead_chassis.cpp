// A chassis whose process dies: the link notices the closed connection at once and reports the
// Ethernet no-answer reply, then the loss (an empty serial number) on the link check the status
// poll uses, over HTTP, Telnet (the main link and the poll's own) and SSH.
#include "EthernetTestSupport.h"

#include "fixtures/ScriptedPrompt.h"
#include "link/LinkContract.h"
#include "link/ethernet/Etr_Ctrl.h"
#include "link/ethernet/Etr_Ctrl2.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

enum class Link { Http, Telnet, PollTelnet, Ssh };
enum class Death { BetweenCommands, WhileReplyIsAwaited };

// Waits that a dead peer must not cost: the reply waits are the link's real ones.
EthernetTimings deadPeerTimings()
{
    EthernetTimings t;
    t.reopenPauseMs = fastTimings().reopenPauseMs;
    return t;
}

}  // namespace

Q_DECLARE_METATYPE(Link)
Q_DECLARE_METATYPE(Death)

class DeadChassisTest : public QObject {
    Q_OBJECT
private slots:
    void killedChassisIsReportedAtOnce_data();
    void killedChassisIsReportedAtOnce();
};

void DeadChassisTest::killedChassisIsReportedAtOnce_data()
{
    QTest::addColumn<Link>("link");
    QTest::addColumn<Death>("death");
    const struct {
        const char* name;
        Link link;
    } links[] = {{"http", Link::Http}, {"telnet", Link::Telnet}, {"poll telnet", Link::PollTelnet}, {"ssh", Link::Ssh}};
    for (const auto& l : links) {
        QTest::addRow("%s: killed between commands", l.name) << l.link << Death::BetweenCommands;
        QTest::addRow("%s: killed while a reply is awaited", l.name) << l.link << Death::WhileReplyIsAwaited;
    }
}

void DeadChassisTest::killedChassisIsReportedAtOnce()
{
    QFETCH(Link, link);
    QFETCH(Death, death);

    SimulatorProcess sim;
    QStringList arguments = simTransportArguments(sim);
    if (death == Death::WhileReplyIsAwaited)
        arguments << QStringLiteral("--delay-ms") << QStringLiteral("3000");
    QVERIFY(sim.start(arguments));
    QTemporaryDir home;
    ScriptedPrompt prompt;
    std::unique_ptr<Etr_Ctrl> main;
    std::unique_ptr<Etr_Ctrl2> poll;
    EthernetLink* under = nullptr;
    if (link == Link::PollTelnet) {
        poll = std::make_unique<Etr_Ctrl2>();
        poll->timings = deadPeerTimings();
        poll->DeviceIPAddress = QStringLiteral("127.0.0.1");
        poll->DeviceTelnetPort = QString::number(sim.port(QStringLiteral("telnet")));
        under = poll.get();
    } else {
        main = std::make_unique<Etr_Ctrl>(LinkOperator{nullptr, &prompt, nullptr});
        const qint16 protocol = link == Link::Http ? ProtocolHttp : link == Link::Ssh ? ProtocolSsh : ProtocolTelnet;
        aimAtSimulator(*main, sim, protocol, home.filePath(QStringLiteral("known_hosts")));
        main->timings = deadPeerTimings();
        under = main.get();
    }
    const QString transport = link == Link::Http ? QStringLiteral("http")
        : link == Link::Ssh                      ? QStringLiteral("ssh")
                                                 : QStringLiteral("telnet");
    QElapsedTimer sinceDeath;
    const auto kill = [&sim, &sinceDeath] {
        sim.process().kill();
        sim.process().waitForFinished(3000);
        sinceDeath.start();
    };

    QString reply;
    QTimer watch;
    if (death == Death::BetweenCommands) {
        under->Send_SCPI(QStringLiteral(":SN?"), reply);
        QCOMPARE(reply, QStringLiteral("SN=11912290001"));
        kill();
    } else {
        // The chassis dies once it holds the command, before its delayed reply goes out.
        QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
            if (sim.recordedCommands().contains(transport + QStringLiteral("\t:SN?"))) {
                watch.stop();
                kill();
            }
        });
        watch.start(5);
    }

    under->Send_SCPI(QStringLiteral(":SN?"), reply);
    QVERIFY(sinceDeath.isValid());
    const qint64 noticedAfter = sinceDeath.elapsed();
    QCOMPARE(reply, QLatin1String(EthernetNoAnswer));
    // Noticed from the closed connection, not after a reply wait (2 s at least) ran out.
    QVERIFY2(noticedAfter < 1500, qPrintable(QStringLiteral("%1 ms after the chassis died").arg(noticedAfter)));
    QVERIFY(!under->isBusy());

    // The link check of the status poll sees the chassis gone: the refused connection is a loss too.
    QCOMPARE(under->GetSN(), QString());
    QVERIFY(!under->isBusy());
    if (link == Link::Ssh)
        QCOMPARE(prompt.texts(),
                 QStringList{QStringLiteral("SSH connection is failed !\r\nplease check the correct "
                                            "SSH port and password !\r\nError -2")});
    else
        QVERIFY(prompt.texts().isEmpty());
}

QTEST_GUILESS_MAIN(DeadChassisTest)
#include "tst_dead_chassis.moc"
