/*
 * Checks how a discovery search sends its query, which replies it takes and how it lists them. A
 * test binds the receiver first, hands its port to a responder or to the simulator, and then calls
 * search. An accepted reply shows up twice: as a replyAccepted signal, whose arguments 1, 2 and 3
 * are read here as the listed entry, the serial number and the model, and as text added to
 * DiscoveryText. The tests share the process environment, which picks the local address and the
 * ports, so a test that changes it puts it back before its first comparison.
 */
#include "fixtures/CoreFixture.h"
#include "fixtures/LoopbackDiscoveryResponder.h"
#include "fixtures/SimulatorProcess.h"
#include "link/discovery/LocalNetwork.h"
#include "link/discovery/NetworkDiscovery.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A search whose query reaches a loopback responder and whose replies come back to it; dropped
// replies are logged.
struct LoopbackSearch {
    // Declared first because the discovery below is built from its connection, prompt and log;
    // members are created in this order and destroyed in reverse.
    CoreFixture f;
    NetworkDiscovery discovery{f.core.conn, f.core.prompt, &f.core.log};
    LoopbackDiscoveryResponder responder;

    bool bind()
    {
        // Reply port 0 lets the system choose a free one. The number is known only after binding,
        // so the responder can be told where to answer only afterwards.
        discovery.setPorts(responder.queryPort(), 0);
        if (!discovery.bindReceiver())
            return false;
        responder.setReplyPort(discovery.receiverPort());
        return true;
    }
};

// Whether the last reply accepted so far came from the chassis with `serial`.
bool lastAcceptedIs(const QSignalSpy& accepted, const char* serial)
{
    // The test for an empty list comes first, since last() needs an element. This is also false
    // while replies are still arriving, which makes it fit for a QTRY_VERIFY.
    return !accepted.isEmpty() && accepted.last().at(2).toString() == QLatin1String(serial);
}

}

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
    void hostileReplies_data();
    void hostileReplies();
    void repeatedReplyIsListedOnce();
};

// Qt Test runs this once before the other slots.
void TestNetworkDiscovery::initTestCase()
{
    // Never broadcast beyond loopback, whatever the environment says.
    qputenv("KVX2_DISCOVERY_ADDR", "127.0.0.1");
}

void TestNetworkDiscovery::loopbackMask()
{
    QCOMPARE(LocalNetwork::discoveryAddress(), QStringLiteral("127.0.0.1"));
    QCOMPARE(LocalNetwork::subnetMaskOf(QStringLiteral("127.0.0.1")), QStringLiteral("255.0.0.0"));
    // An address from a range reserved for documentation, which no interface here should have. The
    // answer is then an empty string.
    QCOMPARE(LocalNetwork::subnetMaskOf(QStringLiteral("192.0.2.77")), QString());
}

