// Each Ethernet transport against a misbehaving chassis: the link must come
// back with the agreed result within its time-outs, never hang or crash.
#include "EthernetTestSupport.h"

#include "fixtures/ScriptedPrompt.h"
#include "link/ethernet/Etr_Ctrl.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString SerialReply = QStringLiteral("SN=11912290001");
// A marker and not a reply: the test recognises it and then asks only for some text without a line
// end.
const QString AnyText = QStringLiteral("<any text>");
enum class Setup { Normal, PortClosed, WrongPassword };
}
// Allows the enum to be a column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(Setup)

class LinkFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void faultTable_data();
    void faultTable();
};

// Crosses the three transports with the same list of faults, then adds the cases where no session
// or no login comes about. Budgets are computed from the fast timings, so they follow when those
// change.
void LinkFaultsTest::faultTable_data()
{
    QTest::addColumn<qint16>("protocol");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("budgetMs");       // the link's own time-outs for this case (fast timings)
    QTest::addColumn<int>("commandsSeen");   // how often the chassis saw the command; -1: not checked

    const EthernetTimings t = fastTimings();
    // A failed request is made once more, so silence costs the time-out twice.
    const int httpSilence = 2 * t.httpTimeoutMs;
    // Telnet also tries twice, and the budget allows for a greeting wait with each reply wait.
    const int telnetSilence = 2 * t.telnetReplyMs + 2 * t.telnetGreetingMs;
    // SSH does not send the command again, so one reply wait is all it may take.
    const int sshSilence = t.sshReplyMs;
    struct Transport {
        const char* name;
        qint16 code;
        int silence;
        // How often the chassis sees the command when it stays silent: twice over HTTP and Telnet,
        // once over SSH.
        int sendsOnSilence;
    };
    const Transport transports[] = {{"http", ProtocolHttp, httpSilence, 2},
                                    {"telnet", ProtocolTelnet, telnetSilence, 2},
                                    {"ssh", ProtocolSsh, sshSilence, 1}};
    for (const Transport& tr : transports) {
        // Returns the new row so that its values can be streamed in at the call; the name becomes,
        // for example, "ssh: no reply".
        const auto row = [&](const char* fault) -> QTestData& { return QTest::addRow("%s: %s", tr.name, fault); };
        row("answers") << tr.code << QStringList{} << Setup::Normal << SerialReply << 0 << 1;
        row("no reply") << tr.code << QStringList{"--silent-after", "0"} << Setup::Normal << "-1" << tr.silence
                        << tr.sendsOnSilence;
        // 150 ms is within the time-outs: the reply must come through, and the command must not be
        // sent a second time.
        row("slow reply") << tr.code << QStringList{"--delay-ms", "150"} << Setup::Normal << SerialReply << 150 << 1;
        row("too slow") << tr.code << QStringList{"--delay-ms", "3000"} << Setup::Normal << "-1" << tr.silence << -1;
        row("cut off") << tr.code << QStringList{"--drop-mid-reply"} << Setup::Normal << "-1" << tr.silence << -1;
        row("reset") << tr.code << QStringList{"--reset-before-reply"} << Setup::Normal << "-1" << tr.silence << -1;
        // The link does not judge what a reply says, so garbage is passed on as text and causes no
        // second try.
        row("garbage") << tr.code << QStringList{"--garbage"} << Setup::Normal << AnyText << 0 << 1;
        // The link has to gather the pieces until the reply is complete; taking the first byte as
        // the whole reply would fail here.
        row("one-byte pieces") << tr.code << QStringList{"--one-byte-chunks"} << Setup::Normal << SerialReply << 400 << 1;
        row("oversized") << tr.code << QStringList{"--oversized-reply"} << Setup::Normal << "-1" << tr.silence << -1;
    }
    QTest::newRow("http: refused") << qint16(ProtocolHttp) << QStringList{} << Setup::PortClosed << "-1" << 0 << 0;
    // A refused Telnet connection leads to a try over HTTP. The budget holds the pause before
    // reopening, and both ports are closed, so the final result is HTTP's -1.
    QTest::newRow("telnet: refused, then http refused too")
        << qint16(ProtocolTelnet) << QStringList{} << Setup::PortClosed << "-1" << t.reopenPauseMs << 0;
    // When no SSH session can be set up the reply is empty, unlike the -1 for a session that gives
    // no answer.
    QTest::newRow("ssh: refused") << qint16(ProtocolSsh) << QStringList{} << Setup::PortClosed << "" << 0 << 0;
    QTest::newRow("http: wrong password") << qint16(ProtocolHttp) << QStringList{"--password", "right"}
                                          << Setup::WrongPassword << "Incorrect Password" << 0 << 1;
    QTest::newRow("telnet: wrong password") << qint16(ProtocolTelnet) << QStringList{"--password", "right"}
                                            << Setup::WrongPassword << "Incorrect Password" << 0 << 1;
    // SSH checks the password at login, so the command is never sent. Over HTTP and Telnet the
    // password travels with the command, which the chassis therefore sees once.
    QTest::newRow("ssh: wrong password") << qint16(ProtocolSsh) << QStringList{} << Setup::WrongPassword << "" << 0 << 0;
}

