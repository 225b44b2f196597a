/*
 * Runs the built kvx2ctl as a child process and checks that commands read from standard input, a
 * script file or a terminal reach the simulator in order and that each gets its own reply line.
 * The main table test puts a local TCP relay in front of the simulator's Telnet port, so it can
 * count connections as well as compare output, recorded commands and exit code. That relay lives
 * in the test's own thread, so kvx2ctl must then be run with the event loop turning. The other
 * tests use no relay and may block while they wait.
 */
#include "CtlProcess.h"
#include "CtlSimulatorSuite.h"
#include "fixtures/SimulatorProcess.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Stands between kvx2ctl and the simulator's Telnet port and counts the connections kvx2ctl opens.
class CountingRelay : public QObject {
public:
    // Only the port is stored here; the simulator is dialled once for each client that connects.
    // The class has no signals or slots of its own, so lambdas with a context object do and no
    // Q_OBJECT is needed.
    explicit CountingRelay(quint16 target) : target_(target)
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting clients, so the queue is
            // drained until it gives null.
            while (QTcpSocket* client = server_.nextPendingConnection()) {
                ++accepted;
                // The socket towards the simulator is a child of the client socket, so deleting
                // the client frees both.
                auto* chassis = new QTcpSocket(client);
                connect(client, &QTcpSocket::readyRead, chassis,
                        [client, chassis] { chassis->write(client->readAll()); });
                connect(chassis, &QTcpSocket::readyRead, client,
                        [client, chassis] { client->write(chassis->readAll()); });
                // A close on either side is passed to the other. disconnectFromHost first sends
                // what is still buffered, so a last reply is not cut off, and it does nothing on a
                // closed socket, so the two connections cannot call each other endlessly.
                connect(client, &QTcpSocket::disconnected, chassis, &QTcpSocket::disconnectFromHost);
                connect(chassis, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
                // The client is emitting this signal when the slot runs, so it is deleted later
                // from the event loop and not on the spot.
                connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
                // Comes last, when all handlers are in place. Bytes kvx2ctl sends while this
                // connection is still being set up wait in the socket's write buffer.
                chassis->connectToHost(QHostAddress::LocalHost, target_);
            }
        });
    }
    // No port is given, so the system picks a free one; port() returns it only after this has
    // succeeded.
    bool listen() { return server_.listen(QHostAddress::LocalHost); }
    quint16 port() const { return server_.serverPort(); }
    int accepted = 0;

private:
    QTcpServer server_;
    quint16 target_;
};

}

// kvx2ctl reading its commands line by line (send -, script FILE, shell) against the chassis simulator.
class Kvx2ctlInputTest : public QObject {
    Q_OBJECT

private:
    static QStringList simArguments()
    {
        return QStringList{"--http",  "0",     "--telnet", "0",      "--serial",           "11912290007",
                           "--model", "KV-X3", "--config", "1;4;11", "--exit-on-stdin-eof"};
    }
    // Only Telnet goes to the port passed in, which may be the relay's. HTTP goes straight to the
    // simulator, so the relay's count holds Telnet connections alone.
    static QStringList telnetThrough(const SimulatorProcess& sim, quint16 telnetPort)
    {
        return QStringList{"--host",      "127.0.0.1",
                           "--telnet",    QString::number(telnetPort),
                           "--http-port", QString::number(sim.port(QStringLiteral("http")))};
    }
    // What the chassis received of the commands under test (the connection's own queries left out).
    static QStringList received(const SimulatorProcess& sim)
    {
        // The STATE commands come first and the BOGUS ones after them, whatever order they were
        // sent in. A run of ":BOGUS" and then ":SP4T:2:STATE:4" therefore gives the STATE entry
        // first, and the expected lists must be written that way.
        QStringList lines = sim.recordedCommands().filter(QStringLiteral("STATE"));
        lines += sim.recordedCommands().filter(QStringLiteral("BOGUS"));
        return lines;
    }

