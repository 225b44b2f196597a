/*
 * Runs kvx2ctl as a child process against a simulated chassis and checks its exit status, its two
 * output streams and the commands the chassis recorded. A typical test starts a SimulatorProcess,
 * asks it which ports it was given, passes those to CtlProcess and compares the result. The record
 * is what tells a refusal made inside the tool from one made after something was sent. Exit status
 * 1 stands for a refusal or a failed read, 3 for a chassis that is not found. No simulator
 * outlives its test function, so the tests do not depend on each other.
 */
#include "CtlProcess.h"
#include "CtlSimulatorSuite.h"
#include "fixtures/LoopbackDiscoveryResponder.h"
#include "fixtures/LoopbackPorts.h"
#include "fixtures/SimulatorProcess.h"

#include <QRegularExpression>
#include <QUdpSocket>
#include <QtTest>

// kvx2ctl against the chassis simulator: Ethernet, USB through the simulated HID socket, and discovery.
class Kvx2ctlSimulatorTest : public QObject {
    Q_OBJECT

private:
    // The serial number, model and configuration given here come back in the expected replies,
    // such as SN=11912290007, MN=KV-X3 and the three slot types of the status test, so a change
    // must be made in both places.
    static QStringList simArguments(const QStringList& extra = {})
    {
        // Port 0 leaves the choice of a free port to the system, so the real numbers have to be
        // read from the simulator after it has started.
        return QStringList{"--http", "0", "--telnet", "0", "--serial", "11912290007", "--model", "KV-X3", "--config", "1;4;11",
                           "--exit-on-stdin-eof"}
            + extra;
    }
    // Call this after start(): with port 0 requested, the number is not known earlier.
    static QString httpHost(const SimulatorProcess& sim) { return QString::number(sim.port(QStringLiteral("http"))); }

