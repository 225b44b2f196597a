/*
 * Runs the start window against a simulator process that serves SSH on the loopback address, once
 * for each answer to the host key question. A row scripts the answer, fills in address, port, user
 * and password as an operator would, and clicks the Ethernet button. The outcome is then read from
 * three places: the question the prompt recorded, the known hosts file on disk and the window-open
 * flag in the connection state. The known hosts path and the first-use default are process-wide,
 * so they are set before the window is built and reset after the checks.
 */
#include "engine/ChassisSearch.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/SimulatorProcess.h"
#include "link/ethernet/SshKnownHosts.h"
#include "ui/start/StartForm1.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

// The start window and an SSH chassis whose host key is not known yet: the operator is asked,
// with its key type and fingerprint, before the password is sent; "No" ends the attempt.
class TestSshFirstUseWindow : public QObject {
    Q_OBJECT
private slots:
    void operatorDecides_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes: connected, the key recorded") << true;
        QTest::newRow("No: refused, nothing recorded") << false;
    }
    void operatorDecides()
    {
        QFETCH(bool, yes);
        SimulatorProcess sim;
        // Port 0 leaves the choice of a port to the simulator; the test reads the real one back
        // with sim.port() when it fills in the SSH box.
        QVERIFY(sim.start({"--ssh", "0", "--ssh-user", "u", "--ssh-password", "p", "--ssh-host-key",
                           sim.scratchPath(QStringLiteral("key"))}));
        QTemporaryDir home;
        // The file is named but not created, so its existence after the click shows whether the
        // key was recorded.
        const QString knownHosts = home.filePath(QStringLiteral("known_hosts"));
        qputenv("KVX2_KNOWN_HOSTS", knownHosts.toLocal8Bit());
        qputenv("KVX2_PUBLIC_DIR", home.path().toLocal8Bit());
        SshKnownHosts::setDefaultFirstUse({SshKnownHosts::FirstUse::Ask, {}});

        CoreFixture fx;
        // The answer has to be queued before the click, because the checks follow the click
        // without waiting.
        fx.prompt.answers = {yes ? PromptAnswer::Yes : PromptAnswer::No};
        ChassisSearch search{fx.core.conn, fx.core.prompt};
        StartForm1 form(fx.core, search);
        form.show();
        form.findChild<QLineEdit*>(QStringLiteral("TextIPAddress"))->setText(QStringLiteral("127.0.0.1"));
        form.findChild<QRadioButton*>(QStringLiteral("OptionSsh"))->setChecked(true);
        form.findChild<QLineEdit*>(QStringLiteral("TextSshPort"))
            ->setText(QString::number(sim.port(QStringLiteral("ssh"))));
        form.findChild<QLineEdit*>(QStringLiteral("TextSshUser"))->setText(QStringLiteral("u"));
        form.findChild<QLineEdit*>(QStringLiteral("TextPassword"))->setText(QStringLiteral("p"));
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("CommandEthernet")), Qt::LeftButton);

        QVERIFY(!fx.prompt.shown.isEmpty());
        const auto& question = fx.prompt.shown.first();
        QCOMPARE(question.buttons, PromptButtons::YesNo);
        QCOMPARE(question.icon, PromptIcon::Question);
        QVERIFY2(question.text.contains(QStringLiteral("ssh-ed25519 SHA256:")), qPrintable(question.text));
        QCOMPARE(QFile::exists(knownHosts), yes);
        QCOMPARE(isSet(fx.core.conn.StartWindowOpen), !yes);
        // After "No" the window is still open and the simulator has seen no command at all.
        if (!yes)
            QVERIFY(sim.recordedCommands().isEmpty());

        SshKnownHosts::setDefaultFirstUse({});
        qunsetenv("KVX2_KNOWN_HOSTS");
    }
};

QTEST_MAIN(TestSshFirstUseWindow)
#include "tst_ssh_first_use_window.moc"
