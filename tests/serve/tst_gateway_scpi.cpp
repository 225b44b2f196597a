// The gateway's SCPI face against a real instrument client (PyVISA-py), in front of a simulated
// USB chassis: replies, many clients at once, clients that misbehave or leave, who is let in,
// and a chassis that goes and comes back.
#include "GatewayChassis.h"
#include "GatewayProcess.h"
#include "fixtures/SimulatorProcess.h"

#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

// A raw socket client, for what PyVISA cannot do: choose its own address, send odd line ends.
struct RawClient {
    QTcpSocket socket;

    // The address is bound before connecting, because it is what the gateway's allow list judges.
    // Success means only that TCP connected: a client that is refused gets this far too.
    bool open(quint16 port, const QString& from = QStringLiteral("127.0.0.1"))
    {
        if (!socket.bind(QHostAddress(from), 0))
            return false;
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(10000);
    }
    // The next line (without LF), or nullopt when the gateway closed the connection first.
    std::optional<QByteArray> line()
    {
        // A reply may arrive together with the close, so the buffer is looked at once more after a
        // failed wait. Twenty seconds of silence also give nullopt. Only the LF is cut, so a CR
        // before it stays in the result.
        while (!socket.canReadLine()) {
            if (socket.state() != QAbstractSocket::ConnectedState || !socket.waitForReadyRead(20000))
                return socket.canReadLine() ? std::optional<QByteArray>(socket.readLine().chopped(1)) : std::nullopt;
        }
        return socket.readLine().chopped(1);
    }
    // Whether the gateway closed the connection (waiting as long as it takes).
    bool closedByPeer()
    {
        // Gives up with false when the connection is still open after a wait of twenty seconds.
        while (socket.state() == QAbstractSocket::ConnectedState)
            if (!socket.waitForDisconnected(20000))
                return false;
        return true;
    }
};

}

// Most tests go through startGateway() and then talk to the SCPI face, by PyVISA-py for ordinary
// use and by RawClient for the rest. What got through to the chassis is read back from the
// simulator.
class TestGatewayScpi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void replies_data();
    void replies();
    void lineEnds_data();
    void lineEnds();
    void tenClientsAtOnce();
    void clientLeavesMidCommand();
    void clientThatDoesNotRead();
    void longLines_data();
    void longLines();
    void allowList_data();
    void allowList();
    void startUpWarning_data();
    void startUpWarning();
    void maxClients();
    void lostAndReturningChassis();
    void stops_data();
    void stops();

private:
    // Starts the simulated chassis and then the gateway on it, with the SCPI face on a free port;
    // `faces` has to name every face that is to come up.
    bool startGateway(const QStringList& serveOptions = {}, const QStringList& faces = {QStringLiteral("scpi")});

    QTemporaryDir dir_;
    std::unique_ptr<SimulatorProcess> sim_;
    std::unique_ptr<GatewayProcess> gateway_;
    // Options for the simulator, read by startGateway(), so a test has to set them before that
    // call.
    QStringList simOptions_;
};

void TestGatewayScpi::initTestCase()
{
    // A failure here ends the run before the first test, with one clear message in place of a
    // failed client in every test. The same Python is asked that GatewayProcess names.
    QProcess probe;
    probe.start(GatewayProcess::python(), {QStringLiteral("-c"), QStringLiteral("import pyvisa, pyvisa_py")});
    QVERIFY2(probe.waitForFinished(60000) && probe.exitCode() == 0,
             "PyVISA-py (python3-pyvisa-py) is needed: " + probe.readAllStandardError());
}

void TestGatewayScpi::init()
{
    sim_ = std::make_unique<SimulatorProcess>();
    gateway_ = std::make_unique<GatewayProcess>();
    // Otherwise the reply delay of one test would slow down all that follow.
    simOptions_.clear();
}

void TestGatewayScpi::cleanup()
{
    // Every run ends as a stop asks: cleanly, with status 0.
    if (gateway_)
        QVERIFY2(gateway_->stop() == 0, qPrintable(gateway_->errors()));
    // stops() has already ended and dropped its gateway, which is why the pointer is tested before
    // the stop.
    gateway_.reset();
    sim_.reset();
}

