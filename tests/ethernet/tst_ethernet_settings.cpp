// The chassis' network-settings commands: what is sent and how replies are read.
#include "EthernetTestSupport.h"

#include "fixtures/ScriptedPrompt.h"
#include "link/ethernet/EthernetReplyParser.h"
#include "link/ethernet/Etr_Ctrl.h"

#include <QTest>
#include <functional>

using SettingsWrite = std::function<qint16(Etr_Ctrl&)>;
// Lets QVariant hold the function, which a test data column and QFETCH need.
Q_DECLARE_METATYPE(SettingsWrite)

namespace {
// A Telnet chassis that answers every line with `reply`.
struct TelnetChassis {
    // The peer greets with one line, takes a line end as the end of a command and sends the reply
    // with a line end added. The link gets no connection state, but it does get a prompt and an
    // exit recorder that the tests can look at.
    explicit TelnetChassis(const QByteArray& reply, const QString& password = {})
        : peer("KV ready\r\n", "\r\n", reply + "\r\n"), link({nullptr, &prompt, &exit})
    {
        link.timings = fastTimings();
        link.DeviceIPAddress = QStringLiteral("127.0.0.1");
        link.DeviceTelnetPort = QString::number(peer.port());
        link.DevicePWD = password;
        link.PreferedProtocol = ProtocolTelnet;
    }
    // The order of these members matters. The link holds pointers to prompt and exit and needs the
    // peer's port, so it is declared last: it is built after them and destroyed before them.
    ScriptedTcpPeer peer;
    ScriptedPrompt prompt;
    RecordingExit exit;
    Etr_Ctrl link;
};
}

// The tests call one settings method on a link and compare two things: the exact bytes the peer
// received, and the result code with any outputs. Replies are scripted, so malformed ones can be
// tried too; the last test uses the simulator instead.
class EthernetSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void addressReads_data();
    void addressReads();
    void currentConfigAndMac();
    void numbersAndTexts();
    void writes_data();
    void writes();
    void firmwareAndIdentity();
};

void EthernetSettingsTest::addressReads_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<int>>("octets");  // 7 marks an output left unchanged
    QTest::newRow("dotted") << QByteArray("192.168.1.10") << 1 << QList<int>{192, 168, 1, 10};
    QTest::newRow("blanks before parts") << QByteArray(" 10. 0. 0. 5") << 1 << QList<int>{10, 0, 0, 5};
    // Parts are stored as they are read. Here 10, 0 and 5 are already written when the fourth
    // turns out to be missing, so the result is 0 with three outputs changed. A caller must look
    // at the result before using the outputs.
    QTest::newRow("three parts") << QByteArray("10.0.5") << 0 << QList<int>{10, 0, 5, 7};
    // 99999 does not fit a qint16, so reading stops at the second part: 10 is stored and the
    // remaining three outputs keep their 7.
    QTest::newRow("out of range") << QByteArray("10.99999.1.1") << 0 << QList<int>{10, 7, 7, 7};
    // The text -1 stands for a failed exchange and must not be stored as a number in the first
    // output.
    QTest::newRow("no answer") << QByteArray("-1") << 0 << QList<int>{7, 7, 7, 7};
}

void EthernetSettingsTest::addressReads()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, result);
    QFETCH(QList<int>, octets);
    TelnetChassis chassis(reply);
    qint16 b[4] = {7, 7, 7, 7};
    QCOMPARE(chassis.link.GetEthernet_IPAddress(b[0], b[1], b[2], b[3]), qint16(result));
    QCOMPARE((QList<int>{b[0], b[1], b[2], b[3]}), octets);
    // value(0) gives an empty array when nothing arrived, so a missing command shows up as a
    // failed comparison and not as an index out of range.
    QCOMPARE(chassis.peer.received().value(0), QByteArray(":ETHERNET:CONFIG:IP?\r\n"));
}

