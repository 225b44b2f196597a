// Telnet rules of the Ethernet links: line format, greeting, option bytes,
// reopen on an empty reply, the fall-back to HTTP and the poll's own session.
#include "EthernetTestSupport.h"

#include "fixtures/ScriptedPrompt.h"
#include "link/ethernet/Etr_Ctrl.h"
#include "link/ethernet/Etr_Ctrl2.h"
#include "link/ethernet/TelnetStreamFilter.h"

#include <QTemporaryDir>
#include <QTest>

class TelnetLinkTest : public QObject {
    Q_OBJECT
private slots:
    void optionBytesAreSkipped_data();
    void optionBytesAreSkipped();
    void lineCarriesPasswordSuffix();
    void bareLineEndReopensTwiceAndGivesEmptyText();
    void openRefusesBadPortText_data();
    void openRefusesBadPortText();
    void unreachableTelnetFallsBackToHttp();
    void brokenSessionIsReopenedByTheNextQuery();
    void emptySettingsReplyEndsTheApplication();
    void pollLinkHasItsOwnSession();
};

// Each row lists the pieces as they would arrive from the socket and the text that must be left
// once the Telnet commands are taken out.
void TelnetLinkTest::optionBytesAreSkipped_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QByteArray>("text");
    // Two three-byte commands, FF FB 01 and FF FD 03, go and three bytes of text stay. The literal
    // is split before the 1 because a hex escape takes every hex digit that follows it.
    QTest::newRow("negotiation before text") << QList<QByteArray>{"\xFF\xFB\x01\xFF\xFD\x03" "1\r\n"} << QByteArray("1\r\n");
    // A doubled FF stands for one data byte of 255, so four bytes in give three out.
    QTest::newRow("escaped 255 kept") << QList<QByteArray>{"a\xFF\xFF" "b"} << QByteArray("a\xFF" "b");
    // The first piece ends inside a command, the second brings the verb and the third starts with
    // the option byte 18. The filter must therefore keep its state between calls; a fresh start on
    // each piece would leak 18 into the text.
    QTest::newRow("command split across pieces") << QList<QByteArray>{"x\xFF", "\xFB", "\x18y"} << QByteArray("xy");
    // After FF FA everything is dropped up to and including FF F0, so the bytes 18 01 do not show
    // up as text.
    QTest::newRow("sub-negotiation") << QList<QByteArray>{"\xFF\xFA\x18\x01\xFF\xF0ok"} << QByteArray("ok");
    // F1 takes no option byte. Treating it like FB or FD would swallow the z.
    QTest::newRow("two-byte command") << QList<QByteArray>{"\xFF\xF1z"} << QByteArray("z");
}

void TelnetLinkTest::optionBytesAreSkipped()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QByteArray, text);
    // One filter serves all pieces of a row, as the split command needs the state left by the
    // piece before.
    TelnetStreamFilter filter;
    QByteArray out;
    for (const QByteArray& piece : pieces)
        out += filter.filter(piece);
    QCOMPARE(out, text);
}

void TelnetLinkTest::lineCarriesPasswordSuffix()
{
    // The peer greets with option negotiation and answers with option bytes in front of the text.
    ScriptedTcpPeer peer("\xFF\xFD\x01KV-X2 ready\r\n", "\r\n", "\xFF\xFB\x01" "1\r\n");
    Etr_Ctrl link;
    link.timings = fastTimings();
    link.DeviceIPAddress = QStringLiteral("127.0.0.1");
    link.DeviceTelnetPort = QString::number(peer.port());
    link.DevicePWD = QStringLiteral("pw");
    link.PreferedProtocol = ProtocolTelnet;
    QString reply;
    link.Send_SCPI(QStringLiteral(":SP4T:11:STATE:4"), reply);
    // Both the option bytes in front and the line end behind the answer are gone from the reply.
    QCOMPARE(reply, QStringLiteral("1"));
    // With a password set, the line is the command, then ";PWD=pw;", then CR LF. Where DevicePWD
    // is left alone, as in the DHCP case below, the line ends right after the command.
    QCOMPARE(peer.received(), QList<QByteArray>{":SP4T:11:STATE:4;PWD=pw;\r\n"});
    QCOMPARE(link.TelNetIsOpen, True);
}