    // Runs kvx2ctl with the event loop turning, so that the relay passes its bytes on.
    static CtlProcess::Result runThroughLoop(const CtlProcess& ctl, const QStringList& arguments,
                                             const QByteArray& input)
    {
        QProcess process;
        QSignalSpy finished(&process, &QProcess::finished);
        ctl.start(process, arguments);
        CtlProcess::Result result;
        if (!process.waitForStarted(10000))
            return result;
        process.write(input);
        // The channel closes once the input has been written, and kvx2ctl then sees the end of its
        // standard input. With empty input, as for a script, that happens at once.
        process.closeWriteChannel();
        // QSignalSpy::wait runs the event loop, which the relay needs to accept and forward.
        // QProcess::waitForFinished would block this thread, and kvx2ctl would wait for replies
        // that never pass.
        if (!finished.wait(60000)) {
            process.kill();
            process.waitForFinished(3000);
            result.err = QStringLiteral("kvx2ctl did not finish");
            return result;
        }
        // A crash becomes -1, so it can match neither of the exit codes 0 and 1 that the rows
        // expect.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips every test of the class, so the tests themselves need not
        // check again.
        if (const char* missing = CtlSimulatorSuite::missingFromBuild())
            QSKIP(missing);
    }

    // Each line of standard input or of the script is sent and answered in order, on one Telnet
    // connection; a line of several commands gets a reply line for each; a failed command
    // makes the run end with 1, and the commands after it are still sent.
    void linesOnOneConnection_data()
    {
        QTest::addColumn<QStringList>("action");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<int>("exitCode");
        // The third line holds two commands, so three lines give four replies: 1 for the first
        // setting, 3 for the query, then 1 for the second setting and 1 for the state read back.
        const QByteArray plain = ":SP4T:2:STATE:3\n:SP4T:2:STATE?\n:SP4T:2:STATE:1;:SP4T:2:STATE?\n";
        const QStringList plainReplies{"1", "3", "1", "1"};
        // The simulator records the transport, a tab and the command. A line joined with a
        // semicolon shows up as two entries.
        const QStringList plainSent{"telnet\t:SP4T:2:STATE:3", "telnet\t:SP4T:2:STATE?", "telnet\t:SP4T:2:STATE:1",
                                    "telnet\t:SP4T:2:STATE?"};
        QTest::newRow("send -") << QStringList{"send", "-"} << plain << plainReplies << plainSent << 0;
        QTest::newRow("script") << QStringList{"script"} << plain << plainReplies << plainSent << 0;
        QTest::newRow("shell without a terminal") << QStringList{"shell"} << plain << plainReplies << plainSent << 0;
        // A line of spaces and an indented # line are skipped too, which leaves two commands out
        // of six lines.
        QTest::newRow("script skips blank and # lines")
            << QStringList{"script"}
            << QByteArray("# set port 2\n\n:SP4T:2:STATE:2\n   \n  # and read it\n:SP4T:2:STATE?\n")
            << QStringList{"1", "2"} << QStringList{"telnet\t:SP4T:2:STATE:2", "telnet\t:SP4T:2:STATE?"} << 0;
        // The carriage return must not become part of the command, and the last line must be sent
        // although nothing ends it.
        QTest::newRow("script without a last line end")
            << QStringList{"script"} << QByteArray(":SP4T:2:STATE:4\r\n:SP4T:2:STATE?") << QStringList{"1", "4"}
            << QStringList{"telnet\t:SP4T:2:STATE:4", "telnet\t:SP4T:2:STATE?"} << 0;
        // The failed command still takes up an output line, an empty one, so the replies stay
        // lined up with the commands: 1, empty, 2.
        QTest::newRow("send - with a failing command")
            << QStringList{"send", "-"} << QByteArray(":SP4T:2:STATE:2\n:BOGUS\n:SP4T:2:STATE?\n")
            << QStringList{"1", "", "2"}
            << QStringList{"telnet\t:SP4T:2:STATE:2", "telnet\t:SP4T:2:STATE?", "telnet\t:BOGUS"} << 1;
        QTest::newRow("script with a failing command")
            << QStringList{"script"} << QByteArray(":BOGUS\n:SP4T:2:STATE:4\n:SP4T:2:STATE?\n")
            << QStringList{"", "1", "4"}
            << QStringList{"telnet\t:SP4T:2:STATE:4", "telnet\t:SP4T:2:STATE?", "telnet\t:BOGUS"} << 1;
    }
    void linesOnOneConnection()
    {
        QFETCH(QStringList, action);
        QFETCH(QByteArray, lines);
        QFETCH(QStringList, replies);
        QFETCH(QStringList, sent);
        QFETCH(int, exitCode);
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments()));
        CountingRelay relay(sim.port(QStringLiteral("telnet")));
        QVERIFY(relay.listen());
        CtlProcess ctl;
        QByteArray input;
        // A script run gets the lines as a file whose name is added to the arguments, and its
        // standard input stays empty. The other actions get the same bytes on standard input.
        if (action == QStringList{"script"}) {
            QFile file(ctl.appFolder() + QStringLiteral("/commands.txt"));
            // Opened without the Text flag, so the line ends of the row reach the file unchanged.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(lines);
            file.close();
            action << file.fileName();
        } else {
            input = lines;
        }
        const CtlProcess::Result r = runThroughLoop(ctl, telnetThrough(sim, relay.port()) + action, input);
        QVERIFY2(r.exitCode == exitCode, qPrintable(r.err));
        QCOMPARE(r.outLines(), replies);
        QCOMPARE(received(sim), sent);
        // One connection served all the lines; a reconnect for each line would count higher.
        QCOMPARE(relay.accepted, 1);
        if (exitCode == 1)
            QVERIFY2(r.err.contains(QStringLiteral("Command failed: :BOGUS")), qPrintable(r.err));
    }

    // A program that writes a command, reads its reply and only then writes the next gets each
    // reply while standard input is still open.
    void eachReplyBeforeTheNextLine()
    {
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments()));
        CtlProcess ctl;
        QProcess process;
        // Connects to the simulator directly. With no relay to serve, the blocking waits below are
        // enough.
        ctl.start(process,
                  CtlSimulatorSuite::hostArguments(sim, true) << "send"
                                                              << "-");
        QVERIFY(process.waitForStarted(10000));
        for (const QString& state : {QStringLiteral("3"), QStringLiteral("2")}) {
            // One line with two commands gives two reply lines, so the first turn expects "1" and
            // "3" and the second "1" and "2".
            process.write(":SP4T:2:STATE:" + state.toLatin1() + ";:SP4T:2:STATE?\n");
            QByteArray out;
            // Output may arrive in pieces, so it is gathered until two line ends are there. If
            // kvx2ctl held its replies back until the end of input, the wait would time out and
            // the comparison below would fail.
            while (out.count('\n') < 2 && process.waitForReadyRead(30000))
                out += process.readAllStandardOutput();
            QCOMPARE(QString::fromLatin1(out), QStringLiteral("1\n") + state + QStringLiteral("\n"));
        }
        // Standard input has stayed open through both turns; closing it is what lets the run end.
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
    }

    void refusedCommandLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("script without a file") << QStringList{"--demo", "script"} << "script needs exactly one file";
        QTest::newRow("script with two files")
            << QStringList{"--demo", "script", "a", "b"} << "script needs exactly one file";
        QTest::newRow("shell with an argument") << QStringList{"--demo", "shell", "x"} << "shell takes no arguments";
        QTest::newRow("script without a chassis") << QStringList{"script", "a"} << "script needs --demo";
        // Both the password and the commands would have to come from the one standard input, so
        // the combination is refused.
        QTest::newRow("send - and the password on standard input")
            << QStringList{"--host", "127.0.0.1", "--telnet", "1", "--password", "-", "send", "-"}
            << "give the password with --password-file";
    }
    void refusedCommandLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        CtlProcess ctl;
        // No simulator is started: exit code 2 stands for a command line refused before any
        // chassis is needed.
        const CtlProcess::Result r = ctl.run(arguments);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void unreadableScriptReachesNoChassis()
    {
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments()));
        CtlProcess ctl;
        const CtlProcess::Result r =
            ctl.run(CtlSimulatorSuite::hostArguments(sim, true) << "script" << ctl.appFolder() + "/missing.txt");
        QCOMPARE(r.exitCode, 4);
        QVERIFY2(r.err.contains(QStringLiteral("cannot read the script")), qPrintable(r.err));
        // The whole record is checked, unfiltered, so even the connection's own queries would fail
        // this.
        QVERIFY2(sim.recordedCommands().isEmpty(), qPrintable(sim.recordedCommands().join('\n')));
    }

    // On a terminal: a prompt, each command's reply, "exit" or Ctrl-D leaves with 0, and the
    // command is kept in the history of the user's state folder for the next run.
    void shellOnATerminal_data()
    {
        QTest::addColumn<QByteArray>("leave");
        // Enter on a terminal sends a carriage return, so the word ends in \r. Ctrl-D is a single
        // byte and takes no Enter.
        QTest::newRow("exit") << QByteArray("exit\r");
        QTest::newRow("Ctrl-D") << QByteArray("\x04");
    }
    void shellOnATerminal()
    {
        QFETCH(QByteArray, leave);
        // QProcess offers only pipes, so Python's pty module supplies the terminal on which the
        // shell shows its prompt.
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 (for its pseudo-terminal) is not installed");
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments()));
        CtlProcess ctl;
        QTemporaryDir state;
        // Types each line once the prompt is shown, and exits with kvx2ctl's status.
        const QString driver = QStringLiteral(R"(
import os, pty, select, sys, time
lines = [l.encode('latin-1') for l in sys.argv[1].split('|')]
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[2], sys.argv[2:])
out = b''
def until(token):
    global out
    end = time.time() + 30
    while out.count(token) < until.seen + 1:
        ready, _, _ = select.select([fd], [], [], max(0, end - time.time()))
        if not ready:
            sys.stdout.buffer.write(out); sys.exit(90)
        try:
            data = os.read(fd, 4096)
        except OSError:
            data = b''
        if not data:
            sys.stdout.buffer.write(out); sys.exit(91)
        out += data
    until.seen += 1