void EthernetSettingsTest::currentConfigAndMac()
{
    {
        // Address, mask and gateway come in one reply, parted by semicolons, and fill the twelve
        // outputs in that order.
        TelnetChassis chassis("10.0.0.5;255.255.255.0;10.0.0.1");
        qint16 v[12] = {};
        QCOMPARE(chassis.link.GetEthernet_CurrentConfig(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]),
                 qint16(1));
        QCOMPARE((QList<qint16>(v, v + 12)), (QList<qint16>{10, 0, 0, 5, 255, 255, 255, 0, 10, 0, 0, 1}));
        QCOMPARE(chassis.peer.received().value(0), QByteArray(":ETHERNET:CONFIG:LISTEN?\r\n"));
    }
    {
        // The parts of a MAC address are read as hexadecimal: 12 becomes 18, 34 becomes 52 and 5C
        // becomes 92.
        TelnetChassis chassis("02-00-00-12-34-5C");
        qint16 m[6] = {};
        QCOMPARE(chassis.link.GetEthernet_MACAddress(m[0], m[1], m[2], m[3], m[4], m[5]), qint16(1));
        QCOMPARE((QList<qint16>(m, m + 6)), (QList<qint16>{2, 0, 0, 18, 52, 92}));
    }
    {
        // Half an address behaves like a short IP reply: the result is 0, the first three outputs
        // are written and the others keep their 9.
        TelnetChassis chassis("02-00-00");
        qint16 m[6] = {9, 9, 9, 9, 9, 9};
        QCOMPARE(chassis.link.GetEthernet_MACAddress(m[0], m[1], m[2], m[3], m[4], m[5]), qint16(0));
        QCOMPARE((QList<qint16>(m, m + 6)), (QList<qint16>{2, 0, 0, 9, 9, 9}));
    }
}

void EthernetSettingsTest::numbersAndTexts()
{
    TelnetChassis port("8080");
    // A qint32, because port numbers go up to 65535 and a qint16 ends at 32767.
    qint32 value = 0;
    QCOMPARE(port.link.GetEthernet_TELNETPort(value), qint16(1));
    QCOMPARE(value, 8080);
    QCOMPARE(port.peer.received().value(0), QByteArray(":ETHERNET:CONFIG:TELNETPORT?\r\n"));

    TelnetChassis flag("1");
    QCOMPARE(flag.link.GetEthernet_UseDHCP(), qint16(1));
    QCOMPARE(flag.peer.received().value(0), QByteArray(":ETHERNET:CONFIG:DHCPENABLED?\r\n"));

    TelnetChassis silent("-1");
    // A yes-or-no read returns the setting itself, so no answer has to be -1 to differ from a
    // plain 0. The text read below returns 0 for the same failure, because its value comes back
    // through the argument.
    QCOMPARE(silent.link.GetEthernet_UsePWD(), qint16(-1));
    QString text = QStringLiteral("old");
    QCOMPARE(silent.link.GetEthernet_SSHLoginName(text), qint16(0));

    // The blank inside the name must survive the reading.
    TelnetChassis name("lab admin");
    QCOMPARE(name.link.GetEthernet_SSHLoginName(text), qint16(1));
    QCOMPARE(text, QStringLiteral("lab admin"));
}

