// The readiness reports reach the service manager's socket as the manager reads them, and nothing
// is sent when no manager waits for them.
#include "serve/ServiceReadiness.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A datagram socket in the place of the service manager's.
class NotifySocket {
public:
    explicit NotifySocket(const QString& path)
    {
        fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = path.toLocal8Bit();
        std::memcpy(address.sun_path, bytes.constData(), std::min<size_t>(bytes.size(), sizeof address.sun_path - 1));
        bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~NotifySocket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    NotifySocket(const NotifySocket&) = delete;
    NotifySocket& operator=(const NotifySocket&) = delete;

    bool bound() const { return bound_; }

    // The next datagram; empty when none comes within `ms`.
    QByteArray next(int ms = 5000)
    {
        timeval wait{ms / 1000, (ms % 1000) * 1000};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        return n > 0 ? QByteArray(buffer, n) : QByteArray();
    }

private:
    int fd_ = -1;
    bool bound_ = false;
};

}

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
