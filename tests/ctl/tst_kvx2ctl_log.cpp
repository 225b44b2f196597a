#include "CtlProcess.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// kvx2ctl's log across runs: a script calls it once a command, so each run adds to
// what the earlier ones wrote, begins with a line naming its chassis and command line
// (never a password), and the log is rotated before it grows without end.
class Kvx2ctlLogTest : public QObject {
    Q_OBJECT

    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    static void write(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

private slots:
    void runsAddToTheLogWithoutPasswords()
    {
        CtlProcess ctl;
        QCOMPARE(ctl.run({"--demo", "status"}).exitCode, 0);
        // Nothing listens on port 1: the run fails, and its line is written all the same.
        ctl.run({"--host", "127.0.0.1", "--telnet", "1", "--password=s3cr3t", "status"});
        ctl.run({"--host", "127.0.0.1", "--telnet", "1", "--password", "s3cr3t", "send", "a b"});
        const QByteArray log = readAll(ctl.appFolder() + QStringLiteral("/log/kvx2ctl.log"));
        QVERIFY2(log.contains("] kvx2ctl run on demo: kvx2ctl --demo status\r\n"), log.constData());
        QVERIFY2(log.contains("] kvx2ctl run on 127.0.0.1 Telnet 1: kvx2ctl --host 127.0.0.1 --telnet 1 "
                              "--password=*** status\r\n"),
                 log.constData());
        QVERIFY2(log.contains("--password *** send 'a b'\r\n"), log.constData());
        QVERIFY2(!log.contains("s3cr3t"), log.constData());
        QCOMPARE(log.count("kvx2ctl run on "), 3);
    }

    void aFullLogIsRotated()
    {
        CtlProcess ctl;
        const QString log = ctl.appFolder() + QStringLiteral("/log/kvx2ctl.log");
        const QByteArray full(10 * 1024 * 1024 + 1, 'x');
        write(log, full);
        write(log + QStringLiteral(".1"), "one");
        write(log + QStringLiteral(".2"), "two");
        write(log + QStringLiteral(".3"), "three");
        QCOMPARE(ctl.run({"--demo", "status"}).exitCode, 0);
        QCOMPARE(readAll(log + QStringLiteral(".1")), full);
        QCOMPARE(readAll(log + QStringLiteral(".2")), QByteArray("one"));
        QCOMPARE(readAll(log + QStringLiteral(".3")), QByteArray("two"));
        QVERIFY(!QFile::exists(log + QStringLiteral(".4")));
        QVERIFY(readAll(log).contains("kvx2ctl run on demo"));

        // Not yet full: the next run adds to it.
        QCOMPARE(ctl.run({"--demo", "status"}).exitCode, 0);
        QCOMPARE(readAll(log).count("kvx2ctl run on demo"), 2);
        QCOMPARE(readAll(log + QStringLiteral(".1")), full);
    }
};

QTEST_GUILESS_MAIN(Kvx2ctlLogTest)
#include "tst_kvx2ctl_log.moc"