until.seen = 0
for line in lines:
    until(b'kvx2ctl> ')
    os.write(fd, line)
_, status = os.waitpid(pid, 0)
sys.stdout.buffer.write(out)
sys.exit(os.waitstatus_to_exitcode(status))
)");
        // The driver counts the prompts it has answered, so an old prompt still in its buffer does
        // not release the next line. It exits with 90 if no new prompt comes within 30 s and with
        // 91 if the terminal closes first.
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Python is started here instead of kvx2ctl, so the folders are set by hand; kvx2ctl
        // inherits them through the driver.
        env.insert(QStringLiteral("KVX2_APP_DIR"), ctl.appFolder());
        env.insert(QStringLiteral("KVX2_PUBLIC_DIR"), ctl.appFolder() + QStringLiteral("/public"));
        env.insert(QStringLiteral("KVX2_KNOWN_HOSTS"), ctl.appFolder() + QStringLiteral("/known_hosts"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
        env.insert(QStringLiteral("TERM"), QStringLiteral("dumb"));
        process.setProcessEnvironment(env);
        // The driver splits its first argument at "|" into the lines to type and executes the rest
        // as the command, so a typed line cannot contain that character.
        process.start(python,
                      QStringList{"-c", driver, ":SP4T:2:STATE:3;:SP4T:2:STATE?\r|" + QString::fromLatin1(leave),
                                  QStringLiteral(KVX2_BIN_DIR "/kvx2ctl")}
                              + CtlSimulatorSuite::hostArguments(sim, true)
                          << "shell");
        QVERIFY(process.waitForFinished(60000));
        const QString out = QString::fromLatin1(process.readAllStandardOutput());
        QVERIFY2(process.exitCode() == 0, qPrintable(out + process.readAllStandardError()));
        // The terminal turns a line feed into \r\n. Asking for 3 alone on a line tells the reply
        // from the 3 in the echoed command.
        QVERIFY2(out.contains(QStringLiteral("\r\n3\r\n")), qPrintable(out));
        QCOMPARE(sim.recordedCommands().filter(QStringLiteral("STATE")),
                 (QStringList{"telnet\t:SP4T:2:STATE:3", "telnet\t:SP4T:2:STATE?"}));
        QFile history(state.path() + QStringLiteral("/kvx2/kvx2ctl_history"));
        // Read after kvx2ctl has exited; the typed line is kept whole, with both its commands.
        QVERIFY(history.open(QIODevice::ReadOnly));
        QVERIFY2(history.readAll().contains(":SP4T:2:STATE:3;:SP4T:2:STATE?"), qPrintable(history.fileName()));
    }
};

QTEST_GUILESS_MAIN(Kvx2ctlInputTest)
#include "tst_kvx2ctl_input.moc"
