// Checks kvx2-sim from outside, over raw loopback sockets, as the application's links will see it.

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

#include <functional>

namespace {

// Upper limit in milliseconds for one blocking wait, not for a whole test. Helpers that loop over
// several waits can take longer, and a wait returns as soon as its event occurs, so the value
// costs time only when something fails.
constexpr int kWaitMs = 5000;

// A running simulator, started with the given options; knows where each transport listens.
class Sim {
public:
    // Reads the simulator's standard output until a READY line. Before it, each "LISTENING
    // <transport> <where>" line is stored, so "LISTENING telnet 40123" makes port("telnet") return
    // 40123. If the process cannot start, ends early or stays silent for kWaitMs, the constructor
    // returns with ready() false, so callers must check that first.
    explicit Sim(const QStringList& arguments)
    {
        m_process.setProgram(QStringLiteral(KVX2_BIN_DIR "/kvx2-sim"));
        m_process.setArguments(arguments);
        m_process.start();
        if (!m_process.waitForStarted(kWaitMs))
            return;
        while (m_process.state() == QProcess::Running) {
            // The buffer is tested first because waitForReadyRead() waits for new data and would
            // block on a line that has already arrived.
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(kWaitMs))
                return;
            while (m_process.canReadLine()) {
                const QList<QByteArray> words = m_process.readLine().trimmed().split(' ');
                if (words.value(0) == "READY") {
                    m_ready = true;
                    return;
                }
                // Splitting is on single spaces and exactly three words are required, so neither
                // the transport name nor its port or path may contain a space.
                if (words.value(0) == "LISTENING" && words.size() == 3)
                    m_where[words[1]] = words[2];
            }
        }
    }
    // Asks the process to end and forces it only after kWaitMs, so no simulator outlives the test
    // that started it.
    ~Sim()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(kWaitMs))
            m_process.kill();
    }

    bool ready() const { return m_ready; }
    // A transport that was not announced yields an empty value, which converts to port 0.
    quint16 port(const QByteArray& transport) const { return quint16(m_where.value(transport).toUInt()); }
    QString path(const QByteArray& transport) const { return QString::fromLatin1(m_where.value(transport)); }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    // Transport name to the text announced for it: a port number for network transports, a socket
    // path for "hid".
    QMap<QByteArray, QByteArray> m_where;
    bool m_ready = false;
};

// Returns one line with its line end, or an empty array when nothing more arrives within kWaitMs.
// Bytes after the line end stay in the socket for the next call, so a line that nobody reads
// shifts every later reply by one.
QByteArray readLine(QTcpSocket& socket)
{
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(kWaitMs))
            return QByteArray();
    return socket.readLine();
}

// One Telnet exchange: the command line out, the reply line back without its line end.
QByteArray telnet(QTcpSocket& socket, const QByteArray& command)
{
    socket.write(command + "\r\n");
    return readLine(socket).trimmed();
}

// Returns the body of a 200 response. Failures come back as descriptive text rather than an empty
// array, so a failed QCOMPARE shows what went wrong. The target goes into the request line exactly
// as given, which lets tests send both raw and percent-encoded forms.
QByteArray httpGet(quint16 port, const QByteArray& target)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(kWaitMs))
        return "no connection";
    socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray all;
    // The request asks for "Connection: close", so the end of the connection marks the end of the
    // response and no Content-Length has to be parsed.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(kWaitMs))
        all += socket.readAll();
    // Picks up bytes that arrived together with the close, after which the loop no longer runs.
    all += socket.readAll();
    const int body = all.indexOf("\r\n\r\n");
    if (!all.startsWith("HTTP/1.1 200") || body < 0)
        return "bad response: " + all.left(100);
    return all.mid(body + 4);
}

// Builds one 65-byte HID report: byte 0 stays zero, byte 1 is the opcode, the arguments start at
// byte 2 and the rest is zero padding. Arguments must fit in the remaining 63 bytes, since
// replace() would otherwise make the report longer than 65.
QByteArray report(int opcode, const QByteArray& arguments = QByteArray())
{
    QByteArray r(65, '\0');
    r[1] = char(opcode);
    r.replace(2, arguments.size(), arguments);
    return r;
}

// Collects up to `size` bytes and returns fewer if the socket goes quiet for kWaitMs or closes.
// The read is capped at what is still needed, so bytes of a following message remain in the
// socket.
QByteArray readExactly(QLocalSocket& socket, int size)
{
    QByteArray out;
    while (out.size() < size) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(kWaitMs))
            break;
        out += socket.read(size - out.size());
    }
    return out;
}