void TelnetLinkTest::bareLineEndReopensTwiceAndGivesEmptyText()
{
    ScriptedTcpPeer peer("hello\r\n", "\r\n", "\r\n");
    Etr_Ctrl link;
    link.timings = fastTimings();
    link.DeviceIPAddress = QStringLiteral("127.0.0.1");
    link.DeviceTelnetPort = QString::number(peer.port());
    link.PreferedProtocol = ProtocolTelnet;
    // The preset value shows that Send_SCPI overwrites the reply: had it left the variable alone
    // on an empty answer, 999 would still be there.
    QString reply = QStringLiteral("999");
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    QCOMPARE(reply, QString());
    QCOMPARE(peer.received().size(), 2);  // sent twice
    // One open before the first send plus one after each of the two empty answers makes three.
    QCOMPARE(peer.connections(), 3);      // the session was opened again after each attempt
    QCOMPARE(link.TelNetIsOpen, True);
}

void TelnetLinkTest::openRefusesBadPortText_data()
{
    QTest::addColumn<QString>("port");
    QTest::newRow("empty") << "";
    QTest::newRow("not a number") << "telnet";
    // 70000 lies above 65535, the highest TCP port. Cut to 16 bits without a range check it would
    // become 4464 and look usable.
    QTest::newRow("out of range") << "70000";
}

void TelnetLinkTest::openRefusesBadPortText()
{
    QFETCH(QString, port);
    Etr_Ctrl link;
    link.timings = fastTimings();
    link.DeviceIPAddress = QStringLiteral("127.0.0.1");
    link.DeviceTelnetPort = port;
    // 0 reports the failed open. The cast is there because QCOMPARE wants both sides to have the
    // same type.
    QCOMPARE(link.OpenTelNet(), qint16(0));
    QCOMPARE(link.TelNetIsOpen, False);
    // The poll link has its own OpenTelNet and has to refuse the same texts.
    Etr_Ctrl2 poll;
    poll.DeviceIPAddress = QStringLiteral("127.0.0.1");
    poll.DeviceTelnetPort = port;
    QCOMPARE(poll.OpenTelNet(), qint16(0));
}

void TelnetLinkTest::unreachableTelnetFallsBackToHttp()
{
    SimulatorProcess sim;
    QVERIFY(sim.start({QStringLiteral("--http"), QStringLiteral("0")}));
    QTemporaryDir home;
    Etr_Ctrl link;
    link.timings = fastTimings();
    link.DeviceIPAddress = QStringLiteral("127.0.0.1");
    link.DeviceHttpPort = QString::number(sim.port(QStringLiteral("http")));
    link.DeviceTelnetPort = QString::number(closedPort());
    link.PreferedProtocol = ProtocolTelnet;
    // GetMN gives the bare model name, while a raw :MN? query, as in the poll case below, brings
    // it with "MN=" in front.
    QCOMPARE(link.GetMN(), QStringLiteral("KV-X2-24"));
    // The fall-back changes the link's own setting, so it outlasts the query that caused it.
    QCOMPARE(link.PreferedProtocol, qint16(ProtocolHttp));
    QCOMPARE(sim.recordedCommands(), QStringList{QStringLiteral("http\t:MN?")});
}

