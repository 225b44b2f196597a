/*
 * Runs NetworkDiscovery over real UDP sockets, first against a responder object in the test and
 * then against a simulator process. The tests that expect replies bind the receiver first, hand
 * its port to the answering side and only then search, because the system picks that port during
 * the bind. Prompts are collected by the fixture, where the failure tests read them. Environment
 * variables are shared by the whole process, so a test that changes one puts it back before its
 * first comparison, which could leave the slot early.
 */
#include "fixtures/CoreFixture.h"
#include "fixtures/LoopbackDiscoveryResponder.h"
#include "fixtures/SimulatorProcess.h"
#include "link/discovery/LocalNetwork.h"
#include "link/discovery/NetworkDiscovery.h"

#include <QSignalSpy>
#include <QtTest>

// The search on loopback: the broadcast reaches a responder, accepted replies
// gather in DiscoveryText, the others are dropped.
class TestNetworkDiscovery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void loopbackMask();
    void repliesGatherInArrivalOrder();
    void simulatorAnswers();
    void unknownLocalAddressSendsNothing();
    void busyReplyPortIsReported();
    void portsFromEnvironment_data();
    void portsFromEnvironment();
};

// Qt Test calls this slot before all the others, so they start with the loopback address in place.
void TestNetworkDiscovery::initTestCase()
{
    // Never broadcast beyond loopback, whatever the environment says.
    qputenv("KVX2_DISCOVERY_ADDR", "127.0.0.1");
}

void TestNetworkDiscovery::loopbackMask()
{
    QCOMPARE(LocalNetwork::discoveryAddress(), QStringLiteral("127.0.0.1"));
    QCOMPARE(LocalNetwork::subnetMaskOf(QStringLiteral("127.0.0.1")), QStringLiteral("255.0.0.0"));
    QCOMPARE(LocalNetwork::subnetMaskOf(QStringLiteral("192.0.2.77")), QString());
}

void TestNetworkDiscovery::repliesGatherInArrivalOrder()
{
    CoreFixture f;
    // Text from before the search shows that replies are appended and do not replace what is
    // there.
    f.core.conn.DiscoveryText = QStringLiteral("earlier\r\n");
    NetworkDiscovery discovery(f.core.conn, f.core.prompt);
    LoopbackDiscoveryResponder responder;
    // Reply port 0 asks the system for a free port, so receiverPort() has the real number only
    // after bindReceiver().
    discovery.setPorts(responder.queryPort(), 0);
    QVERIFY(discovery.bindReceiver());
    responder.setReplyPort(discovery.receiverPort());

    const QByteArray first = LoopbackDiscoveryResponder::chassisReply("KV-X24", "11111111", "127.0.0.1", 80, 23, 22);
    const QByteArray stranger = "Model Name: ACME-1\r\nIP Address=127.0.0.3  HTTP: 80\r\n";
    // The model and the address are acceptable here, which leaves the length, over 5000 bytes, as
    // the reason for the drop.
    QByteArray oversized = "Model Name: KV-X\r\nIP Address=127.0.0.4  HTTP: 80\r\n";
    oversized.append(5000, 'x');
    // With no line end and no usable HTTP port this reply is still accepted: its entry is the bare
    // address and its text is kept.
    const QByteArray noCr = "Model Name: KV-X9 IP Address=127.0.0.5  HTTP: xx";
    const QByteArray second = "Model Name: KV-X8\r\nSerial Number: 22222222\r\nIP Address=127.0.0.2  Port: 8080\r\n";
    responder.setReplies({first, stranger, oversized, noCr, second});

    // The spy has to exist before the search, or early signals would go uncounted.
    QSignalSpy accepted(&discovery, &NetworkDiscovery::replyAccepted);
    discovery.search();
    // The last reply in the list is an accepted one, so by the third signal the two refused ones
    // ahead of it have been passed over.
    QTRY_COMPARE(accepted.size(), 3);

    QCOMPARE(responder.queries, QByteArrayList{QByteArray("KVX2-SERIES?")});
    QCOMPARE(accepted.at(0).at(1).toString(), QStringLiteral("127.0.0.1:80 Telnet: 23 SSH: 22"));
    QCOMPARE(accepted.at(1).at(1).toString(), QStringLiteral("127.0.0.5"));
    QCOMPARE(accepted.at(2).at(1).toString(), QStringLiteral("127.0.0.2:8080 Telnet: 23"));
    // A line end is added after each accepted reply, even one that already has its own; for noCr
    // it is the only one.
    QCOMPARE(f.core.conn.DiscoveryText, QStringLiteral("earlier\r\n") + QString::fromLatin1(first + "\r\n" + noCr
                                                                                            + "\r\n" + second + "\r\n"));
    QVERIFY(f.prompt.shown.isEmpty());

    discovery.closeReceiver();
    QVERIFY(!discovery.receiverBound());
}