bool TestGatewayScpi::startGateway(const QStringList& serveOptions, const QStringList& faces)
{
    // The chassis comes first, since the gateway is told to open it by its serial number.
    if (!GatewayChassis::start(*sim_, dir_.filePath(QStringLiteral("hid.sock")), simOptions_))
        return false;
    const QStringList arguments = QStringList{QStringLiteral("--usb"), GatewayChassis::Serial, QStringLiteral("serve"),
                                              QStringLiteral("--scpi"), QStringLiteral("0")}
        + serveOptions;
    // The caller sees only false, so the gateway's own words are printed here, while they are at
    // hand.
    if (!gateway_->start(arguments, faces)) {
        qWarning("%s", qPrintable(gateway_->errors()));
        return false;
    }
    return true;
}

void TestGatewayScpi::replies_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<QString>("received");  // a command the chassis is to have received once; empty: none

    QTest::newRow("identity") << QStringList{"*IDN?"} << QStringList{GatewayChassis::identity()} << QString();
    QTest::newRow("identity in small letters")
        << QStringList{"*idn?"} << QStringList{GatewayChassis::identity()} << QString();
    QTest::newRow("a query") << QStringList{":SP4T:3:STATE?"} << QStringList{"1"} << ":SP4T:3:STATE?";
    // The first "1" confirms the set; the "3" is the state read back, which shows that the set
    // took effect.
    QTest::newRow("a set, then its query")
        << QStringList{":SP4T:2:STATE:3", ":SP4T:2:STATE?"} << QStringList{"1", "3"} << ":SP4T:2:STATE:3";
    QTest::newRow("the chassis' serial number")
        << QStringList{":SN?"} << QStringList{"SN=" + GatewayChassis::Serial} << ":SN?";
    // The chassis' refusal is passed on as an ordinary reply, and the command does reach it.
    QTest::newRow("a command the chassis does not know")
        << QStringList{":NO:SUCH:THING"} << QStringList{"Unrecognized Command"} << ":NO:SUCH:THING";
}

void TestGatewayScpi::replies()
{
    QFETCH(QStringList, commands);
    QFETCH(QStringList, replies);
    QFETCH(QString, received);
    QVERIFY(startGateway());
    // The gateway reads the slots' states itself as it starts.
    const qsizetype before = received.isEmpty() ? 0 : GatewayChassis::received(*sim_, received).size();

    const GatewayProcess::Run run = gateway_->runClient(QStringList{QStringLiteral("query")} + commands);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Compared as a whole list, so a reply too many or in the wrong place fails as well.
    QCOMPARE(run.lines(), replies);
    // One more than before, no matter how often the gateway had asked the same at start-up: the
    // command was neither answered from memory nor sent twice.
    if (!received.isEmpty())
        QCOMPARE(GatewayChassis::received(*sim_, received).size(), before + 1);
    // The identity is the gateway's own answer: nothing of it reaches the chassis.
    QVERIFY(GatewayChassis::received(*sim_, QStringLiteral("IDN")).isEmpty());
}

void TestGatewayScpi::lineEnds_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QList<QByteArray>>("replies");

    QTest::newRow("LF") << QByteArray(":SP4T:1:STATE?\n") << QList<QByteArray>{"1"};
    QTest::newRow("CR LF") << QByteArray(":SP4T:1:STATE?\r\n") << QList<QByteArray>{"1"};
    QTest::newRow("two commands in one write")
        << QByteArray(":SP4T:1:STATE:2\n:SP4T:1:STATE?\r\n") << QList<QByteArray>{"1", "2"};
    // Empty lines, one with only a CR and one of blanks are skipped without a reply. If one were
    // answered, that answer would come first, where "1" is expected.
    QTest::newRow("blank lines are no commands") << QByteArray("\n\r\n  \n:SP4T:1:STATE?\n") << QList<QByteArray>{"1"};
    // The gateway answers *IDN? itself and could do so at once, but the reply has to wait for that
    // of the set before it: "1", the identity, then "4".
    QTest::newRow("the identity keeps its place in the order")
        << QByteArray(":SP4T:1:STATE:4\n*IDN?\n:SP4T:1:STATE?\n")
        << QList<QByteArray>{"1", GatewayChassis::identity().toLatin1(), "4"};
}

void TestGatewayScpi::lineEnds()
{
    QFETCH(QByteArray, sent);
    QFETCH(QList<QByteArray>, replies);
    QVERIFY(startGateway());
    RawClient client;
    QVERIFY(client.open(gateway_->port(QStringLiteral("scpi"))));
    // All in a single write, so the gateway has to find the line ends itself and cannot take one
    // read for one command.
    client.socket.write(sent);
    for (const QByteArray& expected : replies) {
        const std::optional<QByteArray> line = client.line();
        QVERIFY(line);
        QCOMPARE(*line, expected);
    }
}

