/*
 * Runs kvx2ctl against a simulator started afresh for each data row and checks the exit number,
 * the text on standard error and what the simulator recorded. The statuses covered are 0 for
 * success, 1 for a command or password the chassis refuses, 2 for bad usage, 3 for a chassis that
 * cannot be reached and 4 for an input file that cannot be read. Further tests stop the simulator
 * in the middle of a stream, delay its replies past the --timeout value, and match the -v trace
 * with the replies on standard output.
 */
#include "CtlProcess.h"
#include "CtlSimulatorSuite.h"
#include "fixtures/LoopbackPorts.h"
#include "fixtures/SimulatorProcess.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// kvx2ctl's exit status, reply waits and exchange trace, against the chassis simulator.
class Kvx2ctlExitStatusTest : public QObject {
    Q_OBJECT

private:
    // Port 0 lets the system pick free ports, so tests can run side by side; hostArguments() then
    // builds the tool's arguments from the running simulator. Options in extra come last on the
    // command line.
    static QStringList simArguments(const QStringList& extra = {})
    {
        return QStringList{"--http",  "0",     "--telnet", "0",      "--serial",           "11912290007",
                           "--model", "KV-X3", "--config", "1;4;11", "--exit-on-stdin-eof"}
        + extra;
    }

    // The commands the chassis received that the test sent (the connection's own queries left out).
    static QStringList testCommands(const SimulatorProcess& sim)
    {
        // A recorded line is the link's name, a tab and the command, such as "telnet", tab,
        // "TS1?". The pattern is anchored at the end, so it takes TS0? to TS9? sent bare and
        // passes over a line that ends in a password suffix.
        return sim.recordedCommands().filter(QRegularExpression(QStringLiteral("\\tTS[0-9]\\?$")));
    }

private slots:
    void initTestCase()
    {
        if (const char* missing = CtlSimulatorSuite::missingFromBuild())
            QSKIP(missing);
    }

    // One row per status: what a script tells apart by the number alone.
    void exitStatus_data()
    {
        QTest::addColumn<QString>("chassis");  // "up", "closed port", "password"
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");  // on standard error
        QTest::newRow("0 success") << "up" << QStringList{"send", "TS1?"} << 0 << "";
        // The first command is a good one, so the row shows that one failed command is enough to
        // turn the status of the whole run into 1.
        QTest::newRow("1 a command the chassis does not know")
            << "up" << QStringList{"send", "TS1?", "BOGUS?"} << 1 << "Command failed: BOGUS?";
        // The simulator for this row is started with the password "right", so "wrong" reaches a
        // chassis that answers and refuses. That is why the status is 1 and not 3.
        QTest::newRow("1 the password refused")
            << "password" << QStringList{"--password", "wrong", "send", "TS1?"} << 1 << "Incorrect Password!";
        // 50 is a number but lies below the accepted range, so it is reported as bad usage before
        // a command goes out.
        QTest::newRow("2 a reply wait out of range")
            << "up" << QStringList{"--timeout", "50", "send", "TS1?"} << 2 << "--timeout takes milliseconds";
        QTest::newRow("3 nothing listens on the port")
            << "closed port" << QStringList{"send", "TS1?"} << 3 << "Device is not found!";
        QTest::newRow("3 status of a chassis nothing listens for")
            << "closed port" << QStringList{"status"} << 3 << "Device is not found!";
        QTest::newRow("4 a script that cannot be read")
            << "up" << QStringList{"script", "/nonexistent/commands.txt"} << 4 << "cannot read the script";
        QTest::newRow("4 a sequence that cannot be read")
            << "up" << QStringList{"sequence", "/nonexistent/run.seq"} << 4 << "/nonexistent/run.seq";
    }
    void exitStatus()
    {
        QFETCH(QString, chassis);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        SimulatorProcess sim;
        // Started for the closed port rows as well, where the tool is pointed elsewhere and the
        // simulator's record must stay free of test commands.
        QVERIFY(sim.start(
            simArguments(chassis == QLatin1String("password") ? QStringList{"--password", "right"} : QStringList{})));
        QStringList reach = CtlSimulatorSuite::hostArguments(sim, false);
        if (chassis == QLatin1String("closed port")) {
            const quint16 closed = LoopbackPorts::closedTcp();
            // Zero means no closed port could be found; going on with it would test something
            // other than a refused connection.
            QVERIFY(closed != 0);
            reach = QStringList{"--host", "127.0.0.1", "--http", QString::number(closed)};
        }
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run(reach + arguments);
        QVERIFY2(r.exitCode == exitCode, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        // From status 2 up, the run must end before a command of the test is sent. Status 1 is
        // left out because there the chassis did receive something: TS1? goes out ahead of BOGUS?.
        if (exitCode >= 2)
            QVERIFY2(testCommands(sim).isEmpty(), qPrintable(sim.recordedCommands().join(QLatin1Char('\n'))));
    }

    // The chassis goes away in the middle of `send -`: the run ends with 3 and the lines still
    // to come are not sent.
    void chassisLostDuringAStream_data()
    {
        QTest::addColumn<bool>("telnet");
        QTest::newRow("http") << false;
        QTest::newRow("telnet") << true;
    }
    void chassisLostDuringAStream()
    {
        QFETCH(bool, telnet);
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments()));
        CtlProcess ctl;
        QProcess process;
        // The tool is started without waiting for it, unlike run(), because the test has to act
        // while the tool is still reading its standard input.
        ctl.start(process,
                  CtlSimulatorSuite::hostArguments(sim, telnet) << "send"
                                                                << "-");
        QVERIFY(process.waitForStarted(10000));
        process.write("TS1?\n");
        QByteArray out;
        // The macro evaluates the expression again on each poll, so the output is added up in out
        // and a reply that arrives in pieces is still seen. Waiting for the whole line proves that
        // TS1? was answered before the simulator is stopped.
        QTRY_VERIFY_WITH_TIMEOUT((out += process.readAllStandardOutput()).contains('\n'), 30000);

