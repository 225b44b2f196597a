// The simulator's faults around a Telnet session's opening and its replies, seen over a raw
// loopback socket: what the links' tests rely on is really on the wire.
#include "fixtures/SimulatorProcess.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>

namespace {
const QByteArray Greeting = "KV-X2-24 S/N 11912290001 ready\r\n";
const QByteArray SerialReply = "SN=11912290001\r\n";
}

class SessionFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void telnetSessionOnTheWire_data();
    void telnetSessionOnTheWire();
};

void SessionFaultsTest::telnetSessionOnTheWire_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QByteArray>("stream");         // everything the session sends for one ":SN?"
    QTest::addColumn<int>("firstByteNotBeforeMs");  // after the connection opened

    QTest::newRow("plain") << QStringList{} << Greeting + SerialReply << 0;
    // The command goes out at once; its reply still follows the late greeting.
    QTest::newRow("late greeting") << QStringList{"--greeting-delay-ms", "600"} << Greeting + SerialReply << 600;
    QTest::newRow("two-line greeting") << QStringList{"--two-line-greeting"}
                                       << Greeting + "One command per line, please\r\n" + SerialReply << 0;
    QTest::newRow("option bytes, then a late greeting")
        << QStringList{"--telnet-options", "--greeting-delay-ms", "300"}
        << QByteArray("\xFF\xFB\x01\xFF\xFB\x03\xFF\xFD\x18") + Greeting + SerialReply << 0;
    QTest::newRow("extra line") << QStringList{"--extra-line", "ALARM=1"} << Greeting + SerialReply + "ALARM=1\r\n"
                                << 0;
    QTest::newRow("no greeting, extra line")
        << QStringList{"--no-greeting", "--extra-line", "ALARM=1"} << SerialReply + "ALARM=1\r\n"
        << 0;
}

void SessionFaultsTest::telnetSessionOnTheWire()
{
    QFETCH(QStringList, faults);
    QFETCH(QByteArray, stream);
    QFETCH(int, firstByteNotBeforeMs);

    SimulatorProcess sim;
    QVERIFY(sim.start(QStringList{"--telnet", "0"} + faults));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, sim.port(QStringLiteral("telnet")));
    QVERIFY(socket.waitForConnected(5000));
    QElapsedTimer sinceOpen;
    sinceOpen.start();
    socket.write(":SN?\r\n");
    QVERIFY(socket.waitForBytesWritten(5000));

    QByteArray received;
    qint64 firstByteMs = -1;
    QDeadlineTimer deadline(5000);
    while (received.size() < stream.size() && !deadline.hasExpired()
           && socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
        if (firstByteMs < 0)
            firstByteMs = sinceOpen.elapsed();
        received += socket.readAll();
    }
    QCOMPARE(received, stream);
    QVERIFY2(firstByteMs >= firstByteNotBeforeMs, qPrintable(QString::number(firstByteMs)));
    // Nothing more comes: one reply (and its extra line) per command.
    QVERIFY(!socket.waitForReadyRead(200));
}

QTEST_GUILESS_MAIN(SessionFaultsTest)
#include "tst_session_faults.moc"