void TestGatewayScpi::tenClientsAtOnce()
{
    QVERIFY(startGateway());
    constexpr int Clients = 10;
    constexpr int Rounds = 20;
    const GatewayProcess::Run run =
        gateway_->runClient({QStringLiteral("clients"), QString::number(Clients), QString::number(Rounds)});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList lines = run.lines();
    // Ten clients, twenty rounds and two commands a round, a set and its query, make 400 lines.
    QCOMPARE(lines.size(), Clients * Rounds * 2);
    QHash<int, int> perClient;
    for (const QString& line : lines) {
        // A line holds the client's number, its command and the reply, separated by tabs; a client
        // that failed reports "failed" in the first cell.
        const QStringList cells = line.split(QLatin1Char('\t'));
        QVERIFY2(cells.size() == 3 && cells.first() != QLatin1String("failed"), qPrintable(line));
        const int client = cells.at(0).toInt();
        ++perClient[client];
        // Each client's commands name its own slot, and every reply is the one to its own command.
        QVERIFY2(cells.at(1).startsWith(QStringLiteral(":SP4T:%1:").arg(client)), qPrintable(line));
        // The client notes the state it had set behind its query: from ":SP4T:3:STATE? (set 2)"
        // this takes "2", dropping the bracket, and the reply must equal it. A reply mixed up
        // between clients would show here.
        if (cells.at(1).contains(QLatin1String("STATE?"))) {
            const QString set = cells.at(1).section(QStringLiteral("(set "), 1).chopped(1);
            QVERIFY2(cells.at(2) == set, qPrintable(line));
        } else {
            QVERIFY2(cells.at(2) == QLatin1String("1"), qPrintable(line));
        }
    }
    // The total alone could hide one client with too few lines and another with too many, so they
    // are also counted one by one.
    QCOMPARE(perClient.size(), Clients);
    for (int count : std::as_const(perClient))
        QCOMPARE(count, Rounds * 2);
}

void TestGatewayScpi::clientLeavesMidCommand()
{
    // Each reply comes late, so that the client is gone while its command is with the chassis.
    simOptions_ = {QStringLiteral("--delay-ms"), QStringLiteral("300")};
    QVERIFY(startGateway());
    // This client sends its command and goes without waiting for the reply, which is 300 ms away.
    const GatewayProcess::Run left = gateway_->runClient({QStringLiteral("leave"), QStringLiteral(":SP4T:4:STATE:2")});
    QVERIFY2(left.exitCode == 0, qPrintable(left.err));

    const GatewayProcess::Run other =
        gateway_->runClient({QStringLiteral("query"), QStringLiteral(":SP4T:4:STATE?"), QStringLiteral("*IDN?")});
    QVERIFY2(other.exitCode == 0, qPrintable(other.err));
    // The command of the one that left was carried out once, and the next client is served as usual.
    QCOMPARE(other.lines(), (QStringList{QStringLiteral("2"), GatewayChassis::identity()}));
    // Exactly once: a command whose sender has gone is neither dropped nor repeated.
    QCOMPARE(GatewayChassis::received(*sim_, QStringLiteral(":SP4T:4:STATE:2")).size(), 1);
}

void TestGatewayScpi::clientThatDoesNotRead()
{
    QVERIFY(startGateway());
    // 5000 commands of 15 bytes are 75,000 bytes, sent in one go and far more than the chassis can
    // have answered when the second client arrives.
    constexpr int Sent = 5000;
    RawClient flood;
    QVERIFY(flood.open(gateway_->port(QStringLiteral("scpi"))));
    QByteArray lines;
    for (int i = 0; i < Sent; ++i)
        lines += ":SP4T:8:STATE?\n";
    flood.socket.write(lines);
    // Without an event loop nothing is sent until a wait call runs, so this gets the flood on its
    // way before the other client starts.
    QVERIFY(flood.socket.waitForBytesWritten(20000));

    // Another client is served in between, not after all of them.
    const GatewayProcess::Run other = gateway_->runClient({QStringLiteral("query"), QStringLiteral(":SP4T:9:STATE:2")});
    QCOMPARE(other.lines(), QStringList{QStringLiteral("1")});
    // The simulator's list is in the order of arrival, so the place of the second client's command
    // tells how many of the flood went before it.
    const QStringList received = GatewayChassis::received(*sim_, QStringLiteral(":SP4T:"));
    const qsizetype at = received.indexOf(QStringLiteral(":SP4T:9:STATE:2"));
    QVERIFY(at >= 0);
    // If clients were served one after the other, all 5000 would stand before it. Fewer mean that
    // the two took turns.
    QVERIFY2(received.mid(0, at).count(QStringLiteral(":SP4T:8:STATE?")) < Sent,
             qPrintable(QStringLiteral("%1 before it").arg(at)));

    // And every command of the one that did not read is answered, in order, once it reads.
    for (int i = 0; i < Sent; ++i) {
        // Reading starts only now. A gateway that threw replies away while the client was not
        // reading would come up short here.
        const std::optional<QByteArray> reply = flood.line();
        QVERIFY2(reply, qPrintable(QStringLiteral("reply %1 missing").arg(i)));
        QCOMPARE(*reply, QByteArray("1"));
    }
}

