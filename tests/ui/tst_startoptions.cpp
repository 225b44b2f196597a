/*
 * Checks how command-line arguments become a StartChoice, and which combinations are refused with
 * an error text. Both tests put a program name in front of the row's arguments and hand the list
 * to StartOptions::parse, so no window or chassis is involved.
 */
#include "ui/start/StartOptions.h"

#include <QtTest>

// kvx2's connection options.
class TestStartOptions : public QObject {
    Q_OBJECT
private slots:
    void choices_data();
    void choices();
    void refused_data();
    void refused();
};

void TestStartOptions::choices_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("fields");   // usb|host|protocol|http|telnet|ssh|password|user

    QTest::newRow("nothing") << QStringList{} << int(StartChoice::Kind::None) << "||1|||||ssh_user";
    QTest::newRow("demo") << QStringList{"--demo"} << int(StartChoice::Kind::Demo) << "||1|||||ssh_user";
    QTest::newRow("usb") << QStringList{"--usb", "SN42"} << int(StartChoice::Kind::Usb) << "SN42||1|||||ssh_user";
    // --http sets the protocol to 0 as well as the port, whereas --http-port in the next row sets
    // only the port and leaves Telnet chosen.
    QTest::newRow("http") << QStringList{"--host", "127.0.0.1", "--http", "8080"} << int(StartChoice::Kind::Ethernet)
                          << "|127.0.0.1|0|8080||||ssh_user";
    QTest::newRow("telnet with http port")
        << QStringList{"--host", "127.0.0.1", "--telnet", "2323", "--http-port", "8080", "--password", "pw"}
        << int(StartChoice::Kind::Ethernet) << "|127.0.0.1|1|8080|2323||pw|ssh_user";
    QTest::newRow("ssh with user") << QStringList{"--host", "10.0.0.5", "--ssh", "22", "--ssh-user", "op"}
                                   << int(StartChoice::Kind::Ethernet) << "|10.0.0.5|5|||22||op";
}

void TestStartOptions::choices()
{
    QFETCH(QStringList, args);
    QFETCH(int, kind);
    QFETCH(QString, fields);
    const StartOptionsResult r = StartOptions::parse(QStringList{QStringLiteral("kvx2")} + args);
    QVERIFY2(r.ok, qPrintable(r.error));
    const StartChoice& c = r.choice;
    QCOMPARE(int(c.kind), kind);
    // Joining the fields lets one comparison cover them all, so a value that lands in the wrong
    // field is noticed too.
    const QString got = QStringList{c.usbSerial, c.host, QString::number(c.protocol), c.httpPort, c.telnetPort,
                                    c.sshPort, c.password, c.sshUser}
                            .join(QLatin1Char('|'));
    QCOMPARE(got, fields);
}

void TestStartOptions::refused_data()
{
    QTest::addColumn<QStringList>("args");
    // Exactly one kind of connection may be named, a host needs exactly one protocol, and protocol
    // or password make sense only with a host.
    QTest::newRow("two kinds") << QStringList{"--demo", "--usb", "SN1"};
    QTest::newRow("host without protocol") << QStringList{"--host", "10.0.0.5"};
    QTest::newRow("two protocols") << QStringList{"--host", "10.0.0.5", "--http", "80", "--telnet", "23"};
    QTest::newRow("protocol without host") << QStringList{"--telnet", "23"};
    QTest::newRow("password without host") << QStringList{"--demo", "--password", "x"};
    // Both options supply the HTTP port, so giving them together is a conflict even though the
    // protocol is clear.
    QTest::newRow("http twice") << QStringList{"--host", "h", "--http", "80", "--http-port", "81"};
    QTest::newRow("unknown option") << QStringList{"--fast"};
    QTest::newRow("missing value") << QStringList{"--usb"};
    QTest::newRow("stray argument") << QStringList{"--demo", "extra"};
}

void TestStartOptions::refused()
{
    QFETCH(QStringList, args);
    const StartOptionsResult r = StartOptions::parse(QStringList{QStringLiteral("kvx2")} + args);
    QVERIFY(!r.ok);
    // A refusal must carry a text, so that the caller has something to show.
    QVERIFY(!r.error.isEmpty());
    QVERIFY(StartOptions::usage().contains(QStringLiteral("--http-port")));
}

// Parsing needs no widgets, so this runs without a GUI application and without a display.
QTEST_GUILESS_MAIN(TestStartOptions)
#include "tst_startoptions.moc"
