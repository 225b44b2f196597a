// An SSH host seen for the first time: recorded and told, asked of the operator before any
// password goes out, or refused; against the simulator.
#include "EthernetTestSupport.h"

#include "fixtures/ScriptedPrompt.h"
#include "link/ethernet/Etr_Ctrl.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened, such as one not yet created, gives an empty list, so a host that
// was refused counts as zero lines.
QStringList knownHostLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The fingerprint of the simulator's host key as OpenSSH's own ssh-keygen prints it.
QString keyFingerprint(const QString& keyPath)
{
    // A separate program works out the fingerprint, so the link's own calculation is not compared
    // with itself. If ssh-keygen is missing or takes over ten seconds the result is empty, and the
    // caller's check for the SHA256: prefix stops the test.
    QProcess keygen;
    keygen.start(QStringLiteral("ssh-keygen"),
                 {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"), QStringLiteral("-f"), keyPath});
    if (!keygen.waitForFinished(10000))
        return {};
    // The output has the form "256 SHA256:... comment (ED25519)", so field 1, counted from 0, is
    // the fingerprint with its prefix.
    return QString::fromLatin1(keygen.readAllStandardOutput()).section(QLatin1Char(' '), 1, 1);
}

}

class SshFirstUseTest : public QObject {
    Q_OBJECT
private slots:
    void newHost_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("answer");  // the operator's answer to the question
        QTest::addColumn<int>("opened");
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<bool>("asked");
        using F = SshKnownHosts::FirstUse;
        // The answer is only a filler in this row and in the refused one, since no yes or no
        // question is put there.
        QTest::newRow("recorded and told") << int(F::Record) << int(PromptAnswer::Ok) << 1 << true << false;
        QTest::newRow("asked, yes") << int(F::Ask) << int(PromptAnswer::Yes) << 1 << true << true;
        QTest::newRow("asked, no") << int(F::Ask) << int(PromptAnswer::No) << SshTransport::ConnectFailed << false
                                   << true;
        QTest::newRow("refused") << int(F::Refuse) << int(PromptAnswer::Ok) << SshTransport::ConnectFailed << false
                                 << false;
    }
    void newHost()
    {
        QFETCH(int, mode);
        QFETCH(int, answer);
        QFETCH(int, opened);
        QFETCH(bool, recorded);
        QFETCH(bool, asked);
        SimulatorProcess sim;
        const QString key = sim.scratchPath(QStringLiteral("key"));
        QVERIFY(
            sim.start({QStringLiteral("--ssh"), QStringLiteral("0"), QStringLiteral("--ssh-user"), QStringLiteral("u"),
                       QStringLiteral("--ssh-password"), QStringLiteral("p"), QStringLiteral("--ssh-host-key"), key}));
        // Nothing in the test writes the key file, so it is read only after the simulator has
        // started.
        const QString fingerprint = keyFingerprint(key);
        QVERIFY(fingerprint.startsWith(QStringLiteral("SHA256:")));
        QTemporaryDir home;
        // The folder is new for each row, so the record starts empty and the host is unknown each
        // time.
        const QString knownHosts = home.filePath(QStringLiteral("known_hosts"));

        ScriptedPrompt prompt;
        prompt.answers = {static_cast<PromptAnswer>(answer)};
        QStringList told;
        Etr_Ctrl link({nullptr, &prompt, nullptr});
        link.timings = fastTimings();
        link.knownHosts = SshKnownHosts(knownHosts);
        // This must follow the assignment of knownHosts, which replaces the whole object along
        // with its firstUse. The callback holds a reference to told, which is declared before the
        // link and so outlives it.
        link.knownHosts.firstUse = {static_cast<SshKnownHosts::FirstUse>(mode),
                                    [&told](const QString& notice) { told << notice; }};
        link.DeviceIPAddress = QStringLiteral("127.0.0.1");
        link.DeviceSSHPort = sim.port(QStringLiteral("ssh"));
        link.DeviceSSH_User = QStringLiteral("u");
        link.DeviceSSH_PWD = QStringLiteral("p");
        link.PreferedProtocol = ProtocolSsh;

        QCOMPARE(link.OpenSSH(), opened);
        QCOMPARE(knownHostLines(knownHosts).size(), recorded ? 1 : 0);
        // A failed connection could have other causes; this flag ties the failure to the host key.
        QCOMPARE(link.hostKeyRefused(), opened != 1);

        // OpenSSH writes a host on a port other than 22 in this bracketed form.
        const QString where = QStringLiteral("[127.0.0.1]:%1").arg(sim.port(QStringLiteral("ssh")));
        const QString offered = QStringLiteral("ssh-ed25519 ") + fingerprint;
        if (asked) {
            // The question names the host, the key type and its fingerprint, and wants yes or no.
            QVERIFY(!prompt.shown.isEmpty());
            // The first prompt is the question. After a "no" a second one follows with the
            // refusal, which is why the checks further down look at the last prompt instead.
            QCOMPARE(prompt.shown.first().buttons, PromptButtons::YesNo);
            QVERIFY2(prompt.shown.first().text.contains(where), qPrintable(prompt.shown.first().text));
            QVERIFY2(prompt.shown.first().text.contains(offered), qPrintable(prompt.shown.first().text));
        } else {
            // Other messages may appear in these modes, but none may ask for a yes or no.
            for (const auto& shown : prompt.shown)
                QVERIFY(shown.buttons != PromptButtons::YesNo);
        }
        // Refused: told once more, as a changed key is, with the key that was offered.
        if (opened != 1) {
            QCOMPARE(prompt.shown.last().icon, PromptIcon::Critical);
            QVERIFY(prompt.shown.last().text.contains(offered));
            QVERIFY(prompt.shown.last().text.contains(QStringLiteral("no password was sent")));
            QVERIFY(sim.recordedCommands().isEmpty());
        }
        // The notice belongs to Record alone: with Ask the operator has already seen the key in
        // the question, and with Refuse nothing was recorded.
        QCOMPARE(told.size(), mode == int(SshKnownHosts::FirstUse::Record) ? 1 : 0);
        if (!told.isEmpty())
            QVERIFY(told.first().contains(offered));

        if (opened == 1) {
            // Known now: opened again without a question.
            const qsizetype shownBefore = prompt.shown.size();
            // Closing first makes the next OpenSSH connect anew and look the host key up in the
            // record. The prompt count is compared with the one before, not with zero, because the
            // "asked, yes" row has already shown its question.
            link.CloseSSH();
            QCOMPARE(link.OpenSSH(), 1);
            QCOMPARE(prompt.shown.size(), shownBefore);
        }
    }
};

// An event loop without a GUI is enough, since the prompts go to ScriptedPrompt and not to a
// window.
QTEST_GUILESS_MAIN(SshFirstUseTest)
#include "tst_ssh_first_use.moc"
