// What the HTTP link puts on the wire and how it reads what comes back,
// checked against a loopback peer that records the raw request.
#include "EthernetTestSupport.h"

#include "link/ethernet/Etr_Ctrl.h"
#include "link/ethernet/HttpRequestTarget.h"

#include <QTest>

// A peer takes one request up to its blank line and answers with scripted bytes, so the tests can
// compare the raw request and feed the link replies a well-behaved server would not send. The link
// under test is a plain Etr_Ctrl with no connection state, prompt or exit.
class HttpRequestTest : public QObject {
    Q_OBJECT
private slots:
    void requestLine_data();
    void requestLine();
    void replyHandling_data();
    void replyHandling();
    void unknownProtocolCodeTravelsOverHttp();
};

void HttpRequestTest::requestLine_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("target");
    // In a URL a question mark normally starts the query part. Here it belongs to the command, and
    // the chassis has to see it unescaped.
    QTest::newRow("query mark stays raw") << ":SN?" << "" << QByteArray("/:SN?");
    QTest::newRow("set state") << ":SP4T:11:STATE:4" << "" << QByteArray("/:SP4T:11:STATE:4");
    QTest::newRow("password suffix") << ":SN?" << "pw" << QByteArray("/:SN?;PWD=pw;");
    QTest::newRow("blank in command") << ":ETHERNET:CONFIG:SSHLOGINNAME:lab user;" << ""
                                      << QByteArray("/:ETHERNET:CONFIG:SSHLOGINNAME:lab%20user;");
    // Left as they are, the hash would start a fragment and the percent sign an escape, so they
    // travel as %23 and %25.
    QTest::newRow("hash and percent in password") << ":MN?" << "a#b%c" << QByteArray("/:MN?;PWD=a%23b%25c;");
    // The letter goes out as its single Latin-1 byte B5; UTF-8 would give the two bytes C2 B5.
    QTest::newRow("latin-1 letter") << QString::fromLatin1("NAME\xB5=1") << "" << QByteArray("/NAME%B5=1");
}

void HttpRequestTest::requestLine()
{
    QFETCH(QString, command);
    QFETCH(QString, password);
    QFETCH(QByteArray, target);
    ScriptedTcpPeer peer({}, "\r\n\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nConnection: close\r\n\r\n1");
    Etr_Ctrl link;
    link.timings = fastTimings();
    link.DeviceIPAddress = QStringLiteral("127.0.0.1");
    link.DeviceHttpPort = QString::number(peer.port());
    link.DevicePWD = password;

    QString reply;
    QCOMPARE(link.Send_SCPI(command, reply), 1);
    QCOMPARE(reply, QStringLiteral("1"));
    // A good reply ends the exchange, so no second request may follow.
    QCOMPARE(peer.received().size(), 1);
    // The request is compared byte for byte, which fixes the order of the headers too. Host names
    // the port because it is not the default one.
    const QByteArray expected = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(peer.port())
        + "\r\nConnection: close\r\n\r\n";
    QCOMPARE(peer.received().first(), expected);
}

void HttpRequestTest::replyHandling_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QString>("reply");
    // The length of 6 covers the five characters of SN=42 and the carriage return. The link must
    // strip that return, and the line feed lies beyond the body.
    QTest::newRow("line end removed") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nSN=42\r\n") << "SN=42";
    // The chassis reports a wrong password in the body, 18 characters long, so an error status
    // must not turn the reply into -1.
    QTest::newRow("error status body kept")
        << QByteArray("HTTP/1.1 500 Internal\r\nContent-Length: 18\r\n\r\nIncorrect Password") << "Incorrect Password";
    // Chunks of 3 and 2 bytes are joined to SN=42, and the chunk of size 0 ends the body.
    QTest::newRow("chunked body")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nSN=\r\n2\r\n42\r\n0\r\n\r\n") << "SN=42";
    QTest::newRow("body until close") << QByteArray("HTTP/1.0 200 OK\r\n\r\nMN=KV") << "MN=KV";
    QTest::newRow("blanks before the status line")
        << QByteArray("\r\r HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n42") << "-1";
    QTest::newRow("not http at all") << QByteArray("hello there\r\n\r\n") << "-1";
    // The size is the largest signed 64-bit number, so adding it to a position would overflow. The
    // link must give up, and the A already read is not handed out as a reply.
    QTest::newRow("chunk size beyond any length")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nA\r\n7fffffffffffffff\r\n") << "-1";
    // One byte arrives where 99999999 are announced; the partial body must not count as a reply.
    QTest::newRow("oversized length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 99999999\r\n\r\nX") << "-1";
}

void HttpRequestTest::replyHandling()
{
    QFETCH(QByteArray, response);
    QFETCH(QString, reply);
    // The peer closes after answering, so a body without a length ends there.
    ScriptedTcpPeer peer({}, "\r\n\r\n", response, true);
    Etr_Ctrl link;
    link.timings = fastTimings();
    link.DeviceIPAddress = QStringLiteral("127.0.0.1");
    link.DeviceHttpPort = QString::number(peer.port());
    QString got;
    link.Send_SCPI(QStringLiteral(":SN?"), got);
    if (reply == QLatin1String("-1"))
        QCOMPARE(peer.received().size(), 2);  // a failed try is made once more
    QCOMPARE(got, reply);
}

void HttpRequestTest::unknownProtocolCodeTravelsOverHttp()
{
    ScriptedTcpPeer peer({}, "\r\n\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n1");
    Etr_Ctrl link;
    link.timings = fastTimings();
    link.DeviceIPAddress = QStringLiteral("127.0.0.1");
    link.DeviceHttpPort = QString::number(peer.port());
    // None of the three transports uses this code. Only the HTTP port is set above, so the command
    // can reach the peer by HTTP alone.
    link.PreferedProtocol = 3;
    QString reply;
    link.Send_SCPI(QStringLiteral(":SN?"), reply);
    QCOMPARE(reply, QStringLiteral("1"));
    QVERIFY(peer.received().value(0).startsWith("GET /:SN? HTTP/1.1\r\n"));
}

QTEST_GUILESS_MAIN(HttpRequestTest)
#include "tst_http_request.moc"