// Sends five replies to one query, of which the first, the fourth and the fifth are to be
// accepted.
void TestNetworkDiscovery::repliesGatherInArrivalOrder()
{
    CoreFixture f;
    // Text already there has to survive the search, which adds to it.
    f.core.conn.DiscoveryText = QStringLiteral("earlier\r\n");
    NetworkDiscovery discovery(f.core.conn, f.core.prompt);
    LoopbackDiscoveryResponder responder;
    discovery.setPorts(responder.queryPort(), 0);
    QVERIFY(discovery.bindReceiver());
    responder.setReplyPort(discovery.receiverPort());

    const QByteArray first = LoopbackDiscoveryResponder::chassisReply("KV-X24", "11111111", "127.0.0.1", 80, 23, 22);
    // Well formed apart from the model, which is not one of the KV-X names the other replies
    // carry, so it is dropped.
    const QByteArray stranger = "Model Name: ACME-1\r\nIP Address=127.0.0.3  HTTP: 80\r\n";
    QByteArray oversized = "Model Name: KV-X\r\nIP Address=127.0.0.4  HTTP: 80\r\n";
    // It starts like a reply that would be listed; the 5000 extra bytes are what gets it dropped.
    oversized.append(5000, 'x');
    // Has no line ends and no usable HTTP port, and is still accepted. Its entry is the address
    // alone.
    const QByteArray noCr = "Model Name: KV-X9 IP Address=127.0.0.5  HTTP: xx";
    // Gives its port under the label "Port:" and names no Telnet port. The entry is expected to
    // read 8080 and to show 23 for Telnet.
    const QByteArray second = "Model Name: KV-X8\r\nSerial Number: 22222222\r\nIP Address=127.0.0.2  Port: 8080\r\n";
    responder.setReplies({first, stranger, oversized, noCr, second});

    QSignalSpy accepted(&discovery, &NetworkDiscovery::replyAccepted);
    discovery.search();
    QTRY_COMPARE(accepted.size(), 3);

    // One search sends one query, with exactly this text.
    QCOMPARE(responder.queries, QByteArrayList{QByteArray("KVX2-SERIES?")});
    QCOMPARE(accepted.at(0).at(1).toString(), QStringLiteral("127.0.0.1:80 Telnet: 23 SSH: 22"));
    QCOMPARE(accepted.at(1).at(1).toString(), QStringLiteral("127.0.0.5"));
    QCOMPARE(accepted.at(2).at(1).toString(), QStringLiteral("127.0.0.2:8080 Telnet: 23"));
    // Accepted replies are kept whole, each followed by one more line end, in the order they came.
    // The stranger and the oversized reply leave nothing behind.
    QCOMPARE(f.core.conn.DiscoveryText, QStringLiteral("earlier\r\n") + QString::fromLatin1(first + "\r\n" + noCr
                                                                                            + "\r\n" + second + "\r\n"));
    QVERIFY(f.prompt.shown.isEmpty());

    discovery.closeReceiver();
    QVERIFY(!discovery.receiverBound());
}

// Runs the search against the simulator in place of the scripted responder, which shows that the
// two agree on the query and the form of the reply.
void TestNetworkDiscovery::simulatorAnswers()
{
    CoreFixture f;
    NetworkDiscovery discovery(f.core.conn, f.core.prompt);
    // The simulator needs the reply port on its command line, so the receiver is bound before the
    // simulator exists. The query port 1 only fills the place until the real one is known.
    discovery.setPorts(1, 0);
    QVERIFY(discovery.bindReceiver());
    SimulatorProcess sim;
    QVERIFY(sim.start({QStringLiteral("--udp"), QStringLiteral("--udp-port"), QStringLiteral("0"),
                       QStringLiteral("--udp-reply-port"), QString::number(discovery.receiverPort()),
                       QStringLiteral("--http"), QStringLiteral("0"), QStringLiteral("--telnet"), QStringLiteral("0"),
                       QStringLiteral("--ip"), QStringLiteral("127.0.0.1")}));
    // The simulator chose its own UDP port, known only now. The reply port is passed again
    // unchanged, as the receiver is already bound to it.
    discovery.setPorts(sim.port(QStringLiteral("udp")), discovery.receiverPort());

    QSignalSpy accepted(&discovery, &NetworkDiscovery::replyAccepted);
    discovery.search();
    QTRY_COMPARE(accepted.size(), 1);
    const QString entry = accepted.first().at(1).toString();
    const QString expectedStart = QStringLiteral("127.0.0.1:") + sim.endpoint(QStringLiteral("http"))
        + QStringLiteral(" Telnet: ") + sim.endpoint(QStringLiteral("telnet")) + QStringLiteral(" SSH: ");
    QVERIFY2(entry.startsWith(expectedStart), qPrintable(entry));
    QVERIFY(f.core.conn.DiscoveryText.startsWith(QStringLiteral("Model Name: ")));
    // The reply ends with a line end of its own, and the listing adds a second.
    QVERIFY(f.core.conn.DiscoveryText.endsWith(QStringLiteral("\r\n\r\n")));
}

void TestNetworkDiscovery::unknownLocalAddressSendsNothing()
{
    qputenv("KVX2_DISCOVERY_ADDR", "192.0.2.77");
    CoreFixture f;
    NetworkDiscovery discovery(f.core.conn, f.core.prompt);
    discovery.setPorts(1, 0);
    discovery.search();
    // Put back before the comparison, because a failing QCOMPARE returns at once and would leave
    // the wrong address to the tests that follow.
    qputenv("KVX2_DISCOVERY_ADDR", "127.0.0.1");

    QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("No local network interface has the address 192.0.2.77")});
}