        sim.stop();
        // Written only after the stop, so none of these three lines can reach a live chassis.
        // Closing the channel then gives the tool its end of input.
        process.write("TS2?\nTS3?\nTS4?\n");
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        QVERIFY2(process.exitCode() == 3, qPrintable(QStringLiteral("exit %1: %2").arg(process.exitCode()).arg(err)));
        QVERIFY2(err.contains(QStringLiteral("the chassis could not be reached")), qPrintable(err));
        // The last line must not be mentioned at all: the run ends at the loss instead of trying
        // and reporting each remaining line.
        QVERIFY2(!err.contains(QStringLiteral("TS4?")), qPrintable(err));
        // The record can still be read after stop(), and it holds TS1? alone.
        QCOMPARE(testCommands(sim).size(), 1);
    }

    // A chassis slower than the reply wait: found with the default wait, not found with a short one.
    void timeoutSetsTheReplyWait_data()
    {
        QTest::addColumn<bool>("telnet");
        QTest::addColumn<QString>("timeout");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("http, the link's own wait") << false << QString() << 0;
        // The simulator delays by 600 ms, so a wait of 200 ms runs out before the reply and gives
        // status 3, while the 3000 ms row outlasts it and gives 0.
        QTest::newRow("http, 200 ms") << false << "200" << 3;
        QTest::newRow("telnet, the link's own wait") << true << QString() << 0;
        QTest::newRow("telnet, 200 ms") << true << "200" << 3;
        QTest::newRow("telnet, 3000 ms") << true << "3000" << 0;
    }
    void timeoutSetsTheReplyWait()
    {
        QFETCH(bool, telnet);
        QFETCH(QString, timeout);
        QFETCH(int, exitCode);
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments({"--delay-ms", "600"})));
        QStringList arguments = CtlSimulatorSuite::hostArguments(sim, telnet);
        // An empty timeout means the option is left off, which is how the rows for the link's own
        // wait are run.
        if (!timeout.isEmpty())
            arguments << "--timeout" << timeout;
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run(arguments << "send"
                                                       << "TS1?");
        QVERIFY2(r.exitCode == exitCode, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
        if (exitCode == 0)
            QCOMPARE(r.outLines().size(), 1);
        else
            QVERIFY2(r.err.contains(QStringLiteral("Device is not found!")), qPrintable(r.err));
    }

    // -v: each exchange on standard error, time-stamped, what went out and what came back;
    // standard output stays the replies alone.
    void verboseTracesEachExchange()
    {
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments()));
        CtlProcess ctl;
        const QStringList reach = CtlSimulatorSuite::hostArguments(sim, true);
        // The plain run comes first as a baseline: its standard error must not name the command,
        // and its standard output must equal that of the traced run. The copy of reach is needed
        // because << appends to the list it is given.
        const CtlProcess::Result quiet = ctl.run(QStringList(reach) << "send"
                                                                    << "TS1?"
                                                                    << "TS2?");
        QCOMPARE(quiet.exitCode, 0);
        QVERIFY2(!quiet.err.contains(QStringLiteral("TS1?")), qPrintable(quiet.err));

        const CtlProcess::Result traced = ctl.run(QStringList(reach) << "-v"
                                                                     << "send"
                                                                     << "TS1?"
                                                                     << "TS2?");
        QVERIFY2(traced.exitCode == 0, qPrintable(traced.err));
        QCOMPARE(traced.out, quiet.out);
        const QStringList replies = traced.outLines();
        QCOMPARE(replies.size(), 2);
        // Multiline mode lets ^ and $ match at each line of standard error. Only TS1? and TS2? are
        // captured, so trace lines for the connection's own queries do not disturb the counts.
        const QRegularExpression line(
            QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] main: (TS[12]\\?) -> (.*)$"),
            QRegularExpression::MultilineOption);
        QStringList sent;
        QStringList answered;
        for (auto it = line.globalMatch(traced.err); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            sent << m.captured(1);
            // Trimming removes trailing white space, such as a carriage return, that the pattern
            // takes in but outLines() may not show.
            answered << m.captured(2).trimmed();
        }
        QCOMPARE(sent, (QStringList{"TS1?", "TS2?"}));
        // Comparing the lists in order ties each traced answer to the reply printed for the same
        // command.
        QCOMPARE(answered, replies);
    }
};

QTEST_GUILESS_MAIN(Kvx2ctlExitStatusTest)
#include "tst_kvx2ctl_exit_status.moc"