void LinkFaultsTest::faultTable()
{
    QFETCH(qint16, protocol);
    QFETCH(QStringList, faults);
    QFETCH(Setup, setup);
    QFETCH(QString, expected);
    QFETCH(int, budgetMs);
    QFETCH(int, commandsSeen);

    SimulatorProcess sim;
    QVERIFY(sim.start(simTransportArguments(sim) + faults));
    QTemporaryDir home;
    ScriptedPrompt prompt;
    Etr_Ctrl link({nullptr, &prompt, nullptr});
    aimAtSimulator(link, sim, protocol, home.filePath(QStringLiteral("known_hosts")));
    // Must come after aimAtSimulator, which fills in the working settings that are replaced here.
    if (setup == Setup::PortClosed) {
        link.DeviceHttpPort = QString::number(closedPort());
        link.DeviceTelnetPort = QString::number(closedPort());
        link.DeviceSSHPort = closedPort();
    } else if (setup == Setup::WrongPassword) {
        // DevicePWD goes along with HTTP and Telnet commands and DeviceSSH_PWD is for the SSH
        // login; setting both lets one branch serve all transports.
        link.DevicePWD = QStringLiteral("wrong");
        link.DeviceSSH_PWD = QStringLiteral("wrong");
    }

    QElapsedTimer clock;
    clock.start();
    // A value that no row expects, so a link that leaves the reply untouched is noticed.
    QString reply = QStringLiteral("999");
    // The result is 1 even when the exchange fails; the outcome can be read only from the reply
    // text.
    QCOMPARE(link.Send_SCPI(QStringLiteral(":SN?"), reply), 1);
    const qint64 took = clock.elapsed();

    if (expected == AnyText) {
        QVERIFY(!reply.isEmpty());
        QVERIFY(!reply.endsWith(QLatin1Char('\n')));
    } else {
        QCOMPARE(reply, expected);
    }
    // Set-up of the session (connect, key exchange, greeting) plus a margin for a loaded machine.
    constexpr int margin = 2500;
    // For the slow reply this allows 150 + 2500 = 2650 ms.
    QVERIFY2(took <= budgetMs + margin, qPrintable(QStringLiteral("took %1 ms").arg(took)));
    // Has to hold after failures as well, since a link that stays busy would hold up the next
    // command.
    QVERIFY(!link.isBusy());

    if (commandsSeen >= 0) {
        const QStringList seen = sim.recordedCommands().filter(QStringLiteral(":SN?"));
        QCOMPARE(seen.size(), commandsSeen);
    }
    if (protocol == ProtocolSsh && expected.isEmpty()) {
        // -3 means the login was refused, -2 that no session came about before it.
        const int code = setup == Setup::WrongPassword ? -3 : -2;
        QCOMPARE(prompt.texts(), QStringList{QStringLiteral("SSH connection is failed !\r\nplease check the correct "
                                                            "SSH port and password !\r\nError ")
                                             + QString::number(code)});
    } else {
        // Failures over HTTP and Telnet are told by the reply alone and show no message.
        QVERIFY(prompt.texts().isEmpty());
    }
    if (setup == Setup::PortClosed && protocol == ProtocolTelnet)
        QCOMPARE(link.PreferedProtocol, qint16(ProtocolHttp));  // fell back for good
}

QTEST_GUILESS_MAIN(LinkFaultsTest)
#include "tst_link_faults.moc"