void TestNetworkDiscovery::simulatorAnswers()
{
    CoreFixture f;
    NetworkDiscovery discovery(f.core.conn, f.core.prompt);
    // Each side needs the other's port. Query port 1 only fills the place until the simulator,
    // started with the receiver's port, has reported its own; nothing is sent before that.
    discovery.setPorts(1, 0);
    QVERIFY(discovery.bindReceiver());
    SimulatorProcess sim;
    QVERIFY(sim.start({QStringLiteral("--udp"), QStringLiteral("--udp-port"), QStringLiteral("0"),
                       QStringLiteral("--udp-reply-port"), QString::number(discovery.receiverPort()),
                       QStringLiteral("--http"), QStringLiteral("0"), QStringLiteral("--telnet"), QStringLiteral("0"),
                       QStringLiteral("--ip"), QStringLiteral("127.0.0.1")}));
    // Passing the bound port again changes the query port and leaves the reply port as it is.
    discovery.setPorts(sim.port(QStringLiteral("udp")), discovery.receiverPort());

    QSignalSpy accepted(&discovery, &NetworkDiscovery::replyAccepted);
    discovery.search();
    QTRY_COMPARE(accepted.size(), 1);
    const QString entry = accepted.first().at(1).toString();
    const QString expectedStart = QStringLiteral("127.0.0.1:") + sim.endpoint(QStringLiteral("http"))
        + QStringLiteral(" Telnet: ") + sim.endpoint(QStringLiteral("telnet")) + QStringLiteral(" SSH: ");
    QVERIFY2(entry.startsWith(expectedStart), qPrintable(entry));
    QVERIFY(f.core.conn.DiscoveryText.startsWith(QStringLiteral("Model Name: ")));
    // The first of the two line ends is the reply's own, the second is the one added when it is
    // stored.
    QVERIFY(f.core.conn.DiscoveryText.endsWith(QStringLiteral("\r\n\r\n")));
}

void TestNetworkDiscovery::unknownLocalAddressSendsNothing()
{
    qputenv("KVX2_DISCOVERY_ADDR", "192.0.2.77");
    CoreFixture f;
    NetworkDiscovery discovery(f.core.conn, f.core.prompt);
    discovery.setPorts(1, 0);
    discovery.search();
    // Restored ahead of the comparison, since a failing QCOMPARE returns at once and would leave
    // the wrong address to later tests.
    qputenv("KVX2_DISCOVERY_ADDR", "127.0.0.1");

    QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("No local network interface has the address 192.0.2.77")});
}

void TestNetworkDiscovery::busyReplyPortIsReported()
{
    // The socket occupies its port until the slot ends, so the receiver's bind to the same number
    // has to fail.
    QUdpSocket holder;
    QVERIFY(holder.bind(QHostAddress::AnyIPv4, 0));
    CoreFixture f;
    NetworkDiscovery discovery(f.core.conn, f.core.prompt);
    discovery.setPorts(1, holder.localPort());
    QVERIFY(!discovery.bindReceiver());
    QCOMPARE(f.prompt.shown.size(), 1);
    QVERIFY(!f.prompt.shown.first().text.isEmpty());
}


void TestNetworkDiscovery::portsFromEnvironment_data()
{
    QTest::addColumn<QByteArray>("queryText");
    QTest::addColumn<QByteArray>("replyText");
    QTest::addColumn<int>("query");
    QTest::addColumn<bool>("anyReplyPort");
    QTest::newRow("moved") << QByteArray("4321") << QByteArray("0") << 4321 << true;
    QTest::newRow("unset") << QByteArray() << QByteArray() << int(NetworkDiscovery::DefaultQueryPort) << false;
    // 0 is refused as a query port, because a datagram needs a real destination, but is valid as a
    // reply port, where it means any free one.
    QTest::newRow("query 0 is no port") << QByteArray("0") << QByteArray("x") << int(NetworkDiscovery::DefaultQueryPort) << false;
    // Cut to 16 bits, 70000 would become 4464 and 65536 would become 0, which would pass for "any
    // free port". Both fall back to the defaults instead.
    QTest::newRow("beyond 16 bits") << QByteArray("70000") << QByteArray("65536") << int(NetworkDiscovery::DefaultQueryPort) << false;
}

void TestNetworkDiscovery::portsFromEnvironment()
{
    QFETCH(QByteArray, queryText);
    QFETCH(QByteArray, replyText);
    QFETCH(int, query);
    QFETCH(bool, anyReplyPort);
    const QByteArray savedReply = qgetenv("KVX2_DISCOVERY_REPLY_PORT");
    qputenv("KVX2_DISCOVERY_QUERY_PORT", queryText);
    qputenv("KVX2_DISCOVERY_REPLY_PORT", replyText);
    CoreFixture f;
    // The variables are reset right after this line, so the expected ports appear only if the
    // constructor reads them.
    NetworkDiscovery discovery(f.core.conn, f.core.prompt);
    qunsetenv("KVX2_DISCOVERY_QUERY_PORT");
    // A variable that was unset comes back empty, which gives the default port just the same, as
    // the "unset" row shows.
    qputenv("KVX2_DISCOVERY_REPLY_PORT", savedReply);
    QCOMPARE(int(discovery.queryPort()), query);
    // Before binding, the receiver port is the configured one.
    QCOMPARE(discovery.receiverPort(), anyReplyPort ? quint16(0) : NetworkDiscovery::DefaultReplyPort);
}

QTEST_GUILESS_MAIN(TestNetworkDiscovery)
#include "tst_networkdiscovery.moc"
