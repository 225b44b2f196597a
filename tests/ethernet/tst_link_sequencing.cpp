// Events run while a link waits, so a second command can start in the middle
// of an exchange; it must wait its turn and both must get their own reply.
#include "EthernetTestSupport.h"

#include "link/ethernet/Etr_Ctrl.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class LinkSequencingTest : public QObject {
    Q_OBJECT
private slots:
    void nestedCommandWaitsItsTurn_data();
    void nestedCommandWaitsItsTurn();
};

void LinkSequencingTest::nestedCommandWaitsItsTurn_data()
{
    QTest::addColumn<qint16>("protocol");
    QTest::addColumn<bool>("sessionOpenFirst");  // else the nested command comes while the session opens
    QTest::newRow("http") << qint16(ProtocolHttp) << true;
    QTest::newRow("telnet") << qint16(ProtocolTelnet) << true;
    QTest::newRow("ssh") << qint16(ProtocolSsh) << true;
    QTest::newRow("telnet, while opening") << qint16(ProtocolTelnet) << false;
    QTest::newRow("ssh, while opening") << qint16(ProtocolSsh) << false;
}

void LinkSequencingTest::nestedCommandWaitsItsTurn()
{
    QFETCH(qint16, protocol);
    QFETCH(bool, sessionOpenFirst);
    SimulatorProcess sim;
    QVERIFY(sim.start(simTransportArguments(sim) + QStringList{QStringLiteral("--delay-ms"), QStringLiteral("250")}));
    QTemporaryDir home;
    Etr_Ctrl link;
    aimAtSimulator(link, sim, protocol, home.filePath(QStringLiteral("known_hosts")));
    link.timings.httpTimeoutMs = link.timings.telnetReplyMs = link.timings.sshReplyMs = 3000;
    QCOMPARE(link.isBusy(), false);
    if (sessionOpenFirst && protocol == ProtocolTelnet)
        QCOMPARE(link.OpenTelNet(), qint16(1));
    if (sessionOpenFirst && protocol == ProtocolSsh)
        QCOMPARE(link.OpenSSH(), 1);
    // The nested command comes while the session opens, or in the middle of the (delayed) exchange.
    const int nestedAfterMs = sessionOpenFirst ? 60 : 1;

    bool busyWhenNested = false;
    QString nestedReply;
    QTimer::singleShot(nestedAfterMs, [&] {
        busyWhenNested = link.isBusy();
        link.Send_SCPI(QStringLiteral(":MN?"), nestedReply);
    });
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    // The nested command ran inside the first one's wait, so both are done here.

    QCOMPARE(reply, QStringLiteral("SN=11912290001"));
    QCOMPARE(nestedReply, QStringLiteral("MN=KV-X2-24"));
    QVERIFY(busyWhenNested);
    QCOMPARE(link.isBusy(), false);
    QStringList commands;
    for (const QString& line : sim.recordedCommands())
        commands.append(line.section(QLatin1Char('\t'), 1));
    if (sessionOpenFirst) {
        // The nested command came in the middle of the first exchange and went after it.
        QCOMPARE(commands, (QStringList{QStringLiteral(":SN?"), QStringLiteral(":MN?")}));
    } else {
        // Which goes first depends on how far the first command had come; each goes once.
        commands.sort();
        QCOMPARE(commands, (QStringList{QStringLiteral(":MN?"), QStringLiteral(":SN?")}));
    }
}

QTEST_GUILESS_MAIN(LinkSequencingTest)
#include "tst_link_sequencing.moc"