// Text from offset `from` up to the zero byte that ends it, which drops the padding of a report.
QByteArray textAt(const QByteArray& bytes, int from)
{
    const QByteArray t = bytes.mid(from);
    return t.left(t.indexOf('\0'));
}

// A Telnet session with a simulator whose slot 2 is an SP4T and slot 5 an AMP.
struct SequenceChassis {
    // Connects only when the simulator is ready; otherwise `connected` stays false, and that is
    // the one flag a test has to check. The greeting is switched off so that the first line on the
    // socket is already the reply to the first command.
    SequenceChassis() : sim({"--telnet", "0", "--no-greeting", "--config", "1;4;8;11;20;5"})
    {
        if (!sim.ready())
            return;
        socket.connectToHost(QHostAddress::LocalHost, sim.port("telnet"));
        connected = socket.waitForConnected(kWaitMs);
    }
    QByteArray send(const QByteArray& command) { return telnet(socket, command); }
    // Loads a sequence as the application does in High Speed mode.
    bool load(const QList<QPair<QByteArray, QByteArray>>& steps, int cycles, bool continuous)
    {
        // The order matters: the step count comes before the steps, and each SEQ:STEP selects the
        // entry that the following DWELL and COMMAND fill. Two steps give 5 + 2 * 3 = 11 lines. A
        // step command brings its own leading colon, hence "SEQ:COMMAND::SP4T:2:State:3".
        QByteArrayList series{":SEQ:CYCLES:" + QByteArray::number(cycles), "SEQ:TRIGGERIN:0", "SEQ:TRIGGEROUT:0",
                              ":SEQ:CONT:" + QByteArray(continuous ? "1" : "0"),
                              "SEQ:STEPS:" + QByteArray::number(steps.size())};
        for (int k = 0; k < steps.size(); ++k)
            series << "SEQ:STEP:" + QByteArray::number(k) << "SEQ:DWELL:" + steps[k].first
                   << "SEQ:COMMAND:" + steps[k].second;
        // Each line must be acknowledged with "1" before the next is sent; the first other reply,
        // or none at all, ends the load and leaves the sequence partly written.
        for (const QByteArray& command : series)
            if (send(command) != "1")
                return false;
        return true;
    }
    // Asks until master mode has ended by itself; false when it is still on after the wait.
    bool waitForMasterModeOff()
    {
        // Polls without a pause, because each exchange already waits for its reply. The deadline
        // is checked between exchanges, so a missing reply can extend the total by one more
        // kWaitMs.
        QDeadlineTimer deadline(kWaitMs);
        while (!deadline.hasExpired())
            if (send("SEQ:MASTERMODE?") == "OFF")
                return true;
        return false;
    }
    // Asks the SP4T's counters until `done` holds for them; false when it never does within the wait.
    bool waitForCounters(const std::function<bool(const QByteArrayList&)>& done)
    {
        // After a timed-out reply `done` receives a list with a single empty entry, so it should
        // use value(), which tolerates a missing index, rather than operator[].
        QDeadlineTimer deadline(kWaitMs);
        while (!deadline.hasExpired())
            if (done(send(":SP4T:2:SCOUNTER?").split(';')))
                return true;
        return false;
    }

    // Declared before the socket, so it is destroyed after it: the session closes first and the
    // process ends second.
    Sim sim;
    QTcpSocket socket;
    bool connected = false;
};

}  // namespace

// Every test function starts its own simulator process, and a data-driven one does so for every
// row. Counters, settings and passwords therefore begin from the same values each time, and rows
// may run alone or in any order. Qt Test calls each private slot and takes the rows for `x` from
// `x_data`, so the two names must stay paired.
class TestSimulator : public QObject {
    Q_OBJECT
private slots:
    void telnetCommands_data();
    void telnetCommands();
    void httpCarriesTheCommandInThePath_data();
    void httpCarriesTheCommandInThePath();
    void passwordSuffix_data();
    void passwordSuffix();
    void hidListOpenAndEcho();
    void discoveryReplyRecord();
    void recordFileListsEveryCommand();
    void dropMidReplyCutsTheLine();
    void faultSwitchedByControlLine_data();
    void faultSwitchedByControlLine();
    void masterModeRunsTheCycles_data();
    void masterModeRunsTheCycles();
    void masterModeOffStopsAtOnce_data();
    void masterModeOffStopsAtOnce();
};