void TestGatewayScpi::longLines_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("command");  // padded with spaces to `bytes`; empty: all "A"
    QTest::addColumn<QString>("reply");    // "closed": the gateway closed the connection

    // The limit counts the whole padded line, not the 14 characters of the command: 4096 bytes are
    // still served, and one more closes the connection.
    QTest::newRow("4096 bytes") << 4096 << ":SP4T:1:STATE?"
                                << "1";
    QTest::newRow("4097 bytes") << 4097 << ":SP4T:1:STATE?"
                                << "closed";
    QTest::newRow("200,000 bytes") << 200000 << QString() << "closed";
}

void TestGatewayScpi::longLines()
{
    QFETCH(int, bytes);
    QFETCH(QString, command);
    QFETCH(QString, reply);
    QVERIFY(startGateway());
    // For the line of nothing but "A", a short piece is enough to find it, should any of it have
    // reached the chassis.
    const QString sent = command.isEmpty() ? QStringLiteral("AAAA") : command;
    // Counted beforehand, because the gateway asks the slots' states itself at start-up and this
    // command may already be in the list.
    const qsizetype before = GatewayChassis::received(*sim_, sent).size();

    QStringList arguments{QStringLiteral("long"), QString::number(bytes)};
    if (!command.isEmpty())
        arguments.append(command);
    const GatewayProcess::Run run = gateway_->runClient(arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.lines(), QStringList{reply});
    if (reply == QLatin1String("closed")) {
        // The count must not have moved: a line that is too long is dropped whole, not cut to size
        // and passed on.
        QCOMPARE(GatewayChassis::received(*sim_, sent).size(), before);
        QVERIFY2(gateway_->waitForError(QStringLiteral("a line longer than 4096 bytes")),
                 qPrintable(gateway_->errors()));
    }
    // The others are served as before.
    const GatewayProcess::Run next = gateway_->runClient({QStringLiteral("query"), QStringLiteral("*IDN?")});
    QCOMPARE(next.lines(), QStringList{GatewayChassis::identity()});
}

void TestGatewayScpi::allowList_data()
{
    QTest::addColumn<QStringList>("allow");
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("served");

    QTest::newRow("the listening address itself") << QStringList{} << "127.0.0.1" << true;
    QTest::newRow("another loopback address") << QStringList{} << "127.0.0.2" << false;
    QTest::newRow("allowed by its own address") << QStringList{"--allow", "127.0.0.2/32"} << "127.0.0.2" << true;
    QTest::newRow("allowed without a prefix") << QStringList{"--allow", "127.0.0.2"} << "127.0.0.2" << true;
    QTest::newRow("allowed by its network") << QStringList{"--allow", "127.0.0.0/8"} << "127.0.0.2" << true;
    QTest::newRow("another address allowed") << QStringList{"--allow", "127.0.0.3/32"} << "127.0.0.2" << false;
    QTest::newRow("one of several allowed")
        << QStringList{"--allow", "10.0.0.0/8", "--allow", "127.0.0.2/31"} << "127.0.0.3" << true;
}