void TelnetLinkTest::brokenSessionIsReopenedByTheNextQuery()
{
    QTemporaryDir home;
    SimulatorProcess first;
    QVERIFY(first.start(simTransportArguments(first)));
    Etr_Ctrl link;
    aimAtSimulator(link, first, ProtocolTelnet, home.filePath(QStringLiteral("known_hosts")));
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    QCOMPARE(reply, QStringLiteral("SN=11912290001"));
    // Read before the stop, because the second simulator must listen on the port that the link
    // still holds in DeviceTelnetPort.
    const quint16 port = first.port(QStringLiteral("telnet"));
    first.stop();  // the chassis restarts: the open session is gone

    SimulatorProcess second;
    QVERIFY(second.start({QStringLiteral("--telnet"), QString::number(port)}));
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    // The loss may show up at once as "-1" or be repaired within the same call, depending on when
    // the socket reports it. Both are accepted here, but the query after a "-1" must succeed.
    if (reply == QLatin1String("-1"))  // the broken session was noticed on sending
        link.Send_SCPI(QStringLiteral(":SN?"), reply);
    QCOMPARE(reply, QStringLiteral("SN=11912290001"));
}

void TelnetLinkTest::emptySettingsReplyEndsTheApplication()
{
    ScriptedTcpPeer peer("hello\r\n", "\r\n", "\r\n");
    ScriptedPrompt prompt;
    RecordingExit exit;
    Etr_Ctrl link({nullptr, &prompt, &exit});
    link.timings = fastTimings();
    link.DeviceIPAddress = QStringLiteral("127.0.0.1");
    link.DeviceTelnetPort = QString::number(peer.port());
    link.PreferedProtocol = ProtocolTelnet;
    // The call still returns 1; the failure shows in the prompt and the exit request instead.
    QCOMPARE(link.SaveEthernet_UseDHCP(1), qint16(1));
    // The same line arrives twice because an empty answer is retried once. The extra parentheses
    // keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(peer.received(), (QList<QByteArray>{":ETHERNET:Config:DHCPEnabled:1\r\n", ":ETHERNET:Config:DHCPEnabled:1\r\n"}));
    QCOMPARE(prompt.texts(), QStringList{QStringLiteral("Error in Ethernet Connection , Check Cable and restart the program")});
    QCOMPARE(prompt.shown.first().icon, PromptIcon::Critical);
    // RecordingExit notes the request without ending the process, so the test can go on and check
    // it.
    QVERIFY(exit.requested());
}

void TelnetLinkTest::pollLinkHasItsOwnSession()
{
    SimulatorProcess sim;
    QVERIFY(sim.start({QStringLiteral("--telnet"), QStringLiteral("0")}));
    ConnectionState conn;
    Etr_Ctrl2 poll({&conn, nullptr, nullptr});
    poll.timings = fastTimings();
    poll.DeviceIPAddress = QStringLiteral("127.0.0.1");
    poll.DeviceTelnetPort = QString::number(sim.port(QStringLiteral("telnet")));
    QCOMPARE(poll.GetSN(), QStringLiteral("SN=11912290001"));
    // GetSN also stores the serial number in the shared ConnectionState, in the same form as it
    // returns it, with "SN=" in front.
    QCOMPARE(conn.CurrentSN, QStringLiteral("SN=11912290001"));
    QString reply;
    QCOMPARE(poll.Send_SCPI(QStringLiteral(":MN?"), reply), 1);
    QCOMPARE(reply, QStringLiteral("MN=KV-X2-24"));
    // The session stays open between queries until CloseTelNet is called.
    QCOMPARE(poll.TelNetIsOpen, True);
    QCOMPARE(poll.CloseTelNet(), qint16(1));
    QCOMPARE(poll.TelNetIsOpen, False);

    // Changed after the close, so the next GetSN has to open a new session and runs into the
    // closed port.
    poll.DeviceTelnetPort = QString::number(closedPort());
    QCOMPARE(poll.GetSN(), QString());  // no fall-back on the poll link
    QCOMPARE(poll.PreferedProtocol, qint16(ProtocolTelnet));
}

QTEST_GUILESS_MAIN(TelnetLinkTest)
#include "tst_telnet_link.moc"