// Each row is a conversation: commands[i] must be answered by replies[i], and state carries over
// from one command to the next within the row. Both lists must have the same length, because the
// test indexes the replies by the position of the command.
void TestSimulator::telnetCommands_data()
{
    QTest::addColumn<QByteArrayList>("commands");
    QTest::addColumn<QByteArrayList>("replies");
    // --config "1;4;8;11;20;5": SPDT, SP4T, PELLAN, SP6T, AMP, MTS
    QTest::newRow("identity") << QByteArrayList{":SN?", ":MN?", "ProductID?", ":Firmware?", ":Config:App?"}
                              << QByteArrayList{"SN=555", "MN=KV-X2-24", "KVX2-SERIES", "FIRMWARE=A7-ID101",
                                                "APP=1;4;8;11;20;5"};
    // The counter that moves belongs to the port being entered: going from 1 to 3 turns 203 into
    // 204 and leaves the other three alone.
    QTest::newRow("set and read a state, counter moves")
        << QByteArrayList{":SP4T:2:STATE?", ":SP4T:2:SCOUNTER?", ":SP4T:2:State:3", ":SP4T:2:STATE?",
                          ":SP4T:2:SCOUNTER?"}
        << QByteArrayList{"1", "201;202;203;204", "1", "3", "201;202;204;204"};
    // Setting the port that is already active is acknowledged with "1" but not counted, so 100
    // stays; the move to port 2 makes it 101.
    QTest::newRow("same state is no operation")
        << QByteArrayList{":SPDT:1:SCOUNTER?", ":SPDT:1:STATE:1", ":SPDT:1:SCOUNTER?", ":SPDT:1:STATE:2",
                          ":SPDT:1:SCOUNTER?"}
        << QByteArrayList{"100", "1", "100", "1", "101"};
    QTest::newRow("lower case like upper case")
        << QByteArrayList{":sp6t:4:state:6", ":SP6T:4:STATE?"} << QByteArrayList{"1", "6"};
    QTest::newRow("shortcut and clear all") << QByteArrayList{":C4=5", ":SP6T:4:STATE?", ":ClearAll", ":SP6T:4:STATE?"}
                                            << QByteArrayList{"1", "5", "1", "1"};
    // The value is read back with two decimals, 20.5 as "20.50", while 201 is refused with "0".
    QTest::newRow("attenuation") << QByteArrayList{":PELLAN:3:Att:20.5", ":PELLAN:3:ATT?", ":PELLAN:3:Att:201"}
                                 << QByteArrayList{"1", "20.50", "0"};
    // Two kinds of refusal are kept apart. An SP8T command to the slot that holds an SP4T, or a
    // slot beyond the six configured, is unrecognized; port 5 on the SP4T is understood but out of
    // range and gets "0".
    QTest::newRow("wrong type or slot is unrecognized")
        << QByteArrayList{":SP8T:2:STATE?", ":SP4T:7:STATE?", "HELLO?", ":SP4T:2:STATE:5"}
        << QByteArrayList{"Unrecognized Command", "Unrecognized Command", "Unrecognized Command", "0"};
    // These replies mirror the options the test passes at start: the second temperature, 31.5, is
    // TS1, the fan alarm is 2, and "1,0" for the fans makes FAN2EXIST 0.
    QTest::newRow("climate") << QByteArrayList{"HeatAlarm?", "TS0?",      "TS1?",
                                               "FanState?",  "FanAlarm?", ":FANS:FAN2EXIST?"}
                             << QByteArrayList{"0", "25", "31.5", "1", "2", "0"};
    // CONFIG:IP? shows the stored address at once, while LISTEN? keeps the address in use until
    // INIT. The password is written as "Ab;" and read back as "Ab", so the semicolon ends the
    // value and is not part of it.
    QTest::newRow("network settings take effect at the reset")
        << QByteArrayList{":ETHERNET:Config:IP:10.0.0.5", ":ETHERNET:CONFIG:IP?",     ":ETHERNET:CONFIG:LISTEN?",
                          ":ETHERNET:Config:INIT",        ":ETHERNET:CONFIG:LISTEN?", ":ETHERNET:CONFIG:PWD:Ab;",
                          ":ETHERNET:CONFIG:PWD?",        ":ETHERNET:Config:HTPort:0"}
        << QByteArrayList{"1",  "10.0.0.5", "127.0.0.1;255.0.0.0;127.0.0.1", "1", "10.0.0.5;255.0.0.0;127.0.0.1", "1",
                          "Ab", "0"};
    QTest::newRow("power-up settings") << QByteArrayList{":STARTUPSW:INDICATOR:N",
                                                         ":STARTUPSW:INDICATOR?",
                                                         ":PELLAN:3:STARTUPATT:INDICATOR:F",
                                                         ":PELLAN:3:STARTUPATT:VALUE:30.00",
                                                         ":PELLAN:3:STARTUPATT:INDICATOR?",
                                                         ":PELLAN:3:STARTUPATT:VALUE?"}
                                       << QByteArrayList{"1", "N", "1", "1", "F", "30.00"};
    // The sequence is continuous, so master mode stays on despite a cycle count of 1 until it is
    // switched off. The two steps are numbered 0 and 1.
    QTest::newRow("stored sequence loads, master mode on until off")
        << QByteArrayList{":SEQ:CYCLES:1",     ":SEQ:CONT:1",
                          "SEQ:STEPS:2",       "SEQ:STEP:0",
                          "SEQ:DWELL:500",     "SEQ:COMMAND::SPDT:1:State:2",
                          "SEQ:STEP:1",        "SEQ:COMMAND::AMP:5:State:1",
                          "SEQ:MASTERMODE:ON", "SEQ:MASTERMODE?",
                          "SEQ:STEP:2",        "SEQ:MASTERMODE:OFF",
                          "SEQ:MASTERMODE?"}
        << QByteArrayList{"1", "1", "1", "1", "1", "1", "1", "1", "1", "ON", "0", "1", "OFF"};
}