    // Lines of the command record that carry `text` (the record holds what the chassis received).
    static QStringList recordedWith(const SimulatorProcess& sim, const QString& text)
    {
        // filter() keeps lines that hold the text anywhere and is case-sensitive, so STATE finds
        // both the setting and the query form of a switch command.
        return sim.recordedCommands().filter(text);
    }

private slots:
    // One command is one line of the code page on every link: anything else is refused
    // before it is sent, on standard error, with exit status 1.
    void refusedCommandReachesNoLink_data()
    {
        QTest::addColumn<bool>("telnet");
        QTest::addColumn<QString>("command");
        // A fragment looked for in the error text, not the whole message.
        QTest::addColumn<QString>("message");
        const QString lineBreak = QStringLiteral("holds a line break (CR or LF) and was not sent");
        // If the break went out as typed, the second half of the argument, :SP4T:2:STATE:2, would
        // arrive as a command of its own. CR LF, a lone LF and a lone CR each have a row, because
        // a check for one form would let the others through.
        QTest::newRow("CR LF, HTTP") << false << ":SP4T:2:STATE:1\r\n:SP4T:2:STATE:2" << lineBreak;
        QTest::newRow("CR LF, Telnet") << true << ":SP4T:2:STATE:1\r\n:SP4T:2:STATE:2" << lineBreak;
        QTest::newRow("LF alone, Telnet") << true << ":SP4T:2:STATE:1\n:SP4T:2:STATE:2" << lineBreak;
        QTest::newRow("CR alone, HTTP") << false << ":SP4T:2:STATE:1\r:SP4T:2:STATE:2" << lineBreak;
        QTest::newRow("euro sign, Telnet") << true << QStringLiteral(":SP4T:2:STATE:\u20AC")
                                           << QStringLiteral("holds the character \"\u20AC\" (U+20AC)");
        // This character takes two UTF-16 units in a QString. The message must join them into
        // U+1F600; a check that went unit by unit would report U+D83D instead.
        QTest::newRow("outside the basic plane, HTTP")
            << false << QStringLiteral(":SP4T:2:STATE:\U0001F600") << QStringLiteral("(U+1F600)");
    }
    void refusedCommandReachesNoLink()
    {
        QFETCH(bool, telnet);
        QFETCH(QString, command);
        QFETCH(QString, message);
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments()));
        CtlProcess ctl;
        // The refused command goes first and a good one follows in the same run. The good one must
        // still be sent, yet the exit status stays 1 because one command failed.
        const CtlProcess::Result r =
            ctl.run(CtlSimulatorSuite::hostArguments(sim, telnet) << "send" << command << ":SN?");
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // The reason given is the refusal, never a chassis that did not answer.
        QVERIFY2(r.err.contains(QStringLiteral("refused before sending")), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("did not answer")), qPrintable(r.err));
        // The next command still gets its own reply.
        QCOMPARE(r.outLines().last(), QStringLiteral("SN=11912290007"));
        // STATE occurs in both halves of the refused argument and not in :SN?, so an empty list
        // shows that not even the part before the line break was sent.
        QVERIFY2(recordedWith(sim, QStringLiteral("STATE")).isEmpty(), qPrintable(sim.recordedCommands().join('\n')));
    }

    // The device password goes out in the code page: é is in it and reaches the chassis as
    // typed, € is refused before anything is sent.
    void passwordOutsideTheCodePageIsRefused_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // The empty message is never looked at: with exit code 0 the test returns before the error
        // text is checked.
        QTest::newRow("e acute") << QStringLiteral("caf\u00E9") << 0 << QString();
        QTest::newRow("euro sign") << QStringLiteral("caf\u20AC") << 1
                                   << QStringLiteral("The password holds the character \"\u20AC\" (U+20AC)");
        // Here the text after the break is itself a valid query, which would be run if the
        // password were sent unchecked.
        QTest::newRow("line break") << QStringLiteral("caf\r\n:SN?") << 1
                                    << QStringLiteral("The password holds a line break");
    }
    void passwordOutsideTheCodePageIsRefused()
    {
        QFETCH(QString, password);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        SimulatorProcess sim;
        // The simulator expects the é password, so the first row passes only if the tool encodes
        // the character the way the chassis does.
        QVERIFY(sim.start(simArguments({"--password", QStringLiteral("caf\u00E9")})));
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run({"--host", "127.0.0.1", "--telnet",
                                              QString::number(sim.port(QStringLiteral("telnet"))), "--http-port",
                                              httpHost(sim), "--password", password, "send", ":MN?"});
        QCOMPARE(r.exitCode, exitCode);
        if (exitCode == 0) {
            QCOMPARE(r.outLines(), QStringList{QStringLiteral("MN=KV-X3")});
            return;
        }
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // The whole record must be empty, which is stricter than the check for a refused command:
        // the password is examined before the connection sends even its own first queries.
        QVERIFY2(sim.recordedCommands().isEmpty(), qPrintable(sim.recordedCommands().join('\n')));
    }

    void initTestCase()
    {
        // The function returns a null pointer when nothing is missing, otherwise the reason. QSKIP
        // inside initTestCase skips every test of the class, not just this step.
        if (const char* missing = CtlSimulatorSuite::missingFromBuild())
            QSKIP(missing);
    }

    void sendOverHttpPrintsTheReply()
    {
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments()));
        CtlProcess ctl;
        const CtlProcess::Result r =
            ctl.run({"--host", "127.0.0.1", "--http", httpHost(sim), "send", ":SN?", ":MN?"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // Comparing the full list checks the order of the replies and also that the queries made
        // while connecting are not printed.
        QCOMPARE(r.outLines(), QStringList({"SN=11912290007", "MN=KV-X3"}));
    }

    void statusOverHttpAndTelnet_data()
    {
        QTest::addColumn<bool>("telnet");
        QTest::newRow("http") << false;
        QTest::newRow("telnet, queries over the HTTP port") << true;
    }
    void statusOverHttpAndTelnet()
    {
        QFETCH(bool, telnet);
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments()));
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run(CtlSimulatorSuite::hostArguments(sim, telnet) << "status");
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList lines = r.outLines();
        // One line per slot: the configuration 1;4;11 fills three.
        QCOMPARE(lines.size(), 3);
        const QStringList types{"SPDT", "SP4T", "SP6T"};
        for (int slot = 1; slot <= 3; ++slot) {
            // Slots count from 1 and the lists from 0, so slot 2 is read from lines.at(1) and must
            // show types.at(1), SP4T. Of the six tab-separated cells, the slot number and the type
            // are compared; the rest may vary.
            const QStringList cells = lines.at(slot - 1).split(QLatin1Char('\t'));
            QCOMPARE(cells.size(), 6);
            QCOMPARE(cells.at(0), QString::number(slot));
            QCOMPARE(cells.at(2), types.at(slot - 1));
        }
    }

    // A chassis answering every state, attenuation and counter query with a reply no slot
    // can have: nothing is read, and the tool says so instead of printing made-up states.
    void statusWithRepliesNoSlotCanHave_data()
    {
        QTest::addColumn<QString>("reply");  // percent-encoded
        // Texts such as -1e30, 1e30 and nan are accepted by a floating-point parser, so a
        // successful parse is not enough. The value has to be checked against what a slot can
        // have.
        QTest::newRow("huge negative") << "-1e30";
        QTest::newRow("huge") << "1e30";
        QTest::newRow("negative") << "-1";
        QTest::newRow("nan") << "nan";
        QTest::newRow("binary bytes") << "%01%80%FE%7F%9B";
        // A number of 5000 digits is beyond a 64-bit integer and beyond the largest double, about
        // 1.8e308, so it must be rejected and not wrapped or cut short.
        QTest::newRow("5000 digits") << QString(5000, QLatin1Char('9'));
        QTest::newRow("telnet options") << "%FF%FB%01%FF%FD%03";
        QTest::newRow("unrecognized") << "Unrecognized Command";
        // 999 is a well-formed number, so it has to be recognised by its value.
        QTest::newRow("no-reply marker") << "999";
    }
    void statusWithRepliesNoSlotCanHave()
    {
        QFETCH(QString, reply);
        SimulatorProcess sim;
        // This simulator gets its own arguments: HTTP alone, four slots, and the row's reply for
        // the status queries. Connecting still works, so the failure comes from the refresh.
        QVERIFY(sim.start({"--http", "0", "--config", "4;1;8;20", "--status-reply", reply, "--exit-on-stdin-eof"}));
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run({"--host", "127.0.0.1", "--http", httpHost(sim), "status"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("The status refresh failed")), qPrintable(r.err));
        // Not even a partial table may be printed, since a script reading standard output would
        // take its rows as real.
        QVERIFY(r.out.isEmpty());
    }

    // Over Telnet the status is read over HTTP: when nothing answers there, the tool says on which port.
    void statusNamesTheHttpPortThatDidNotAnswer_data()
    {
        QTest::addColumn<bool>("givePort");
        QTest::newRow("HTTP port given") << true;
        QTest::newRow("no HTTP port: the default 80") << false;
    }
    void statusNamesTheHttpPortThatDidNotAnswer()
    {
        QFETCH(bool, givePort);
        // The port number must be one where nothing listens, so that the HTTP queries fail; 0 is
        // ruled out below because it is no port one can connect to.
        const QString closedPort = QString::number(LoopbackPorts::closedTcp());
        QVERIFY(closedPort != QLatin1String("0"));
        SimulatorProcess sim;
        // Without --http the simulator is reached over Telnet alone. The chassis is therefore
        // found, and reading its status fails afterwards, which gives exit status 1 and not 3.
        QVERIFY(sim.start({"--telnet", "0", "--config", "1;4", "--exit-on-stdin-eof"}));
        QStringList args{"--host", "127.0.0.1", "--telnet", QString::number(sim.port(QStringLiteral("telnet")))};
        if (givePort)
            args << "--http-port" << closedPort;
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run(args << "status");
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("The status refresh failed")), qPrintable(r.err));
        const QString port = givePort ? closedPort : QStringLiteral("80");
        // The full stop belongs to the match: without it, a message about port 8080 would also
        // satisfy the row that expects port 80.
        QVERIFY2(r.err.contains(QStringLiteral("The switch status could not be read over HTTP port ") + port + QLatin1Char('.')),
                 qPrintable(r.err));
    }

    void unreachablePortIsDeviceNotFound()
    {
        const QString port = QString::number(LoopbackPorts::closedTcp());
        QVERIFY(port != QLatin1String("0"));
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run({"--host", "127.0.0.1", "--http", port, "status"});
        // Nothing could be connected, so the status is 3, unlike the 1 of a chassis that was
        // reached but could not be read.
        QCOMPARE(r.exitCode, 3);
        QVERIFY2(r.err.contains(QStringLiteral("Device is not found!")), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    void wrongPasswordIsRefused()
    {
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments({"--password", "right"})));
        CtlProcess ctl;
        // All three runs use the same simulator, so the refused attempt must not keep the chassis
        // from accepting the right password afterwards.
        const CtlProcess::Result refused =
            ctl.run({"--host", "127.0.0.1", "--http", httpHost(sim), "--password", "wrong", "send", ":SN?"});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("Incorrect Password!")), qPrintable(refused.err));
        QVERIFY(refused.out.isEmpty());

        const CtlProcess::Result accepted =
            ctl.run({"--host", "127.0.0.1", "--http", httpHost(sim), "--password", "right", "send", ":SN?"});
        QVERIFY2(accepted.exitCode == 0, qPrintable(accepted.err));
        QCOMPARE(accepted.outLines(), QStringList({"SN=11912290007"}));

        // The password can stay off the command line.
        const CtlProcess::Result fromInput =
            ctl.run({"--host", "127.0.0.1", "--http", httpHost(sim), "--password", "-", "send", ":SN?"}, {}, "right\n");
        // The password "-" makes the tool read it from standard input, here fed with "right" and a
        // line feed. The line end must be dropped, or the password would not match the chassis's.
        QVERIFY2(fromInput.exitCode == 0, qPrintable(fromInput.err));
        QCOMPARE(fromInput.outLines(), QStringList({"SN=11912290007"}));
    }

    void passwordLeavesTheProcessListing_data()
    {
        // A list, because the first row passes two arguments and the second passes one.
        QTest::addColumn<QStringList>("password");
        QTest::newRow("value after the option") << QStringList{"--password", "right"};
        QTest::newRow("value joined with =") << QStringList{"--password=right"};
    }
    void passwordLeavesTheProcessListing()
    {
        QFETCH(QStringList, password);
        SimulatorProcess sim;
        // The delay holds back each reply by 300 ms, which keeps the tool running long enough for
        // its arguments to be looked at.
        QVERIFY(sim.start(simArguments({"--password", "right", "--delay-ms", "300"})));
        CtlProcess ctl;
        // The process is started without waiting for its end, because its /proc entry has to be
        // read while it runs.
        QProcess process;
        ctl.start(process, QStringList{"--host", "127.0.0.1", "--http", httpHost(sim)} + password + QStringList{"send", ":SN?"});
        QVERIFY(process.waitForStarted());
        // Once the chassis is being asked, the arguments have long been read.
        QTRY_VERIFY_WITH_TIMEOUT(sim.recordedCommands().join(QLatin1Char('\n')).contains(QStringLiteral(":SN?")), 10000);
        // Linux shows the arguments here, separated by null bytes. The content is gone once the
        // process has ended, so this must come before waitForFinished().
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(process.processId()));
        QVERIFY(cmdline.open(QIODevice::ReadOnly));
        const QByteArray shown = cmdline.readAll();
        // Finding the option name proves that the arguments were really read; an empty file would
        // otherwise pass the next check. Only the value may disappear, in the joined form
        // --password=right too.
        QVERIFY(shown.contains("--password"));
        QVERIFY(!shown.contains("right"));
        QVERIFY(process.waitForFinished(20000));
        // Success shows that the tool kept a usable copy of the password after removing it from
        // its arguments.
        QCOMPARE(process.exitCode(), 0);
    }

    void usbListAndSendBySerialNumber()
    {
        SimulatorProcess sim;
        const QString socket = sim.scratchPath(QStringLiteral("hid.sock"));
        // Two serial numbers on one socket stand for two USB chassis, so the later runs must pick
        // the right one by its number.
        QVERIFY(sim.start({"--hid-socket", socket, "--usb-serials", "11912290007,11912290008", "--config", "1;4;11",
                           "--exit-on-stdin-eof"}));
        // The variable sends the tool to the simulated HID socket and must accompany every run of
        // this test.
        const QStringList env{QStringLiteral("KVX2_HID_SIM=") + socket};
        CtlProcess ctl;

        const CtlProcess::Result listed = ctl.run({"usb-list"}, env);
        QVERIFY2(listed.exitCode == 0, qPrintable(listed.err));
        QCOMPARE(listed.outLines(), QStringList({"11912290007", "11912290008"}));

        const CtlProcess::Result sent = ctl.run({"--usb", "11912290008", "send", ":sn?"}, env);
        QVERIFY2(sent.exitCode == 0, qPrintable(sent.err));
        QCOMPARE(sent.outLines().size(), 1);
        QVERIFY2(sent.out.contains(QStringLiteral("11912290008")), qPrintable(sent.out));
        // The query is typed as :sn? but recorded as :SN?, so it is put in upper case on the way.
        // This compares a whole record line: link name, tab, command.
        QVERIFY(sim.recordedCommands().contains(QStringLiteral("usb\t:SN?")));

        const CtlProcess::Result status = ctl.run({"--usb", "11912290007", "status"}, env);
        QVERIFY2(status.exitCode == 0, qPrintable(status.err));
        QCOMPARE(status.outLines().size(), 3);
    }

    void discoverListsTheSimulator()
    {
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress::AnyIPv4, 0));
        // Simulator and tool must both be told the reply port in advance. A short-lived socket
        // bound to port 0 finds a free one, and is closed again so that the tool can bind it.
        const QString replyPort = QString::number(probe.localPort());
        probe.close();
        SimulatorProcess sim;
        // The query port can stay 0, since the simulator opens it itself and reports the number
        // through endpoint().
        QVERIFY(sim.start(simArguments({"--udp", "--udp-port", "0", "--udp-reply-port", replyPort})));
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run({"discover"}, {"KVX2_DISCOVERY_ADDR=127.0.0.1",
                                                          QStringLiteral("KVX2_DISCOVERY_QUERY_PORT=") + sim.endpoint(QStringLiteral("udp")),
                                                          QStringLiteral("KVX2_DISCOVERY_REPLY_PORT=") + replyPort});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString expected = QStringLiteral("127.0.0.1:") + httpHost(sim) + QStringLiteral(" Telnet: ")
            + QString::number(sim.port(QStringLiteral("telnet"))) + QStringLiteral(" SSH: ");
        QCOMPARE(r.outLines().size(), 1);
        // The comparison stops after "SSH: " because the simulator was given no SSH port to
        // compare with.
        QVERIFY2(r.outLines().first().startsWith(expected), qPrintable(r.out));
    }

    // A chassis that falls silent while it is being connected never answered its configuration:
    // the tool says the chassis is not found, and asks it nothing more.
    void statusOfAChassisSilentWhileConnecting_data()
    {
        QTest::addColumn<bool>("telnet");
        QTest::addColumn<int>("answered");     // commands the chassis answers
        QTest::addColumn<QString>("unasked");  // a command that must not follow the silence
        // The start checks ask :SN? and :MN?, which the connection takes from them, then :Config:App? and FanState?.
        QTest::newRow("http, silent from the serial number") << false << 0 << ":MN?";
        // With one command answered, :SN? gets its reply and :MN? does not, so :Config:App? is the
        // next query that must stay unsent.
        QTest::newRow("http, silent from the model name") << false << 1 << ":Config:App?";
        QTest::newRow("http, silent from the configuration") << false << 2 << "FanState?";
        QTest::newRow("telnet, silent from the model name") << true << 1 << ":Config:App?";
        QTest::newRow("telnet, silent from the configuration") << true << 2 << "FanState?";
    }
    void statusOfAChassisSilentWhileConnecting()
    {
        QFETCH(bool, telnet);
        QFETCH(int, answered);
        QFETCH(QString, unasked);
        SimulatorProcess sim;
        QVERIFY(sim.start(simArguments({"--silent-after", QString::number(answered)})));
        CtlProcess ctl;
        const CtlProcess::Result r = ctl.run(CtlSimulatorSuite::hostArguments(sim, telnet) << "status");
        QCOMPARE(r.exitCode, 3);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(QStringLiteral("Device is not found!")), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("slot configuration")), qPrintable(r.err));
        QStringList asked;
        // A record line is the link name, a tab and the command; the section from field 1 on turns
        // "http", tab, ":SN?" into ":SN?".
        for (const QString& line : sim.recordedCommands())
            asked += line.section(QLatin1Char('\t'), 1);
        // The silent command comes last (a Telnet chassis gets it twice, after reopening).
        QVERIFY2(asked.size() > answered, qPrintable(asked.join(QLatin1Char(' '))));
        // The first answered + 1 entries are the answered commands and the one met with silence.
        // With answered = 1 the search starts at index 2, where a Telnet chassis may show :MN?
        // again but not :Config:App?.
        QVERIFY2(!asked.mid(answered + 1).contains(unasked), qPrintable(asked.join(QLatin1Char(' '))));
    }

    // Connecting asks the chassis for its serial number and model once, whatever the link.
    void identityIsAskedOncePerConnection_data()
    {
        QTest::addColumn<QString>("link");
        // The value serves three times: as the option of the simulator, as the option of the tool
        // and as the name passed to endpoint().
        QTest::newRow("HTTP") << QStringLiteral("http");
        QTest::newRow("Telnet") << QStringLiteral("telnet");
        QTest::newRow("SSH") << QStringLiteral("ssh");
    }
    void identityIsAskedOncePerConnection()
    {
        QFETCH(QString, link);
        QTemporaryDir home;
        SimulatorProcess sim;
        QVERIFY(sim.start({"--" + link, "0", "--ssh-user", "ssh_user", "--password", "pw", "--ssh-host-key",
                           sim.scratchPath(QStringLiteral("key")), "--config", "1;4;11", "--exit-on-stdin-eof"}));
        CtlProcess ctl;
        const CtlProcess::Result r =
            ctl.run({"--host", "127.0.0.1", "--" + link, sim.endpoint(link), "--password", "pw", "send", ":SP4T:2:STATE?"},
                    {QStringLiteral("KVX2_KNOWN_HOSTS=") + home.filePath(QStringLiteral("known_hosts"))});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList asked = sim.recordedCommands();
        const auto countOf = [&asked](const QString& query) {
            // The pattern accepts the link name, a tab, the exact query and an optional password
            // suffix, so both ":SN?" and ":SN?;PWD=pw;" count. The query is escaped because its
            // question mark is a regex operator, and the anchors keep longer commands out.
            const QRegularExpression line(QStringLiteral("^\\w+\t") + QRegularExpression::escape(query) + "(;PWD=pw;)?$");
            return asked.filter(line).size();
        };
        QVERIFY2(countOf(QStringLiteral(":SN?")) == 1, qPrintable(asked.join(QLatin1Char('\n'))));
        QVERIFY2(countOf(QStringLiteral(":MN?")) == 1, qPrintable(asked.join(QLatin1Char('\n'))));
        QCOMPARE(countOf(QStringLiteral(":SP4T:2:STATE?")), 1);
    }

    // A changed SSH host key is refused with the keys in the message, and nothing else is said.
    void changedHostKeyIsRefusedAlone()
    {
        QTemporaryDir home;
        // Both runs share this file: the first stores the key in it, the second finds a different
        // one there.
        const QStringList env{QStringLiteral("KVX2_KNOWN_HOSTS=") + home.filePath(QStringLiteral("known_hosts"))};
        const auto sshSim = [](SimulatorProcess& sim, const QString& port, const QString& key) {
            return sim.start({"--ssh", port, "--ssh-user", "ssh_user", "--password", "pw", "--ssh-host-key",
                              sim.scratchPath(key), "--config", "1;4;11", "--exit-on-stdin-eof"});
        };
        CtlProcess ctl;
        QString port;
        {
            // The inner block ends the first simulator before the second starts, because the
            // second has to take over the very same port to pass for the same chassis.
            SimulatorProcess first;
            QVERIFY(sshSim(first, QStringLiteral("0"), QStringLiteral("key")));
            port = first.endpoint(QStringLiteral("ssh"));
            // This run has to succeed, or there would be no stored key for the second one to
            // contradict.
            const CtlProcess::Result known =
                ctl.run({"--host", "127.0.0.1", "--ssh", port, "--password", "pw", "send", ":SN?"}, env);
            QVERIFY2(known.exitCode == 0, qPrintable(known.err));
        }
        SimulatorProcess second;
        QVERIFY(sshSim(second, port, QStringLiteral("other_key")));
        const CtlProcess::Result r =
            ctl.run({"--host", "127.0.0.1", "--ssh", port, "--password", "pw", "send", ":SN?"}, env);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(QStringLiteral("has changed")), qPrintable(r.err));
        // These two texts belong to other failures; next to the key warning they would send the
        // user looking for a wrong port or a missing device.
        QVERIFY2(!r.err.contains(QStringLiteral("please check the correct SSH port")), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("Device is not found!")), qPrintable(r.err));
        // Not even the serial number query got through, so the refusal comes before any command.
        QVERIFY(second.recordedCommands().isEmpty());
    }

    // Hostile answers to the search: what no socket can reach is not listed, nor one chassis ten times.
    void discoverListsOnlyReachableChassisOnce()
    {
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress::AnyIPv4, 0));
        const quint16 replyPort = probe.localPort();
        probe.close();
        LoopbackDiscoveryResponder responder;
        responder.setReplyPort(replyPort);
        const QByteArray good =
            LoopbackDiscoveryResponder::chassisReply("KV-X3", "11912290007", "127.0.0.1", 8080, 2323, 22);
        // Each bad reply breaks one field: an HTTP port above 65535, a negative Telnet port, an
        // address of 3733 digits. Their serial numbers differ, so none can vanish as a duplicate,
        // and they come before the good replies, so a bad one must not end the search.
        QByteArrayList replies{
            LoopbackDiscoveryResponder::chassisReply("KV-X3", "1", "127.0.0.1", 99999999, 23, 22),
            LoopbackDiscoveryResponder::chassisReply("KV-X3", "2", "127.0.0.1", 80, -4, 22),
            LoopbackDiscoveryResponder::chassisReply("KV-X3", "3", QByteArray(3733, '9'), 80, 23, 22)};
        for (int i = 0; i < 10; ++i)
            replies << good;
        responder.setReplies(replies);

        CtlProcess ctl;
        QProcess process;
        ctl.start(process, {"discover"},
                  {"KVX2_DISCOVERY_ADDR=127.0.0.1",
                   QStringLiteral("KVX2_DISCOVERY_QUERY_PORT=%1").arg(responder.queryPort()),
                   QStringLiteral("KVX2_DISCOVERY_REPLY_PORT=%1").arg(replyPort)});
        // The responder answers from this test's event loop while kvx2ctl collects.
        QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 30000);
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        QCOMPARE(responder.queries.size(), 1);
        // The whole output is compared, so ten equal replies must give one line and the three bad
        // ones none.
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
                 QStringLiteral("127.0.0.1:8080 Telnet: 2323 SSH: 22\n"));
    }
};

// This main creates a QCoreApplication, which gives the sockets and processes an event loop
// without needing a display.
QTEST_GUILESS_MAIN(Kvx2ctlSimulatorTest)
#include "tst_kvx2ctl_sim.moc"