// Gives the exact line each write has to send. Text values end with a semicolon of their own,
// numeric ones do not, and a link password adds its suffix after that.
void EthernetSettingsTest::writes_data()
{
    QTest::addColumn<SettingsWrite>("write");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("line");
    using W = SettingsWrite;
    QTest::newRow("address") << W([](Etr_Ctrl& l) { return l.SaveEthernet_IPAddress(192, 168, 1, 10); }) << ""
                             << QByteArray(":ETHERNET:Config:IP:192.168.1.10\r\n");
    QTest::newRow("gateway") << W([](Etr_Ctrl& l) { return l.SaveEthernet_NetworkGateway(10, 0, 0, 1); }) << ""
                             << QByteArray(":ETHERNET:Config:NG:10.0.0.1\r\n");
    QTest::newRow("dhcp ticked") << W([](Etr_Ctrl& l) { return l.SaveEthernet_UseDHCP(1); }) << ""
                                 << QByteArray(":ETHERNET:Config:DHCPEnabled:1\r\n");
    QTest::newRow("http port") << W([](Etr_Ctrl& l) { return l.SaveEthernet_TCPIPPort(8080); }) << ""
                               << QByteArray(":ETHERNET:Config:HTPort:8080\r\n");
    // The two semicolons in a row are right: the first ends the name, the second begins the suffix
    // ;PWD=pw; of the link password.
    QTest::newRow("login name") << W([](Etr_Ctrl& l) { return l.SaveEthernet_SSHLoginName(QStringLiteral("op")); }) << "pw"
                                << QByteArray(":ETHERNET:CONFIG:SSHLOGINNAME:op;;PWD=pw;\r\n");
    // Two passwords meet in one line: new is the value to store, pw is the link's present password
    // that goes along with the command.
    QTest::newRow("new password, link password set")
        << W([](Etr_Ctrl& l) { return l.SaveEthernet_PWD(QStringLiteral("new")); }) << "pw"
        << QByteArray(":ETHERNET:Config:PWD:new;;PWD=pw;\r\n");
    // With no link password there is no suffix, so the one semicolon left is the end of the empty
    // value.
    QTest::newRow("empty new password") << W([](Etr_Ctrl& l) { return l.SaveEthernet_PWD(QString()); }) << ""
                                        << QByteArray(":ETHERNET:Config:PWD:;\r\n");
    QTest::newRow("reset device") << W([](Etr_Ctrl& l) { return l.ResetDevice(); }) << ""
                                  << QByteArray(":ETHERNET:Config:INIT\r\n");
    QTest::newRow("reset cpu") << W([](Etr_Ctrl& l) { return l.ResetCPU(); }) << "" << QByteArray(":SYSTEM:RESET_CPU\r\n");
}

// Runs the same write against two chassis, one that answers 1 and one that answers 0. A refused
// write shows itself by an exit request, which the recorder catches so that the test program keeps
// running.
void EthernetSettingsTest::writes()
{
    QFETCH(SettingsWrite, write);
    QFETCH(QString, password);
    QFETCH(QByteArray, line);
    TelnetChassis chassis("1", password);
    QCOMPARE(write(chassis.link), qint16(1));
    // Compares the whole list, so a repeated or additional line fails as well.
    QCOMPARE(chassis.peer.received(), QList<QByteArray>{line});
    QVERIFY(!chassis.exit.requested());

    TelnetChassis refusing("0", password);
    // The return value is not looked at here; the exit request is what tells a refusal.
    write(refusing.link);
    if (line.startsWith(":SYSTEM:RESET_CPU"))  // a query: its reply is not judged
        QVERIFY(!refusing.exit.requested());
    else
        QVERIFY(refusing.exit.requested());
}

void EthernetSettingsTest::firmwareAndIdentity()
{
    SimulatorProcess sim;
    QVERIFY(sim.start({QStringLiteral("--http"), QStringLiteral("0")}));
    ConnectionState conn;
    Etr_Ctrl link({&conn, nullptr, nullptr});
    link.timings = fastTimings();
    link.DeviceIPAddress = QStringLiteral("127.0.0.1");
    link.DeviceHttpPort = QString::number(sim.port(QStringLiteral("http")));
    QString text;
    // Read_SN and Read_ModelName return the bare value, whereas GetSN below keeps the SN= in
    // front.
    QCOMPARE(link.Read_SN(text), qint16(1));
    QCOMPARE(text, QStringLiteral("11912290001"));
    QCOMPARE(link.Read_ModelName(text), qint16(1));
    QCOMPARE(text, QStringLiteral("KV-X2-24"));
    QCOMPARE(link.GetSN(), QStringLiteral("SN=11912290001"));
    // GetSN also stores its reply in the connection state passed to the link.
    QCOMPARE(conn.CurrentSN, QStringLiteral("SN=11912290001"));
    // Checked first, because an empty text would satisfy the next line too.
    QVERIFY(!link.GetFirmware().isEmpty());
    QVERIFY(!link.GetFirmware().startsWith(QStringLiteral("FIRMWARE=")));

    link.DeviceHttpPort = QString::number(closedPort());
    QCOMPARE(link.Read_SN(text), qint16(0));
    // After a failure the two results differ: the caller gets an empty text, while the connection
    // state holds -1.
    QCOMPARE(link.GetSN(), QString());
    QCOMPARE(conn.CurrentSN, QStringLiteral("-1"));
}

QTEST_GUILESS_MAIN(EthernetSettingsTest)
#include "tst_ethernet_settings.moc"