void TestNetworkDiscovery::busyReplyPortIsReported()
{
    // Holds a port chosen by the system for the length of the test, so that binding the receiver
    // to the same one has to fail.
    QUdpSocket holder;
    QVERIFY(holder.bind(QHostAddress::AnyIPv4, 0));
    CoreFixture f;
    NetworkDiscovery discovery(f.core.conn, f.core.prompt);
    discovery.setPorts(1, holder.localPort());
    QVERIFY(!discovery.bindReceiver());
    QCOMPARE(f.prompt.shown.size(), 1);
    // Only the presence of a text is checked, not its wording.
    QVERIFY(!f.prompt.shown.first().text.isEmpty());
}


// A port is taken from the environment when it is a number a port can have, and otherwise the
// default applies. Reply port 0 is allowed and means a port chosen by the system; query port 0 is
// not, since nothing can be sent there.
void TestNetworkDiscovery::portsFromEnvironment_data()
{
    QTest::addColumn<QByteArray>("queryText");
    QTest::addColumn<QByteArray>("replyText");
    QTest::addColumn<int>("query");
    QTest::addColumn<bool>("anyReplyPort");
    QTest::newRow("moved") << QByteArray("4321") << QByteArray("0") << 4321 << true;
    QTest::newRow("unset") << QByteArray() << QByteArray() << int(NetworkDiscovery::DefaultQueryPort) << false;
    QTest::newRow("query 0 is no port") << QByteArray("0") << QByteArray("x") << int(NetworkDiscovery::DefaultQueryPort) << false;
    // Both are just too large for 16 bits. Cut to 16 bits, 65536 would become 0 and pass for a
    // free choice of port, so the range must be checked before the number is narrowed.
    QTest::newRow("beyond 16 bits") << QByteArray("70000") << QByteArray("65536") << int(NetworkDiscovery::DefaultQueryPort) << false;
}

void TestNetworkDiscovery::portsFromEnvironment()
{
    QFETCH(QByteArray, queryText);
    QFETCH(QByteArray, replyText);
    QFETCH(int, query);
    QFETCH(bool, anyReplyPort);
    // Kept because the test run may have been given a reply port of its own.
    const QByteArray savedReply = qgetenv("KVX2_DISCOVERY_REPLY_PORT");
    qputenv("KVX2_DISCOVERY_QUERY_PORT", queryText);
    qputenv("KVX2_DISCOVERY_REPLY_PORT", replyText);
    CoreFixture f;
    NetworkDiscovery discovery(f.core.conn, f.core.prompt);
    // The constructor has read both variables by now, so they can be reset before the first
    // comparison, which might leave the function early.
    qunsetenv("KVX2_DISCOVERY_QUERY_PORT");
    qputenv("KVX2_DISCOVERY_REPLY_PORT", savedReply);
    QCOMPARE(int(discovery.queryPort()), query);
    // Before binding, the receiver port is the configured one.
    QCOMPARE(discovery.receiverPort(), anyReplyPort ? quint16(0) : NetworkDiscovery::DefaultReplyPort);
}