void TestGatewayScpi::allowList()
{
    QFETCH(QStringList, allow);
    QFETCH(QString, from);
    QFETCH(bool, served);
    QVERIFY(startGateway(allow));

    RawClient client;
    // Holds for refused clients too, as the system completes the connection before the gateway can
    // look at the address.
    QVERIFY(client.open(gateway_->port(QStringLiteral("scpi")), from));
    // Sent without waiting to be admitted, so that a refused client really has a command on its
    // way that could slip through.
    client.socket.write(":SP4T:6:STATE:3\n*IDN?\n");
    const std::optional<QByteArray> first = client.line();
    if (served) {
        QCOMPARE(first.value_or("(closed)"), QByteArray("1"));
        QCOMPARE(client.line().value_or("(closed)"), GatewayChassis::identity().toLatin1());
        QVERIFY(!gateway_->errors().contains(QLatin1String("refused")));
    } else {
        QVERIFY(!first);
        QVERIFY(client.closedByPeer());
        // The refusal names face and address, so whoever runs the gateway can see which client to
        // allow.
        QVERIFY2(gateway_->waitForError(QStringLiteral("refused scpi client ") + from), qPrintable(gateway_->errors()));
        // Nothing of a refused client reaches the chassis.
        QVERIFY(GatewayChassis::received(*sim_, QStringLiteral(":SP4T:6:STATE:3")).isEmpty());
    }
}

void TestGatewayScpi::startUpWarning_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("warned");

    QTest::newRow("loopback") << QStringList{"--listen", "127.0.0.1"} << false;
    // Listening on every address with no network named leaves nobody out, and that is what the
    // warning is about. In the next row a network is named and the warning goes away.
    QTest::newRow("every address, nobody allowed") << QStringList{"--listen", "0.0.0.0"} << true;
    QTest::newRow("every address, a network allowed")
        << QStringList{"--listen", "0.0.0.0", "--allow", "127.0.0.0/8"} << false;
}

void TestGatewayScpi::startUpWarning()
{
    QFETCH(QStringList, options);
    QFETCH(bool, warned);
    QVERIFY(startGateway(options));
    // Served once, so that whatever start-up says has been said.
    QCOMPARE(gateway_->runClient({QStringLiteral("query"), QStringLiteral("*IDN?")}).lines(),
             QStringList{GatewayChassis::identity()});
    const QString warning = QStringLiteral("every host that reaches the port can switch the chassis");
    // A warning that is due may take a moment to be written, so it is waited for; that there is
    // none can only be checked once, after the client has been served.
    if (warned)
        QVERIFY2(gateway_->waitForError(warning), qPrintable(gateway_->errors()));
    else
        QVERIFY2(!gateway_->errors().contains(warning), qPrintable(gateway_->errors()));
}

void TestGatewayScpi::maxClients()
{
    QVERIFY(startGateway({QStringLiteral("--max-clients"), QStringLiteral("2")}));
    const quint16 port = gateway_->port(QStringLiteral("scpi"));
    RawClient first;
    RawClient second;
    QVERIFY(first.open(port));
    QVERIFY(second.open(port));
    // A reply to both shows that the gateway has taken them in. Without it, the third client might
    // be counted before the second.
    first.socket.write("*IDN?\n");
    second.socket.write("*IDN?\n");
    QVERIFY(first.line());
    QVERIFY(second.line());

    RawClient third;
    QVERIFY(third.open(port));
    third.socket.write("*IDN?\n");
    // The third can connect and send, but it gets no reply, only the close.
    QVERIFY(!third.line());
    QVERIFY(third.closedByPeer());
    QVERIFY2(gateway_->waitForError(QStringLiteral("all 2 places are taken")), qPrintable(gateway_->errors()));

    // A place given back is taken again.
    first.socket.disconnectFromHost();
    // The socket may be closed already, and waiting on an unconnected one reports failure, so its
    // state is looked at first.
    QVERIFY(first.socket.state() == QAbstractSocket::UnconnectedState || first.socket.waitForDisconnected(10000));
    std::optional<QByteArray> served;
    // The gateway may notice the leaving client a little later than this test does, so a refused
    // try is repeated, up to 50 times. Each try uses a new socket, which closes at the end of its
    // round.
    for (int attempt = 0; attempt < 50 && !served; ++attempt) {
        RawClient fourth;
        QVERIFY(fourth.open(port));
        fourth.socket.write("*IDN?\n");
        served = fourth.line();
    }
    QCOMPARE(served.value_or("(closed)"), GatewayChassis::identity().toLatin1());
    // The place must have come from the client that left, not from one that is still there.
    QVERIFY(second.socket.state() == QAbstractSocket::ConnectedState);
}

