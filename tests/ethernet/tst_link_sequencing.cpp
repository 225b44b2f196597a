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
    QTest::newRow("http") << qint16(ProtocolHttp);
    QTest::newRow("telnet") << qint16(ProtocolTelnet);
    QTest::newRow("ssh") << qint16(ProtocolSsh);
}

void LinkSequencingTest::nestedCommandWaitsItsTurn()
{
    QFETCH(qint16, protocol);
    SimulatorProcess sim;
    QVERIFY(sim.start(simTransportArguments(sim) + QStringList{QStringLiteral("--delay-ms"), QStringLiteral("250")}));
    QTemporaryDir home;
    Etr_Ctrl link;
    aimAtSimulator(link, sim, protocol, home.filePath(QStringLiteral("known_hosts")));
    link.timings.httpTimeoutMs = link.timings.telnetReplyMs = link.timings.sshReplyMs = 3000;
    QCOMPARE(link.isBusy(), false);

    bool busyWhenNested = false;
    QString nestedReply;
    QTimer::singleShot(60, [&] {
        busyWhenNested = link.isBusy();
        link.Send_SCPI(QStringLiteral(":MN?"), nestedReply);
    });
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    QTRY_VERIFY(!nestedReply.isEmpty());  // the nested command may still finish after the outer one

    QCOMPARE(reply, QStringLiteral("SN=11912290001"));
    QCOMPARE(nestedReply, QStringLiteral("MN=KV-X2-24"));
    QVERIFY(busyWhenNested);
    QCOMPARE(link.isBusy(), false);
    QStringList commands;
    for (const QString& line : sim.recordedCommands())
        commands.append(line.section(QLatin1Char('\t'), 1));
    QCOMPARE(commands, (QStringList{QStringLiteral(":SN?"), QStringLiteral(":MN?")}));
}

QTEST_GUILESS_MAIN(LinkSequencingTest)
#include "tst_link_sequencing.moc"