// Replies that name no address to reach, or ports no socket has, are dropped and logged;
// names from outside are listed on one printable line.
void TestNetworkDiscovery::hostileReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("entry");  // empty: dropped
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("logged");  // what the log says of a dropped reply

    // Builds a complete reply in which a row replaces just the parts it is about; SSH port and
    // model have usual values unless given.
    const auto reply = [](const QByteArray& ip, const QByteArray& http, const QByteArray& telnet,
                          const QByteArray& ssh = "22", const QByteArray& model = "KV-X24") {
        return "Model Name: " + model + "\r\nSerial Number: 11111111\r\nIP Address=" + ip + "  HTTP: " + http
            + " Telnet: " + telnet + " SSH: " + ssh + "\r\nSubnet Mask= 255.0.0.0\r\nMac Address= 02-00\r\n";
    };
    const auto listed = [](const char* name, const QByteArray& reply, const QString& entry, const QString& model) {
        QTest::newRow(name) << reply << entry << model << QString();
    };
    const auto dropped = [](const char* name, const QByteArray& reply, const QString& logged) {
        QTest::newRow(name) << reply << QString() << QString() << logged;
    };
    // 1 and 65535 are the ends of the valid range and are both accepted.
    listed("every port at its edge", reply("127.0.0.9", "65535", "1", "65535"), "127.0.0.9:65535 Telnet: 1 SSH: 65535",
           "KV-X24");
    // Text that is no number at all leaves the address listed without ports, whereas a number
    // outside the range, as in the rows below, drops the whole reply.
    listed("HTTP port xx: the address alone", reply("127.0.0.9", "xx", "23"), "127.0.0.9", "KV-X24");
    dropped("HTTP port 99999999", reply("127.0.0.9", "99999999", "23"),
            "its HTTP port \"99999999\" is outside 1..65535");
    dropped("HTTP port 0", reply("127.0.0.9", "0", "23"), "its HTTP port \"0\" is outside 1..65535");
    dropped("Telnet port -4", reply("127.0.0.9", "80", "-4"), "its Telnet port \"-4\" is outside 1..65535");
    // A sign is refused even though the value behind it would be a valid port.
    dropped("Telnet port +23", reply("127.0.0.9", "80", "+23"), "its Telnet port \"+23\" is outside 1..65535");
    dropped("SSH port 65536", reply("127.0.0.9", "80", "23", "65536"), "its SSH port \"65536\" is outside 1..65535");
    // A label with nothing after it counts as a bad port. A reply with no SSH label at all is
    // accepted, as the test of the arrival order shows.
    dropped("SSH label without a port", reply("127.0.0.9", "80", "23", ""), "its SSH port \"\" is outside 1..65535");
    // The log quotes the first 40 characters and then \"...\", so a long reply cannot fill it.
    dropped("address of 3,733 nines", reply(QByteArray(3733, '9'), "80", "23"),
            "its address \"" + QString(40, QLatin1Char('9')) + "...\" is no IPv4 address");
    dropped("five octets", reply("127.0.0.9.1", "80", "23"), "its address \"127.0.0.9.1\" is no IPv4 address");
    dropped("octet 256", reply("127.0.0.256", "80", "23"), "its address \"127.0.0.256\" is no IPv4 address");
    dropped("leading zero", reply("127.0.0.011", "80", "23"), "its address \"127.0.0.011\" is no IPv4 address");
    dropped("host name", reply("chassis.lab", "80", "23"), "its address \"chassis.lab\" is no IPv4 address");
    dropped("no address", QByteArray("Model Name: KV-X24\r\nSerial Number: 1\r\nHTTP: 80\r\n"),
            "its address \"\" is no IPv4 address");
    // The model ends at the first line feed, so the lines after it do not reach the list.
    listed("model with extra lines", reply("127.0.0.9", "80", "23", "22", "KV-X24\n1\n0\n1"),
           "127.0.0.9:80 Telnet: 23 SSH: 22", "KV-X24");
    // Escape and bell vanish, the tab becomes a blank, and the byte 0x85 ends the line, so the B
    // after it is missing from the model. That B is a separate literal because it is a hex digit
    // and would otherwise be read as part of the escape.
    listed("model with control characters",
           reply("127.0.0.9", "80", "23", "22", QByteArray("KV-\x1b[7mX24\x07\tA\x85") + "B"),
           "127.0.0.9:80 Telnet: 23 SSH: 22", "KV-[7mX24 A");
}

