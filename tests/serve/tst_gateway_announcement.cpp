// The announcement without an Avahi daemon: one line says so, the event loop runs on untouched,
// and the gateway ends cleanly. With no system bus at all, and with a bus on which no Avahi runs.
#include "serve/GatewayAnnouncement.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class GatewayAnnouncementTest : public QObject {
    Q_OBJECT
private slots:
    void withoutDaemonOneLineAndOn_data();
    void withoutDaemonOneLineAndOn();
    void serviceName_data();
    void serviceName();

private:
    QTemporaryDir busDir_;
};

void GatewayAnnouncementTest::withoutDaemonOneLineAndOn_data()
{
    QTest::addColumn<bool>("bus");
    QTest::addColumn<QString>("line");
    QTest::newRow("no system bus") << false
                                   << "DNS-SD: no Avahi daemon (Daemon not running); the gateway is not announced";
    QTest::newRow("a bus without Avahi") << true
                                         << "DNS-SD: no Avahi daemon runs; the gateway is announced once one does";
}

void GatewayAnnouncementTest::withoutDaemonOneLineAndOn()
{
    QFETCH(bool, bus);
    QFETCH(QString, line);
    QProcess daemon;
    // One path for every row: the bus library reads the system bus' address once a process.
    const QString socket = busDir_.path() + QStringLiteral("/system_bus_socket");
    if (bus) {
        // A message bus of the test's own: the machine's system bus is none of its business.
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                      QStringLiteral("--print-address"), QStringLiteral("--address=unix:path=") + socket});
        QVERIFY2(daemon.waitForStarted(10000), qPrintable(daemon.errorString()));
        QVERIFY(daemon.waitForReadyRead(10000));
    }
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", QByteArrayLiteral("unix:path=") + socket.toLocal8Bit());

    QStringList lines;
    {
        GatewayAnnouncement announcement;
        QSignalSpy announced(&announcement, &GatewayAnnouncement::announced);
        connect(&announcement, &GatewayAnnouncement::message, this, [&](const QString& line) { lines.append(line); });
        GatewayAnnouncement::Services services;
        services.model = QStringLiteral("KV-X3");
        services.serial = QStringLiteral("11912290005");
        services.scpiPort = 5025;
        services.httpPort = 8080;
        QElapsedTimer held;
        held.start();
        announcement.announce(services);
        // The loop is not held up: timers keep firing while Avahi is away.
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
        tick.start(20);
        QTRY_VERIFY_WITH_TIMEOUT(!lines.isEmpty(), 10000);
        QTest::qWait(500);
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        QCOMPARE(announced.size(), 0);
        // A second call neither starts another client nor says it again.
        announcement.announce(services);
        QTest::qWait(200);
    }
    QCOMPARE(lines, QStringList{line});

    if (bus) {
        daemon.terminate();
        QVERIFY(daemon.waitForFinished(10000));
    }
}

void GatewayAnnouncementTest::serviceName_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("name");
    QTest::newRow("model and serial") << "KV-X3"
                                      << "11912290005"
                                      << "KVX2 KV-X3 11912290005";
    QTest::newRow("no serial") << "KV-X3"
                               << ""
                               << "KVX2 KV-X3";
    QTest::newRow("line breaks and runs of spaces") << "KV\r\nX3"
                                                    << " 119  12 "
                                                    << "KVX2 KV X3 119 12";
    QTest::newRow("cut at 63 bytes") << QString(70, QLatin1Char('M')) << "1"
                                     << "KVX2 " + QString(58, QLatin1Char('M'));
    // A cut never splits a character.
    QTest::newRow("cut before a two-byte character") << QString(57, QLatin1Char('M')) + QStringLiteral("ää") << ""
                                                     << "KVX2 " + QString(57, QLatin1Char('M'));
}

void GatewayAnnouncementTest::serviceName()
{
    QFETCH(QString, model);
    QFETCH(QString, serial);
    QFETCH(QString, name);
    GatewayAnnouncement::Services services;
    services.model = model;
    services.serial = serial;
    const QString made = GatewayAnnouncement::serviceName(services);
    QCOMPARE(made, name);
    QVERIFY(made.toUtf8().size() <= 63);
}

QTEST_GUILESS_MAIN(GatewayAnnouncementTest)
#include "tst_gateway_announcement.moc"
