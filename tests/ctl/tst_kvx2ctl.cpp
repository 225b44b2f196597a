/*
 * Runs the real programs as child processes and judges them by exit code, standard output and
 * standard error. The data-driven tests take their rows from the function of the same name ending
 * in _data. Each test function call makes its own CtlProcess, so no settings or demo state carry
 * over from one row to the next. The exit codes expected here are 0 for success, 1 when a command
 * failed, 2 for a usage error and 3 for a chassis that cannot be reached.
 */
#include "CtlProcess.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Compared as a whole line, so the leading space and the run of spaces inside matter.
const QString DemoReply = QStringLiteral(" 1 - Success      (! Demo Mode )");
}

// kvx2ctl as scripts use it: usage errors (and that kvx2 words them alike), and the demo chassis.
class Kvx2ctlTest : public QObject {
    Q_OBJECT

    QTemporaryDir appDir_;  // kvx2's application folder: it refuses before it reads anything there

    // What `program` said about the command line: its one line that starts with its name
    // (Qt may have written warnings of its own).
    static QString message(const QString& err, const char* program)
    {
        const QString prefix = QLatin1String(program) + QStringLiteral(": ");
        // The text is split first, so '^' anchors at the start of each line. The colon in the
        // prefix keeps "kvx2: " from matching a line of kvx2ctl.
        const QStringList lines = err.split(QLatin1Char('\n')).filter(QRegularExpression(QLatin1Char('^') + prefix));
        // With no match or several, the whole error text is returned instead, so that a failed
        // comparison shows what was really printed.
        return lines.size() == 1 ? lines.first().mid(prefix.size()) : QStringLiteral("(no single message in: %1)").arg(err);
    }

private slots:
    // kvx2 reads the same connection options: a mistake in them is refused by both programs
    // in the same words ("both" rows). kvx2 takes no action, and leaves the checks of the
    // address and of the protocol's port to its start window, which shows the same message.
    void badUsageExitsWith2_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // A fragment is enough: the test looks for it anywhere in standard error.
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("both");
        QTest::newRow("nothing") << QStringList{} << "no action given" << false;
        QTest::newRow("unknown action") << QStringList{"--demo", "frob"} << "unknown action frob" << false;
        QTest::newRow("unknown option") << QStringList{"--fast", "status"} << "unknown option --fast" << true;
        QTest::newRow("send without a chassis") << QStringList{"send", ":SN?"} << "send needs --demo, --usb, --host or --chassis" << false;
        QTest::newRow("send without commands") << QStringList{"--demo", "send"} << "send needs at least one command" << false;
        QTest::newRow("sequence without a file") << QStringList{"--demo", "sequence"} << "sequence needs exactly one file" << false;
        QTest::newRow("sequence of two files") << QStringList{"--demo", "sequence", "a", "b"} << "sequence needs exactly one file"
                                               << false;
        QTest::newRow("sequence without a chassis") << QStringList{"sequence", "a"} << "sequence needs --demo, --usb, --host or --chassis"
                                                    << false;
        QTest::newRow("status with arguments") << QStringList{"--demo", "status", "x"} << "status takes no arguments" << false;
        QTest::newRow("two chassis") << QStringList{"--demo", "--usb", "S1", "status"} << "choose one of" << true;
        QTest::newRow("host without protocol") << QStringList{"--host", "127.0.0.1", "status"} << "exactly one of" << true;
        QTest::newRow("two protocols") << QStringList{"--host", "127.0.0.1", "--http", "80", "--telnet", "23", "status"}
                                       << "exactly one of" << true;
        QTest::newRow("protocol without host") << QStringList{"--telnet", "23", "status"} << "need --host" << true;
        QTest::newRow("missing value") << QStringList{"--usb"} << "lacks its value" << true;
        QTest::newRow("option given twice") << QStringList{"--demo", "--demo", "status"} << "option --demo is repeated" << true;
        QTest::newRow("short address") << QStringList{"--host", "1.2.", "--http", "80", "status"} << "Illegal IP Address" << false;
        QTest::newRow("telnet port 0") << QStringList{"--host", "127.0.0.1", "--telnet", "0", "status"} << "Illegal Telnet Port" << false;
        // One above 65535, the highest port number.
        QTest::newRow("ssh port 65536") << QStringList{"--host", "127.0.0.1", "--ssh", "65536", "status"} << "Illegal SSH Port" << false;
        QTest::newRow("http port text") << QStringList{"--host", "127.0.0.1", "--http", "web", "status"} << "Illegal Http Port" << false;
        // The Telnet port is valid here, so the refusal can only come from --http-port. Unlike the
        // other port rows, this one is expected from kvx2 as well.
        QTest::newRow("bad status http port") << QStringList{"--host", "127.0.0.1", "--telnet", "23", "--http-port", "70000", "status"}
                                              << "Illegal Http Port" << true;
    }
    void badUsageExitsWith2()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, problem);
        QFETCH(bool, both);
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run(arguments);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(problem), qPrintable(r.err));
        // The leading newline requires the hint to stand on a line of its own, after the message.
        QVERIFY2(r.err.contains(QStringLiteral("\nTry 'kvx2ctl --help'\n")), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("Usage:")), qPrintable(r.err));
        // Scripts read standard output, so a refused command line must leave it empty.
        QVERIFY(r.out.isEmpty());
        if (!both)
            return;

        QProcess kvx2;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets the windowed program start on a machine without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KVX2_APP_DIR"), appDir_.path());
        env.insert(QStringLiteral("KVX2_PUBLIC_DIR"), appDir_.path() + QStringLiteral("/public"));
        kvx2.setProcessEnvironment(env);
        kvx2.start(QStringLiteral(KVX2_BIN_DIR "/kvx2"), arguments);
        if (!kvx2.waitForFinished(30000)) {
            // Ended before the test fails, since QFAIL returns at once and the QProcess is then
            // destroyed.
            kvx2.kill();
            kvx2.waitForFinished(3000);
            QFAIL("kvx2 did not refuse the command line");
        }
        // Checked before the exit code, which is meaningful only after a normal exit.
        QCOMPARE(kvx2.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kvx2.exitCode(), 2);
        const QString kvx2Err = QString::fromUtf8(kvx2.readAllStandardError());
        // kvx2 prints its usage text, where kvx2ctl only gives a hint.
        QVERIFY2(kvx2Err.contains(QStringLiteral("Usage: kvx2 ")), qPrintable(kvx2Err));
        // The fallback text of message() cannot make this pass: for kvx2 it would contain
        // "Usage:", which the check above rules out for kvx2ctl.
        QCOMPARE(message(kvx2Err, "kvx2"), message(r.err, "kvx2ctl"));
    }

    void demoStatusListsTheDemoChassis()
    {
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run({QStringLiteral("--demo"), QStringLiteral("status")});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.outLines();
        // Must come before the loop: QCOMPARE leaves the test on a mismatch, so lines.at() below
        // stays in range.
        QCOMPARE(lines.size(), 24);
        const QStringList types{"SPDT", "SP4T", "MTS", "SP6T", "SP8T"};
        for (int slot = 1; slot <= 24; ++slot) {
            const QStringList cells = lines.at(slot - 1).split(QLatin1Char('\t'));
            QCOMPARE(cells.size(), 6);
            QCOMPARE(cells.at(0), QString::number(slot));
            // The five types repeat along the slots: slot 1 is SPDT, slot 5 is SP8T, slot 6 is
            // SPDT again and slot 24 is SP6T (23 % 5 = 3).
            QCOMPARE(cells.at(2), types.at((slot - 1) % 5));
            QCOMPARE(cells.at(5), QStringLiteral("-"));
            if (cells.at(2) == QLatin1String("SP4T") || cells.at(2) == QLatin1String("SP6T")) {
                // Nothing has moved them yet.
                QCOMPARE(cells.at(3), QStringLiteral("0"));
                QCOMPARE(cells.at(4), QStringLiteral("Disconnected"));
            } else {
                // toInt() gives 0 for text that is no number, so this also rejects a cell without
                // a position.
                QVERIFY(cells.at(3).toInt() >= 1);
            }
        }
    }

    void demoSend_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("switch command") << QStringList{":SP4T:2:STATE:3"} << QStringList{DemoReply} << 0;
        QTest::newRow("two arguments") << QStringList{":SP4T:2:STATE:3", ":SP6T:4:STATE:2"} << QStringList{DemoReply, DemoReply} << 0;
        // A semicolon inside one argument separates commands, and each still gets its own reply
        // line, as with two arguments.
        QTest::newRow("one line of two") << QStringList{":SP4T:2:STATE:3;:SP6T:4:STATE:2"} << QStringList{DemoReply, DemoReply} << 0;
        QTest::newRow("query the demo cannot answer") << QStringList{":SN?"} << QStringList{"Failed"} << 1;
        // A failure does not stop the batch: the third command is still answered, yet the exit
        // code reports the failure.
        QTest::newRow("failure among successes") << QStringList{":SP4T:2:STATE:3", ":SN?", ":SP4T:2:STATE:1"}
                                                 << QStringList{DemoReply, "Failed", DemoReply} << 1;
    }
    void demoSend()
    {
        QFETCH(QStringList, commands);
        QFETCH(QStringList, lines);
        QFETCH(int, exitCode);
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run(QStringList{QStringLiteral("--demo"), QStringLiteral("send")} + commands);
        // Compared before the exit code, so that a mismatch shows the replies first. The order of
        // the replies must follow that of the commands.
        QCOMPARE(r.outLines(), lines);
        QCOMPARE(r.exitCode, exitCode);
    }

    void unknownUsbSerialIsNotReachable()
    {
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run({QStringLiteral("--usb"), QStringLiteral("NOSUCHSERIAL"), QStringLiteral("send"), QStringLiteral(":SN?")});
        QCOMPARE(r.exitCode, 3);
        // The wording is matched exactly as the program prints it, including the spelling and the
        // carriage return within the message.
        QVERIFY2(r.err.contains(QStringLiteral("Check if USB cabel is plugged in\r\nand try again")), qPrintable(r.err));
        // Tests out itself, because outLines() would return one empty string here. Not even
        // "Failed" may appear when the chassis was not reached.
        QVERIFY(r.out.isEmpty());
    }
};

// Runs the tests on a QCoreApplication, so the test program needs no display. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(Kvx2ctlTest)
#include "tst_kvx2ctl.moc"