void TestNetworkDiscovery::hostileReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, entry);
    QFETCH(QString, model);
    QFETCH(QString, logged);

    LoopbackSearch search;
    QVERIFY(search.bind());
    CoreFixture& f = search.f;
    NetworkDiscovery& discovery = search.discovery;
    LoopbackDiscoveryResponder& responder = search.responder;
    // A good reply after it: once that has come, the one before has been taken or dropped.
    const QByteArray last = LoopbackDiscoveryResponder::chassisReply("KV-X8", "22222222", "127.0.0.2", 80, 23, 22);
    responder.setReplies({reply, last});

    QSignalSpy accepted(&discovery, &NetworkDiscovery::replyAccepted);
    discovery.search();
    QTRY_VERIFY(lastAcceptedIs(accepted, "22222222"));

    const QString log = f.logText();
    // An empty entry marks a row whose reply must be dropped: the good reply is then the only one
    // in the signals and in the text, and the log gives the reason.
    if (entry.isEmpty()) {
        QCOMPARE(accepted.size(), 1);
        QCOMPARE(f.core.conn.DiscoveryText, QString::fromLatin1(last + "\r\n"));
        // The address in the log is the sender's, here the responder on loopback, and not the one
        // claimed in the reply.
        QVERIFY2(log.contains(QStringLiteral("Discovery reply from 127.0.0.1 dropped: ") + logged), qPrintable(log));
    } else {
        QCOMPARE(accepted.size(), 2);
        QCOMPARE(accepted.first().at(1).toString(), entry);
        QCOMPARE(accepted.first().at(3).toString(), model);
        QVERIFY2(!log.contains(QStringLiteral("Discovery reply")), qPrintable(log));
    }
    QVERIFY(f.prompt.shown.isEmpty());
}

void TestNetworkDiscovery::repeatedReplyIsListedOnce()
{
    LoopbackSearch search;
    QVERIFY(search.bind());
    CoreFixture& f = search.f;
    NetworkDiscovery& discovery = search.discovery;
    LoopbackDiscoveryResponder& responder = search.responder;
    const QByteArray chassis = LoopbackDiscoveryResponder::chassisReply("KV-X8", "33333333", "127.0.0.3", 80, 23, 22);
    // Ten equal replies to one query, as if the same chassis had answered over and over.
    QByteArrayList replies(10, chassis);
    // The same chassis at another address, and another chassis at the same address, are others.
    replies << LoopbackDiscoveryResponder::chassisReply("KV-X8", "33333333", "127.0.0.4", 80, 23, 22)
            << LoopbackDiscoveryResponder::chassisReply("KV-X8", "44444444", "127.0.0.3", 80, 23, 22) << chassis
            << LoopbackDiscoveryResponder::chassisReply("KV-X8", "55555555", "127.0.0.5", 80, 23, 22);
    responder.setReplies(replies);

    QSignalSpy accepted(&discovery, &NetworkDiscovery::replyAccepted);
    discovery.search();
    QTRY_VERIFY(lastAcceptedIs(accepted, "55555555"));
    QStringList listed;
    // Puts serial number and entry into one string, the two things that together make a chassis
    // count as different.
    for (const QList<QVariant>& signal : std::as_const(accepted))
        listed += signal.at(2).toString() + QLatin1Char(' ') + signal.at(1).toString();
    // Four entries from fourteen replies. The chassis sent once more after two others is not
    // listed again, so a comparison with the previous reply alone would not do.
    QCOMPARE(listed,
             QStringList({"33333333 127.0.0.3:80 Telnet: 23 SSH: 22", "33333333 127.0.0.4:80 Telnet: 23 SSH: 22",
                          "44444444 127.0.0.3:80 Telnet: 23 SSH: 22", "55555555 127.0.0.5:80 Telnet: 23 SSH: 22"}));
    QCOMPARE(f.core.conn.DiscoveryText.count(QStringLiteral("Model Name:")), 4);

    // A new search lists every chassis anew, once again.
    accepted.clear();
    const QByteArray other = LoopbackDiscoveryResponder::chassisReply("KV-X8", "66666666", "127.0.0.6", 80, 23, 22);
    // The chassis from the first search comes twice and a new one once. Two entries are expected,
    // so what was seen is forgotten between searches but not within one.
    responder.setReplies({chassis, chassis, other});
    discovery.search();
    QTRY_VERIFY(lastAcceptedIs(accepted, "66666666"));
    QCOMPARE(accepted.size(), 2);
    QCOMPARE(accepted.first().at(2).toString(), QStringLiteral("33333333"));
}

// Sockets and signals need an event loop but no windows, so this runs with a QCoreApplication and
// without a display.
QTEST_GUILESS_MAIN(TestNetworkDiscovery)
#include "tst_networkdiscovery.moc"
