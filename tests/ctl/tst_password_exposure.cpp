#include "CtlProcess.h"
#include "CtlSimulatorSuite.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/SimulatorProcess.h"

#include <QFile>
#include <QtTest>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

// What other processes can learn of a running kvx2 or kvx2ctl that holds the chassis
// password: its command line shows the password overwritten, and while it holds a
// password its memory is closed to other processes of the same user (it is not dumpable).
class TestPasswordExposure : public QObject {
    Q_OBJECT

private:
    enum class Program { Ctl, Window };

    // The arguments as /proc/PID/cmdline shows them, without the program name.
    static QStringList commandLineOf(qint64 pid)
    {
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QByteArray text = file.readAll();
        if (text.endsWith('\0'))
            text.chop(1);
        QStringList arguments;
        for (const QByteArray& argument : text.split('\0'))
            arguments += QString::fromLocal8Bit(argument);
        return arguments.mid(1);
    }

    // Whether a process of this user without privileges may read the memory of `pid` (its
    // environment stands for it: the kernel guards both alike). This test may run as root:
    // the privileges are set aside in this thread for the attempt, and the program looked
    // at was started without any (startedWithoutPrivileges), as an operator's would be.
    static bool readableByTheSameUser(qint64 pid)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct saved[_LINUX_CAPABILITY_U32S_3]{};
        if (syscall(SYS_capget, &header, saved) != 0)
            return false;
        __user_cap_data_struct without[_LINUX_CAPABILITY_U32S_3];
        std::copy(std::begin(saved), std::end(saved), std::begin(without));
        for (__user_cap_data_struct& word : without)
            word.effective = 0;
        if (syscall(SYS_capset, &header, without) != 0)
            return false;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        const bool readable = environment.open(QIODevice::ReadOnly);
        environment.close();
        syscall(SYS_capset, &header, saved);
        return readable;
    }

    // A root test run starts the programs without privileges, as an operator's run would;
    // otherwise no unprivileged reader could look at them, dumpable or not.
    static void startedWithoutPrivileges(QProcess& process)
    {
        process.setChildProcessModifier([] {
            for (int capability = 0; capability <= CAP_LAST_CAP; ++capability)
                prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
        });
    }

    static QProcessEnvironment windowEnvironment(const CoreFixture& fx)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KVX2_APP_DIR"), fx.appFolder());
        env.insert(QStringLiteral("KVX2_PUBLIC_DIR"), fx.appFolder() + QStringLiteral("/public"));
        return env;
    }

private slots:
    void initTestCase()
    {
        if (const char* missing = CtlSimulatorSuite::missingFromBuild())
            QSKIP(missing);
    }

    void runningProgramShowsNoPassword_data()
    {
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("password");    // empty: none given
        QTest::addColumn<bool>("joined");         // --password=PW rather than --password PW
        QTest::addColumn<QStringList>("before");  // arguments ahead of the connection options

        QTest::newRow("kvx2ctl") << int(Program::Ctl) << "s3cret-pw" << false << QStringList{};
        QTest::newRow("kvx2ctl, joined") << int(Program::Ctl) << "s3cret-pw" << true << QStringList{};
        QTest::newRow("kvx2ctl, no password") << int(Program::Ctl) << "" << false << QStringList{};
        QTest::newRow("kvx2") << int(Program::Window) << "s3cret-pw" << false << QStringList{};
        // Qt takes its own options out of argv before the program reads the rest.
        QTest::newRow("kvx2, after Qt's options")
            << int(Program::Window) << "s3cret-pw" << false << QStringList{"-platform", "offscreen", "-reverse"};
        QTest::newRow("kvx2, joined") << int(Program::Window) << "s3cret-pw" << true << QStringList{};
        QTest::newRow("kvx2, no password") << int(Program::Window) << "" << false << QStringList{};
    }

    // Kept alive by a chassis that takes its time to answer; looked at once it has been asked.
    void runningProgramShowsNoPassword()
    {
        QFETCH(int, program);
        QFETCH(QString, password);
        QFETCH(bool, joined);
        QFETCH(QStringList, before);

        SimulatorProcess sim;
        QStringList simArgs{"--http", "0", "--delay-ms", "1500", "--exit-on-stdin-eof"};
        if (!password.isEmpty())
            simArgs << "--password" << password;
        QVERIFY(sim.start(simArgs));

        QStringList args = before + QStringList{"--host", "127.0.0.1", "--http", sim.endpoint(QStringLiteral("http"))};
        if (!password.isEmpty())
            args +=
                joined ? QStringList{QStringLiteral("--password=") + password} : QStringList{"--password", password};
        QProcess process;
        startedWithoutPrivileges(process);
        CtlProcess ctl;
        CoreFixture fx(false);
        const QStringList action{"send", ":SN?", ":MN?", ":SN?"};
        if (Program(program) == Program::Ctl) {
            ctl.start(process, args + action);
        } else {
            process.setProcessEnvironment(windowEnvironment(fx));
            process.start(QStringLiteral(KVX2_BIN_DIR "/kvx2"), args);
        }
        QVERIFY(process.waitForStarted(10000));
        // The first command reached the chassis: the program has read its command line long since.
        QTRY_VERIFY_WITH_TIMEOUT(!sim.recordedCommands().isEmpty(), 30000);
        QCOMPARE(process.state(), QProcess::Running);

        const QStringList shown = commandLineOf(process.processId());
        const bool dumpableSeen = readableByTheSameUser(process.processId());
        QVERIFY(process.state() == QProcess::Running);  // both looks were at the running program
        process.kill();
        process.waitForFinished(10000);

        QVERIFY2(!shown.isEmpty(), "the command line could not be read");
        if (Program(program) == Program::Ctl)
            args += action;
        if (password.isEmpty()) {
            QCOMPARE(shown, args);
            QVERIFY2(dumpableSeen, "a program without a password stays open to its user");
            return;
        }
        QVERIFY2(!shown.join(QLatin1Char(' ')).contains(password), qPrintable(shown.join(QLatin1Char(' '))));
        QStringList expected = args;
        const qsizetype at = expected.indexOf(joined ? QStringLiteral("--password=") + password : password);
        expected[at] = joined ? QStringLiteral("--password=") + QString(password.size(), QLatin1Char('x'))
                              : QString(password.size(), QLatin1Char('x'));
        QCOMPARE(shown, expected);
        QVERIFY2(!dumpableSeen, "the memory of a program holding a password is readable by its user");
    }

    // A password read from standard input is held as well.
    void passwordFromInputIsHeld()
    {
        SimulatorProcess sim;
        QVERIFY(sim.start({"--http", "0", "--delay-ms", "1500", "--password", "in-put", "--exit-on-stdin-eof"}));
        CtlProcess ctl;
        QProcess process;
        startedWithoutPrivileges(process);
        ctl.start(process,
                  {"--host", "127.0.0.1", "--http", sim.endpoint(QStringLiteral("http")), "--password", "-", "send",
                   ":SN?", ":SN?"});
        QVERIFY(process.waitForStarted(10000));
        process.write("in-put\n");
        process.closeWriteChannel();
        QTRY_VERIFY_WITH_TIMEOUT(!sim.recordedCommands().isEmpty(), 30000);
        QCOMPARE(process.state(), QProcess::Running);
        const bool dumpableSeen = readableByTheSameUser(process.processId());
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(!dumpableSeen);
    }
};

QTEST_GUILESS_MAIN(TestPasswordExposure)
#include "tst_password_exposure.moc"
