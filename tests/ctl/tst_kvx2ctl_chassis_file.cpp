/*
 * Runs kvx2ctl as a child process with --chassis and checks both a successful lookup and the
 * refusals. One simulator serves the whole class, and its ports are written into a chassis.conf
 * under a temporary directory that environment() hands to the runs as XDG_CONFIG_HOME.
 * chassisByName follows the password from bench1.pw to the simulator's record, while the refused
 * rows expect exit status 2, a reason on standard error and no new recorded command. The simulator
 * has to be up before the sections are written, because they carry its port numbers.
 */
#include "CtlProcess.h"
#include "CtlSimulatorSuite.h"
#include "fixtures/SimulatorProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// kvx2ctl --chassis NAME against kvx2-sim: the chassis file names the chassis, its
// password comes from a file only its owner may read, and what is wrong with either
// is a usage error that names the file.
class Kvx2ctlChassisFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir config_;  // XDG_CONFIG_HOME of every run
    // Shared by the tests, so its record of commands carries over from one test to the next, and a
    // check on the count has to compare with the count taken before the run.
    SimulatorProcess sim_;

    QString chassisFile() const { return config_.path() + QStringLiteral("/kvx2/chassis.conf"); }
    // Points the tool at the temporary directory, so a chassis file in the home of whoever runs
    // the test plays no part.
    QStringList environment() const { return {QStringLiteral("XDG_CONFIG_HOME=") + config_.path()}; }

    // Sets the permissions explicitly after writing, so the mode a test depends on does not follow
    // from the umask or from an earlier file at the same path.
    void writeFile(const QString& path, const QByteArray& text, QFileDevice::Permissions permissions)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        QVERIFY(file.setPermissions(permissions));
    }

    // bench1 names telnet as its protocol and gives the HTTP port under http-port, which does not
    // count as a second protocol; twice sets both http and telnet and is refused for it. The
    // relative password-file is found beside chassis.conf.
    QByteArray benchSections() const
    {
        const QByteArray telnet = QByteArray::number(sim_.port(QStringLiteral("telnet")));
        const QByteArray http = QByteArray::number(sim_.port(QStringLiteral("http")));
        return "[bench1]\nhost=127.0.0.1\ntelnet=" + telnet + "\nhttp-port=" + http
            + "\npassword-file=bench1.pw\n"
              "[open]\nhost=127.0.0.1\nhttp="
            + http
            + "\n"
              "[twice]\nhost=127.0.0.1\nhttp="
            + http + "\ntelnet=" + telnet
            + "\n"
              "[typo]\nhost=127.0.0.1\nhtp="
            + http + "\n";
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the test functions of the class too, and the returned text
        // becomes the reason shown.
        if (const char* missing = CtlSimulatorSuite::missingFromBuild())
            QSKIP(missing);
        QVERIFY(sim_.start({"--http", "0", "--telnet", "0", "--password", "s3cret", "--exit-on-stdin-eof"}));
        writeFile(chassisFile(), benchSections(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void chassisByName()
    {
        // Written with owner-only access here rather than once for the class, because a refused
        // row replaces the same file with one that others may read.
        writeFile(config_.path() + QStringLiteral("/kvx2/bench1.pw"), "s3cret\n",
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run({"--chassis", "bench1", "send", ":SN?"}, environment());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.outLines().size(), 1);
        QVERIFY2(r.outLines().first().startsWith(QStringLiteral("SN=")), qPrintable(r.out));
        // The password reached the chassis with the command, read from the file.
        QVERIFY2(sim_.recordedCommands().contains(QStringLiteral("telnet\t:SN?;PWD=s3cret;")),
                 qPrintable(sim_.recordedCommands().join(QLatin1Char('\n'))));
    }

    void refused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("passwordFile");  // bench1.pw's contents, written 0644
        QTest::addColumn<QString>("problem");
        // The expected text stops just before the path of the chassis file, which depends on the
        // temporary directory and is checked separately in refused().
        QTest::newRow("a name the file lacks")
            << QStringList{"--chassis", "bench9", "status"} << QByteArray() << "no chassis bench9 in the chassis file ";
        QTest::newRow("a section given twice a protocol") << QStringList{"--chassis", "twice", "status"} << QByteArray()
                                                          << "exactly one of --http, --telnet and --ssh";
        QTest::newRow("an unknown key") << QStringList{"--chassis", "typo", "status"} << QByteArray()
                                        << "unknown key htp";
        // The open section is valid by itself, so the refusal can come only from naming two ways
        // to reach a chassis.
        QTest::newRow("a chassis beside --host") << QStringList{"--chassis", "open", "--demo", "status"} << QByteArray()
                                                 << "choose one of --chassis, --demo, --usb and --host";
        QTest::newRow("a password file others may read")
            << QStringList{"--chassis", "bench1", "status"} << QByteArray("s3cret\n") << "may be read by others";
        // The port is read while the rows are built, which works because initTestCase has started
        // the simulator by then. No file x is created: the clash of the two options is what gets
        // reported.
        QTest::newRow("a password file beside --password") << QStringList{
            "--host",     "127.0.0.1", "--http",          QString::number(sim_.port(QStringLiteral("http"))),
            "--password", "p",         "--password-file", "x",
            "status"} << QByteArray() << "give the password once";
        QTest::newRow("a password file for the demo") << QStringList{"--demo", "--password-file", "x", "status"}
                                                      << QByteArray() << "--password-file needs --host";
    }
    void refused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, passwordFile);
        QFETCH(QString, problem);
        // Rows without contents leave bench1.pw as it is, since their refusal does not depend on
        // it.
        if (!passwordFile.isEmpty())
            writeFile(config_.path() + QStringLiteral("/kvx2/bench1.pw"), passwordFile,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                          | QFileDevice::ReadOther);
        // Commands from chassisByName may already be in the record, so the check below is for no
        // growth, not for an empty list.
        const qsizetype before = sim_.recordedCommands().size();
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run(arguments, environment());
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(problem), qPrintable(r.err));
        if (problem.startsWith(QLatin1String("no chassis")))
            QVERIFY2(r.err.contains(chassisFile()), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // Refused before anything reached the chassis.
        QCOMPARE(sim_.recordedCommands().size(), before);
    }
};

// A guiless main creates a QCoreApplication, so no display is needed. The moc include below it has
// to stay, because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(Kvx2ctlChassisFileTest)
#include "tst_kvx2ctl_chassis_file.moc"