void TestSimulator::telnetCommands()
{
    QFETCH(QByteArrayList, commands);
    QFETCH(QByteArrayList, replies);
    // These options are tied to the rows above: the serial, slot types, temperatures and fan
    // values all appear there as expected replies, so both have to change together.
    Sim sim({"--telnet", "0", "--serial", "555", "--config", "1;4;8;11;20;5", "--temperatures", "25,31.5,25,28,25,25",
             "--fan-alarm", "2", "--fan-exist", "1,0"});
    QVERIFY(sim.ready());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, sim.port("telnet"));
    QVERIFY(socket.waitForConnected(kWaitMs));
    // The greeting has to be consumed here, or it would be taken for the reply to the first
    // command. Checking its line end also shows that a complete line arrived.
    QVERIFY(readLine(socket).endsWith("\r\n"));  // greeting
    // Telnet option negotiation from the client is not part of the command.
    socket.write("\xff\xfb\x01\xff\xfd\x03");
    // The comparison is exact, so any bytes sent back in answer to the negotiation would sit in
    // front of the first reply and fail the row.
    for (int i = 0; i < commands.size(); ++i)
        QCOMPARE(telnet(socket, commands[i]), replies[i]);
}

// The raw form matters because "?" normally starts the query part of a URL, yet here it must stay
// in the command. %3A and %3F are ":" and "?". The unknown command must still arrive with status
// 200, since httpGet() returns a bare body only then.
void TestSimulator::httpCarriesTheCommandInThePath_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("raw query") << QByteArray("/:SN?") << QByteArray("SN=11912290001");
    QTest::newRow("percent-encoded") << QByteArray("/%3AMN%3F") << QByteArray("MN=KV-X2-24");
    QTest::newRow("set state") << QByteArray("/:SPDT:1:State:2") << QByteArray("1");
    QTest::newRow("unknown") << QByteArray("/:NOPE?") << QByteArray("Unrecognized Command");
}

void TestSimulator::httpCarriesTheCommandInThePath()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    Sim sim({"--http", "0"});
    QVERIFY(sim.ready());
    QCOMPARE(httpGet(sim.port("http"), target), body);
}

// The wrong password differs from the right one only in the case of its last letter, so the
// comparison has to be case-sensitive. In the last row the first semicolon ends the new password
// and the second begins the suffix.
void TestSimulator::passwordSuffix_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("no suffix") << QByteArray(":SN?") << false;
    QTest::newRow("wrong password") << QByteArray(":SN?;PWD=secreT;") << false;
    QTest::newRow("right password") << QByteArray(":SN?;PWD=secret;") << true;
    QTest::newRow("password write with suffix") << QByteArray(":ETHERNET:Config:PWD:new;;PWD=secret;") << true;
}

