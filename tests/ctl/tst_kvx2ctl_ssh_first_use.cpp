/*
 * Checks how kvx2ctl treats an SSH host key it has not stored yet, with and without --ssh-strict.
 * ssh-keygen computes the fingerprint independently of the tool, and the tool's error text must
 * name the same one. A known-hosts file in a temporary directory shows whether the key was kept,
 * and a second run shows that it is then recognised.
 */
#include "CtlProcess.h"
#include "fixtures/SimulatorProcess.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// kvx2ctl and an SSH chassis seen for the first time: there is no one to ask, so it is trusted
// and its key told on standard error, or refused with --ssh-strict before any password goes out.
class CtlSshFirstUseTest : public QObject {
    Q_OBJECT
private slots:
    void newHost_data()
    {
        QTest::addColumn<bool>("strict");
        QTest::newRow("trusted and told") << false;
        QTest::newRow("--ssh-strict refuses") << true;
    }
    void newHost()
    {
        QFETCH(bool, strict);
        SimulatorProcess sim;
        const QString key = sim.scratchPath(QStringLiteral("key"));
        QVERIFY(sim.start({"--ssh", "0", "--ssh-user", "ssh_user", "--password", "pw", "--ssh-host-key", key,
                           "--config", "1;4;11", "--exit-on-stdin-eof"}));
        QProcess keygen;
        // The key file is read here, so the simulator has to be started first.
        keygen.start(QStringLiteral("ssh-keygen"), {"-l", "-E", "sha256", "-f", key});
        QVERIFY(keygen.waitForFinished(10000));
        // ssh-keygen prints the key length, the fingerprint and more, separated by spaces; field 1
        // is the fingerprint.
        const QString fingerprint = QString::fromLatin1(keygen.readAllStandardOutput()).section(QLatin1Char(' '), 1, 1);
        QVERIFY(fingerprint.startsWith(QStringLiteral("SHA256:")));

        QTemporaryDir home;
        const QString knownHosts = home.filePath(QStringLiteral("known_hosts"));
        const QStringList env{QStringLiteral("KVX2_KNOWN_HOSTS=") + knownHosts};
        QStringList args{"--host", "127.0.0.1", "--ssh", sim.endpoint(QStringLiteral("ssh")), "--password", "pw"};
        if (strict)
            args << QStringLiteral("--ssh-strict");
        args << QStringLiteral("send") << QStringLiteral(":SN?");
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run(args, env);
        QVERIFY2(r.err.contains(QStringLiteral("ssh-ed25519 ") + fingerprint), qPrintable(r.err));
        // The file must exist exactly when the key was accepted: a strict refusal leaves no trace
        // that a later run could trust.
        QCOMPARE(QFile::exists(knownHosts), !strict);
        if (strict) {
            QCOMPARE(r.exitCode, 1);
            QCOMPARE(r.out, QString());
            // The empty record shows that the refusal came before any command.
            QVERIFY(sim.recordedCommands().isEmpty());
        } else {
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            QCOMPARE(r.out.trimmed(), QStringLiteral("SN=11912290001"));
            // Known now: nothing more is said of it.
            const CtlProcess::Result again = ctl.run(args, env);
            QCOMPARE(again.exitCode, 0);
            QVERIFY2(!again.err.contains(fingerprint), qPrintable(again.err));
        }
    }
};

QTEST_GUILESS_MAIN(CtlSshFirstUseTest)
#include "tst_kvx2ctl_ssh_first_use.moc"