void TestGatewayScpi::lostAndReturningChassis()
{
    // The delay opens a gap of half a second between a command's arrival and its reply, in which
    // the chassis can be taken away.
    simOptions_ = {QStringLiteral("--delay-ms"), QStringLiteral("500")};
    QVERIFY(startGateway({QStringLiteral("--telnet"), QStringLiteral("0")},
                         {QStringLiteral("scpi"), QStringLiteral("telnet")}));
    QCOMPARE(gateway_->runClient({QStringLiteral("query"), QStringLiteral(":SP4T:5:STATE?")}).lines(),
             QStringList{QStringLiteral("1")});

    // A command with the chassis when it goes.
    QProcess waiting;
    gateway_->startClient(waiting, {QStringLiteral("query"), QStringLiteral(":SP4T:5:STATE:2")});
    // Stopping earlier could catch the command before it left the gateway. Once the simulator has
    // it, the reply is still due, which is the state wanted here.
    QTRY_VERIFY_WITH_TIMEOUT(!GatewayChassis::received(*sim_, QStringLiteral(":SP4T:5:STATE:2")).isEmpty(), 30000);
    sim_->stop();
    QVERIFY(waiting.waitForFinished(60000));
    // The client ends normally: it gets a reply, if an empty one, and does not run into its own
    // timeout.
    QCOMPARE(waiting.exitCode(), 0);
    // The SCPI face's no-answer: an empty line.
    QCOMPARE(QString::fromLatin1(waiting.readAllStandardOutput()), QStringLiteral("\n"));
    QVERIFY2(gateway_->waitForError(QStringLiteral("chassis ") + GatewayChassis::Serial + QStringLiteral(" lost")),
             qPrintable(gateway_->errors()));

    // While it is gone, each face answers at once as the chassis would not.
    QCOMPARE(gateway_->runClient({QStringLiteral("query"), QStringLiteral(":SP4T:5:STATE?")}).out,
             QStringLiteral("\n"));
    RawClient telnet;
    QVERIFY(telnet.open(gateway_->port(QStringLiteral("telnet"))));
    QVERIFY(telnet.line());  // the greeting
    telnet.socket.write(":SP4T:5:STATE?\r\n");
    // Telnet's no-answer is "-1". The CR stays because line() cuts only the LF.
    QCOMPARE(telnet.line().value_or("(closed)"), QByteArray("-1\r"));

    // It comes back (without delays now) and is reached again by its serial number.
    simOptions_.clear();
    // A new process that knows nothing of the old one, so slot 5 is back at "1" and the queries
    // below show which chassis answers.
    sim_ = std::make_unique<SimulatorProcess>();
    // The same socket path as before, or the gateway would not find it again.
    QVERIFY(GatewayChassis::start(*sim_, dir_.filePath(QStringLiteral("hid.sock"))));
    QVERIFY2(gateway_->waitForError(QStringLiteral("chassis ") + GatewayChassis::Serial + QStringLiteral(" is back")),
             qPrintable(gateway_->errors()));
    QCOMPARE(gateway_->runClient({QStringLiteral("query"), QStringLiteral(":SP4T:5:STATE?"), QStringLiteral("*IDN?")})
                 .lines(),
             (QStringList{QStringLiteral("1"), GatewayChassis::identity()}));
    // The connection opened during the loss is still good: a client need not connect again when
    // the chassis is back.
    telnet.socket.write(":SP4T:5:STATE?\r\n");
    QCOMPARE(telnet.line().value_or("(closed)"), QByteArray("1\r"));
    // Nothing a client sent before the loss reaches the chassis that came back.
    QVERIFY(GatewayChassis::received(*sim_, QStringLiteral(":SP4T:5:STATE:2")).isEmpty());
}

// A service manager stops a program with SIGTERM and Ctrl+C sends SIGINT; both have to end it in
// the same orderly way.
void TestGatewayScpi::stops_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestGatewayScpi::stops()
{
    QFETCH(int, signal);
    QVERIFY(startGateway());
    // One answered query first, so the signal meets a gateway that is fully at work and not one
    // still starting.
    QCOMPARE(gateway_->runClient({QStringLiteral("query"), QStringLiteral("*IDN?")}).lines(),
             QStringList{GatewayChassis::identity()});
    QCOMPARE(gateway_->stop(signal), 0);
    // Already stopped, so cleanup() must not stop it a second time.
    gateway_.reset();
}

QTEST_GUILESS_MAIN(TestGatewayScpi)
#include "tst_gateway_scpi.moc"