// Sends the same command to one simulator over HTTP and then over Telnet. For the password write
// this means "secret" must still be accepted on Telnet after HTTP has already stored "new".
void TestSimulator::passwordSuffix()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, accepted);
    Sim sim({"--http", "0", "--telnet", "0", "--password", "secret"});
    QVERIFY(sim.ready());
    const QByteArray overHttp = httpGet(sim.port("http"), "/" + command);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, sim.port("telnet"));
    QVERIFY(socket.waitForConnected(kWaitMs));
    // Skips the greeting so that the next line read is the reply.
    readLine(socket);
    const QByteArray overTelnet = telnet(socket, command);
    for (const QByteArray& reply : {overHttp, overTelnet})
        QCOMPARE(reply.contains("Incorrect Password"), !accepted);
    // A timeout or failed connection would also lack the words "Incorrect Password", so an
    // accepted command must in addition show a real HTTP result: the serial, or "1" for the write.
    if (accepted)
        QVERIFY(overHttp == "SN=11912290001" || overHttp == "1");
}

// Covers the local socket that stands in for USB devices. Each connection opens with a text line,
// LIST or OPEN; after "OK" the same connection carries 65-byte reports in both directions. Two
// devices and two noise reports per answer are configured, so the test also shows that the chosen
// serial and the opcode are what identify a reply.
void TestSimulator::hidListOpenAndEcho()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hid.sock"));
    Sim sim({"--hid-socket", path, "--usb-serials", "111,222", "--hid-noise", "2", "--model", "KV-X2-12"});
    QVERIFY(sim.ready());
    QCOMPARE(sim.path("hid"), path);

    QLocalSocket list;
    list.connectToServer(path);
    QVERIFY(list.waitForConnected(kWaitMs));
    list.write("LIST\n");
    QByteArray listed;
    // The simulator closes the connection after the list, so reading until the close yields the
    // whole answer, including the final "." line.
    while (list.state() == QLocalSocket::ConnectedState && list.waitForReadyRead(kWaitMs))
        listed += list.readAll();
    listed += list.readAll();
    QCOMPARE(listed, QByteArray("111\n222\n.\n"));

    QLocalSocket missing;
    missing.connectToServer(path);
    QVERIFY(missing.waitForConnected(kWaitMs));
    missing.write("OPEN 333\n");
    QVERIFY(missing.waitForReadyRead(kWaitMs));
    QCOMPARE(missing.readAll(), QByteArray("NOTFOUND\n"));

    QLocalSocket usb;
    usb.connectToServer(path);
    QVERIFY(usb.waitForConnected(kWaitMs));
    usb.write("OPEN 222\n");
    // Reads exactly the three bytes of "OK\n", leaving anything after them in the socket for the
    // report reads.
    QCOMPARE(readExactly(usb, 3), QByteArray("OK\n"));
    usb.write(report(42, ":sn?"));
    // Two reports with other opcodes come first; the third echoes opcode 42 with the reply text.
    const QByteArray reports = readExactly(usb, 3 * 65);
    QCOMPARE(reports.size(), 3 * 65);
    // The reports start at 0, 65 and 130, and the opcode is the second byte of each, hence the
    // indexes 1, 66 and 131.
    QVERIFY(reports[1] != char(42) && reports[66] != char(42));
    QCOMPARE(quint8(reports[131]), quint8(42));
    QCOMPARE(textAt(reports.mid(130), 2), QByteArray("SN=222"));

    usb.write(report(40));
    // All three reports are read even though only the last is examined; unread noise would
    // otherwise be mixed into the next answer.
    const QByteArray model = readExactly(usb, 3 * 65).mid(130);
    QCOMPARE(quint8(model[1]), quint8(40));
    QCOMPARE(textAt(model, 2), QByteArray("KV-X2-12"));

    usb.write(report(251, QByteArray(1, char(204))));
    const QByteArray httpPort = readExactly(usb, 3 * 65).mid(130);
    QCOMPARE(quint8(httpPort[1]), quint8(251));
    // The port is sent high byte first: 80 arrives as 0 and 80, and 0 * 256 + 80 = 80.
    QCOMPARE(quint8(httpPort[2]) * 256 + quint8(httpPort[3]), 80);
}

