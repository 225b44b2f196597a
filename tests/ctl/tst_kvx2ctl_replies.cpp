/*
 * Runs kvx2ctl send with four queries against a simulator that is told to disturb the
 * conversation, and checks that the output is exactly the four answers in order. The data function
 * combines each fault with Telnet and SSH, and each row starts a fresh simulator with both ports
 * open and points kvx2ctl at one of them.
 */
#include "CtlProcess.h"
#include "CtlSimulatorSuite.h"
#include "fixtures/SimulatorProcess.h"

#include <QtTest>

// kvx2ctl send against a chassis that sends more than the replies (a late greeting, a greeting in
// two lines, a line nobody asked for): every printed line is the reply to its own command.
class Kvx2ctlRepliesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (const char* missing = CtlSimulatorSuite::missingFromBuild())
            QSKIP(missing);
    }

    void sendPrintsEachCommandsOwnReply_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QStringList>("faults");
        for (const char* protocol : {"telnet", "ssh"}) {
            const auto row = [&](const char* name, const QStringList& faults) {
                QTest::addRow("%s: %s", protocol, name) << QString::fromLatin1(protocol) << faults;
            };
            row("greeting 0.8 s late", {"--greeting-delay-ms", "800"});
            row("greeting 1.5 s late", {"--greeting-delay-ms", "1500"});
            row("greeting in two lines", {"--two-line-greeting"});
            // The extra line follows each reply, so taking it for the next answer would shift all
            // later output.
            row("an extra line after each reply", {"--extra-line", "ALARM=1"});
        }
    }
    void sendPrintsEachCommandsOwnReply()
    {
        QFETCH(QString, protocol);
        QFETCH(QStringList, faults);
        SimulatorProcess sim;
        QVERIFY(sim.start(QStringList{"--http", "0", "--telnet", "0", "--ssh", "0", "--ssh-user", "u", "--ssh-password",
                                      "p", "--ssh-host-key", sim.scratchPath(QStringLiteral("key")), "--temperatures",
                                      "20.5,31.5,22.25,23,24,25", "--exit-on-stdin-eof"}
                          + faults));
        QStringList args{"--host",        "127.0.0.1",
                         "--" + protocol, QString::number(sim.port(protocol)),
                         "--http-port",   QString::number(sim.port(QStringLiteral("http")))};
        // Only SSH logs in here, with the user and password the simulator was started with.
        if (protocol == QLatin1String("ssh"))
            args << "--ssh-user"
                 << "u"
                 << "--password"
                 << "p";
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run(args << "send"
                                                  << "TS1?"
                                                  << "FanState?"
                                                  << ":MN?"
                                                  << "TS2?");
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The sensors count from 0 in the temperature list, so TS1 is its second value, 31.5, and
        // TS2 its third, 22.25. All four answers differ, so a reply printed for the wrong command
        // shows up.
        QCOMPARE(r.outLines(), QStringList({"31.5", "1", "MN=KV-X2-24", "22.25"}));
    }
};

QTEST_GUILESS_MAIN(Kvx2ctlRepliesTest)
#include "tst_kvx2ctl_replies.moc"
