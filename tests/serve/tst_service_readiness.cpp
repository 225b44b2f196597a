// The readiness reports reach the service manager's socket as the manager reads them, and nothing
// is sent when no manager waits for them.
#include "serve/ServiceReadiness.h"

#include "NotifySocket.h"

#include <QTemporaryDir>
#include <QtTest>

class ServiceReadinessTest : public QObject {
    Q_OBJECT
private slots:
    void reportsReachTheManager_data();
    void reportsReachTheManager();
    void nothingWithoutAManager();
};

void ServiceReadinessTest::reportsReachTheManager_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QByteArray>("ready");
    QTest::newRow("bare") << QString() << QByteArray("READY=1");
    QTest::newRow("with a status") << QStringLiteral("serving KV-X3 11912290005")
                                   << QByteArray("READY=1\nSTATUS=serving KV-X3 11912290005");
    // A status of one line: a line break in it would start a report of its own.
    QTest::newRow("a status with a line break")
        << QStringLiteral("serving\nREADY=0") << QByteArray("READY=1\nSTATUS=serving READY=0");
}

void ServiceReadinessTest::reportsReachTheManager()
{
    QFETCH(QString, status);
    QFETCH(QByteArray, ready);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/notify");
    NotifySocket manager(path);
    QVERIFY(manager.bound());
    qputenv("NOTIFY_SOCKET", path.toLocal8Bit());
    QVERIFY(ServiceReadiness::expected());
    QVERIFY(ServiceReadiness::ready(status));
    QCOMPARE(manager.next(), ready);
    QVERIFY(ServiceReadiness::stopping());
    QCOMPARE(manager.next(), QByteArray("STOPPING=1"));
    qunsetenv("NOTIFY_SOCKET");
}

void ServiceReadinessTest::nothingWithoutAManager()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/notify");
    NotifySocket manager(path);
    QVERIFY(manager.bound());
    qunsetenv("NOTIFY_SOCKET");
    QVERIFY(!ServiceReadiness::expected());
    QVERIFY(!ServiceReadiness::ready(QStringLiteral("serving")));
    QVERIFY(!ServiceReadiness::stopping());
    // The first report the socket gets is the one sent once it is named.
    qputenv("NOTIFY_SOCKET", path.toLocal8Bit());
    QVERIFY(ServiceReadiness::stopping());
    QCOMPARE(manager.next(), QByteArray("STOPPING=1"));
    qunsetenv("NOTIFY_SOCKET");
}

QTEST_GUILESS_MAIN(ServiceReadinessTest)
#include "tst_service_readiness.moc"