// Sends a discovery datagram and compares the complete reply text. The reply goes to a separate
// configured port rather than back to the sender, which is why two sockets are used.
void TestSimulator::discoveryReplyRecord()
{
    QUdpSocket receiver;
    // Must happen before the simulator starts, because the port the system picks here is passed to
    // it on the command line.
    QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
    Sim sim({"--udp", "--udp-port", "0", "--udp-reply-port", QString::number(receiver.localPort()), "--http", "0",
             "--serial", "42424242", "--mac", "02-00-00-12-34-5C"});
    QVERIFY(sim.ready());
    QUdpSocket sender;
    sender.writeDatagram("KVX2-SERIES?", QHostAddress::LocalHost, sim.port("udp"));
    QVERIFY(receiver.waitForReadyRead(kWaitMs));
    QByteArray reply(int(receiver.pendingDatagramSize()), '\0');
    receiver.readDatagram(reply.data(), reply.size());
    // The HTTP port is the one really in use, picked at start; Telnet and SSH, which are not
    // enabled here, are reported as 23 and 22.
    const QByteArray expected = "Model Name: KV-X2-24\r\nSerial Number: 42424242\r\nIP Address=127.0.0.1  HTTP: "
        + QByteArray::number(sim.port("http"))
        + " Telnet: 23 SSH: 22\r\nSubnet Mask= 255.0.0.0\r\nNetwork Gateway= 127.0.0.1\r\n"
          "Mac Address= 02-00-00-12-34-5C\r\n";
    QCOMPARE(reply, expected);
}

// The record holds one line per command, the transport and the text separated by a tab, in order
// of arrival. Commands are kept as sent, with their upper and lower case, and unrecognized ones
// are listed too.
void TestSimulator::recordFileListsEveryCommand()
{
    QTemporaryDir dir;
    const QString recordPath = dir.filePath(QStringLiteral("record.txt"));
    Sim sim({"--http", "0", "--telnet", "0", "--record", recordPath});
    QVERIFY(sim.ready());
    QCOMPARE(httpGet(sim.port("http"), "/:SN?"), QByteArray("SN=11912290001"));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, sim.port("telnet"));
    QVERIFY(socket.waitForConnected(kWaitMs));
    readLine(socket);
    QCOMPARE(telnet(socket, ":SP4T:2:State:3"), QByteArray("1"));
    QCOMPARE(telnet(socket, "Bogus"), QByteArray("Unrecognized Command"));
    // The file is read while the simulator is still running, so an entry must have reached the
    // file by the time the reply to its command is received.
    QFile record(recordPath);
    QVERIFY(record.open(QIODevice::ReadOnly));
    QCOMPARE(record.readAll(), QByteArray("http\t:SN?\ntelnet\t:SP4T:2:State:3\ntelnet\tBogus\n"));
}

// The reply must break off partway and the connection must close.
void TestSimulator::dropMidReplyCutsTheLine()
{
    Sim sim({"--telnet", "0", "--drop-mid-reply", "--no-greeting"});
    QVERIFY(sim.ready());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, sim.port("telnet"));
    QVERIFY(socket.waitForConnected(kWaitMs));
    socket.write(":SN?\r\n");
    QByteArray received;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(kWaitMs))
        received += socket.readAll();
    received += socket.readAll();
    // Tells a close by the simulator from a loop that merely ran out of time with the connection
    // still open.
    QCOMPARE(socket.state(), QAbstractSocket::UnconnectedState);
    QVERIFY(!received.isEmpty());
    // Together with the check for a missing line feed, this requires a true prefix of the reply:
    // some correct bytes, but never the complete line.
    QVERIFY(QByteArray("SN=11912290001\r\n").startsWith(received));
    QVERIFY(!received.contains('\n'));
}

namespace {

// What one Telnet exchange looked like from the client's side.
struct Exchange {
    QByteArray received;
    // True when the connection was no longer up at the end of the exchange, which separates a
    // dropped session from a silent one.
    bool closed = false;
    // Counted from just before the command is written, so connecting is not included.
    qint64 elapsedMs = 0;
};

// Sends ":SN?" on a fresh session and collects what comes back until the line end, a close or `waitMs`.
Exchange askSerial(quint16 port, int waitMs)
{
    // Stops at the first line end, so it needs a simulator started without a greeting; a greeting
    // would be returned in place of the reply.
    Exchange e;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(kWaitMs))
        return e;
    QElapsedTimer clock;
    clock.start();
    socket.write(":SN?\r\n");
    QDeadlineTimer deadline(waitMs);
    // The deadline covers the whole exchange, so a reply arriving in pieces cannot restart the
    // wait. The lower bound of 1 covers a deadline that runs out between the loop test and the
    // call.
    while (!e.received.contains('\n') && socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired())
        if (socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            e.received += socket.readAll();
    e.received += socket.readAll();
    e.elapsedMs = clock.elapsed();
    e.closed = socket.state() != QAbstractSocket::ConnectedState;
    return e;
}

// Writes a control line and returns once the simulator has read it: an unknown line after it
// answers on standard error, and the simulator reads its control lines in order.
bool control(Sim& sim, const QByteArray& line)
{
    // waitForReadyRead() reacts only to the current read channel, so it is switched to standard
    // error for this exchange and set back below, as standard output is what the Sim constructor
    // reads.
    sim.process().setReadChannel(QProcess::StandardError);
    sim.process().write(line + "\nsync\n");
    QByteArray errors;
    QDeadlineTimer deadline(kWaitMs);
    // An error about the control line itself may come first, so reading goes on until the text
    // "sync" appears. False means that it never did within kWaitMs.
    while (!errors.contains("sync") && !deadline.hasExpired())
        if (sim.process().waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            errors += sim.process().readAllStandardError();
    sim.process().setReadChannel(QProcess::StandardOutput);
    return errors.contains("sync");
}

}  // namespace

// `fault` selects which checks the test applies to the faulty exchange. The 60000 ms delay lies
// far beyond any wait used here, so no reply can slip in. The last row passes a value that is not
// a number and expects normal behaviour to continue.
void TestSimulator::faultSwitchedByControlLine_data()
{
    QTest::addColumn<QByteArray>("on");
    QTest::addColumn<QByteArray>("off");
    QTest::addColumn<QByteArray>("fault");
    QTest::newRow("delay") << QByteArray("set delay-ms 60000") << QByteArray("set delay-ms 0") << QByteArray("delay");
    QTest::newRow("garbage") << QByteArray("set garbage 1") << QByteArray("set garbage 0") << QByteArray("garbage");
    QTest::newRow("dropped mid-reply") << QByteArray("set drop-mid-reply 1") << QByteArray("set drop-mid-reply 0")
                                       << QByteArray("drop");
    QTest::newRow("reset before the reply") << QByteArray("set reset-before-reply 1")
                                            << QByteArray("set reset-before-reply 0") << QByteArray("reset");
    QTest::newRow("one-byte pieces") << QByteArray("set one-byte-chunks 1") << QByteArray("set one-byte-chunks 0")
                                     << QByteArray("pieces");
    QTest::newRow("a bad value switches nothing") << QByteArray("set garbage yes") << QByteArray("set garbage 0")
                                                  << QByteArray("none");
}

// Three exchanges on fresh sessions to one process: normal, with the fault on, and normal again.
// This shows that a fault can be switched both ways while the simulator runs.
void TestSimulator::faultSwitchedByControlLine()
{
    QFETCH(QByteArray, on);
    QFETCH(QByteArray, off);
    QFETCH(QByteArray, fault);
    const QByteArray serialLine = "SN=11912290001\r\n";
    Sim sim({"--telnet", "0", "--no-greeting"});
    QVERIFY(sim.ready());
    QCOMPARE(askSerial(sim.port("telnet"), kWaitMs).received, serialLine);

    QVERIFY(control(sim, on));
    // The delay case has to sit out its full wait to prove silence, so it gets only 300 ms; the
    // other cases end early, at the line end or the close.
    const Exchange faulty = askSerial(sim.port("telnet"), fault == "delay" ? 300 : kWaitMs);
    if (fault == "delay") {
        QVERIFY(faulty.received.isEmpty());
        QVERIFY(!faulty.closed);
    } else if (fault == "garbage") {
        // Garbage still ends like a normal line, so a client reads it as a complete reply and has
        // to reject it by its content.
        QVERIFY(faulty.received.endsWith("\r\n"));
        QVERIFY(!faulty.received.startsWith("SN="));
    } else if (fault == "drop") {
        QVERIFY(faulty.closed);
        QVERIFY(!faulty.received.isEmpty());
        QVERIFY(serialLine.startsWith(faulty.received));
        QVERIFY(!faulty.received.contains('\n'));
    } else if (fault == "reset") {
        // Closed with nothing received is what distinguishes this from a dropped reply, which
        // delivers some bytes, and from a delay, which keeps the connection open.
        QVERIFY(faulty.closed);
        QVERIFY(faulty.received.isEmpty());
    } else if (fault == "pieces") {
        QCOMPARE(faulty.received, serialLine);
        // Sixteen bytes, each 2 ms after the one before.
        QVERIFY2(faulty.elapsedMs >= 20, qPrintable(QString::number(faulty.elapsedMs)));
    } else {
        QCOMPARE(faulty.received, serialLine);
    }

    // The exchange after this must return the full line, which also fails if a delay were still
    // active, since 60000 ms exceeds kWaitMs.
    QVERIFY(control(sim, off));
    QCOMPARE(askSerial(sim.port("telnet"), kWaitMs).received, serialLine);
}

// One cycle enters port 3 and then port 4, so each of these counters grows by one per cycle: three
// cycles give 203 + 3 = 206 and 204 + 3 = 207, while ports 1 and 2 keep 201 and 202. A zero dwell
// must not skip steps, and a cycle count of 0 gives the same result as 1.
void TestSimulator::masterModeRunsTheCycles_data()
{
    QTest::addColumn<QByteArray>("firstDwell");
    QTest::addColumn<int>("cycles");
    QTest::addColumn<QByteArray>("counters");
    // The SP4T starts on port 1 with counters 201 ... 204; each entry into a port counts on that port.
    QTest::newRow("one cycle") << QByteArray("1000") << 1 << QByteArray("201;202;204;205");
    QTest::newRow("three cycles") << QByteArray("1000") << 3 << QByteArray("201;202;206;207");
    QTest::newRow("dwell below a millisecond") << QByteArray("0") << 3 << QByteArray("201;202;206;207");
    QTest::newRow("no cycle count runs the table once") << QByteArray("1000") << 0 << QByteArray("201;202;204;205");
}

// Loads two steps, switches master mode on and waits until it goes off by itself. Only then are
// state and counters read, because they would still be changing during the run.
void TestSimulator::masterModeRunsTheCycles()
{
    QFETCH(QByteArray, firstDwell);
    QFETCH(int, cycles);
    QFETCH(QByteArray, counters);
    SequenceChassis chassis;
    QVERIFY(chassis.connected);
    QVERIFY(chassis.load({{firstDwell, ":SP4T:2:State:3"}, {"1000", ":SP4T:2:State:4"}}, cycles, false));
    QCOMPARE(chassis.send("SEQ:MASTERMODE:ON"), QByteArray("1"));
    QVERIFY(chassis.waitForMasterModeOff());
    QCOMPARE(chassis.send(":SP4T:2:STATE?"), QByteArray("4"));
    QCOMPARE(chassis.send(":SP4T:2:SCOUNTER?"), counters);
}

// Neither row can finish by itself within the test: one repeats without end despite a count of 1,
// the other has a million cycles. Only the OFF command can stop them.
void TestSimulator::masterModeOffStopsAtOnce_data()
{
    QTest::addColumn<int>("cycles");
    QTest::addColumn<bool>("continuous");
    QTest::newRow("continuous") << 1 << true;
    QTest::newRow("many cycles") << 1000000 << false;
}

// Shows that OFF has taken full effect by the time it is acknowledged: the counters read right
// after it must equal those read later.
void TestSimulator::masterModeOffStopsAtOnce()
{
    QFETCH(int, cycles);
    QFETCH(bool, continuous);
    SequenceChassis chassis;
    QVERIFY(chassis.connected);
    QVERIFY(chassis.load({{"0", ":SP4T:2:State:3"}, {"0", ":SP4T:2:State:4"}}, cycles, continuous));
    QCOMPARE(chassis.send("SEQ:MASTERMODE:ON"), QByteArray("1"));
    // Past the first cycle: port 3 entered at least three times.
    QVERIFY(chassis.waitForCounters([](const QByteArrayList& c) { return c.value(2).toInt() >= 206; }));
    // Confirms that the run is still in progress, so the stop that follows is caused by OFF and
    // not by the sequence reaching its end.
    QCOMPARE(chassis.send("SEQ:MASTERMODE?"), QByteArray("ON"));
    QCOMPARE(chassis.send("SEQ:MASTERMODE:OFF"), QByteArray("1"));
    // Read only after OFF was acknowledged; a value taken earlier could be overtaken by steps
    // still running.
    const QByteArray stoppedAt = chassis.send(":SP4T:2:SCOUNTER?");
    // Many step times later nothing has moved.
    QThread::msleep(30);
    QCOMPARE(chassis.send("SEQ:MASTERMODE?"), QByteArray("OFF"));
    QCOMPARE(chassis.send(":SP4T:2:SCOUNTER?"), stoppedAt);
}

// Provides a main() with a QCoreApplication, so the tests need no display. The sockets and
// processes are driven by blocking waitFor calls inside the tests.
QTEST_GUILESS_MAIN(TestSimulator)
#include "tst_simulator.moc"
