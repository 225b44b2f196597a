#include "SimulatedChassisSession.h"

#include "engine/StatusPoll.h"
#include "fixtures/ControlLookup.h"
#include "ui/sequences/SequenceForm1.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

// A chassis whose process is killed while the main window polls it or while a PC-timed
// sequence runs on it, over each network link. kvx2-sim runs as a separate process.
class TestKilledChassis : public QObject {
    Q_OBJECT
private:
    static QStringList chassisArguments()
    {
        return {"--config", "1;4;12;8;20;5", "--serial", "11912290031", "--model", "KVX2-6"};
    }

    // Starts the simulator with the link `link` and opens the main window on it.
    static bool openOver(SimulatedChassisSession& s, const QString& link)
    {
        StartChoice choice;
        if (link == QLatin1String("SSH")) {
            if (!s.sim.start(chassisArguments() << "--ssh"
                                                << "0"
                                                << "--http"
                                                << "0"
                                                << "--ssh-user"
                                                << "ssh_user"
                                                << "--password"
                                                << "lab-secret"
                                                << "--ssh-host-key" << s.sim.scratchPath(QStringLiteral("host_key"))))
                return false;
            choice = SimulatedChassisSession::ethernet(s.sim.port(QStringLiteral("ssh")), ProtocolSsh,
                                                       s.sim.port(QStringLiteral("http")));
            choice.password = QStringLiteral("lab-secret");
        } else {
            if (!s.sim.start(chassisArguments() << "--http"
                                                << "0"
                                                << "--telnet"
                                                << "0"))
                return false;
            const bool telnet = link == QLatin1String("Telnet");
            choice = SimulatedChassisSession::ethernet(
                s.sim.port(telnet ? QStringLiteral("telnet") : QStringLiteral("http")),
                telnet ? ProtocolTelnet : ProtocolHttp, s.sim.port(QStringLiteral("http")));
        }
        qputenv("KVX2_KNOWN_HOSTS", s.sim.scratchPath(QStringLiteral("known_hosts")).toLocal8Bit());
        const bool opened = s.open(choice);
        qunsetenv("KVX2_KNOWN_HOSTS");
        return opened;
    }

    static QString transportOf(const QString& link)
    {
        return link == QLatin1String("HTTP") ? QStringLiteral("http") : link.toLower();
    }

    static QString fanCell(const SimulatedChassisSession& s, int row, int column)
    {
        return s.fx.core.fanGrid.cells().value(row).value(column).text;
    }

    static void kill(SimulatedChassisSession& s)
    {
        s.sim.process().kill();
        s.sim.process().waitForFinished(3000);
    }

    static void addLinks()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("HTTP") << "HTTP";
        QTest::newRow("Telnet") << "Telnet";
        QTest::newRow("SSH") << "SSH";
    }

private slots:
    void pollShowsAKilledChassisLost_data() { addLinks(); }
    void pollShowsAKilledChassisLost()
    {
        QFETCH(QString, link);
        SimulatedChassisSession s;
        QVERIFY(openOver(s, link));
        QTRY_COMPARE_WITH_TIMEOUT(fanCell(s, 0, 1), QStringLiteral(" 30.50\u00B0C "), 10000);
        QCOMPARE(s.find<QLineEdit>("ConnectionStatusBox")->text(), QStringLiteral("Connected"));

        kill(s);
        QTRY_COMPARE_WITH_TIMEOUT(s.find<QLineEdit>("ConnectionStatusBox")->text(), QStringLiteral("Not Connected"),
                                  10000);
        QCOMPARE(s.fx.prompt.texts().count(QStringLiteral("Device is not found!")), 1);
        // What the poll read last stays, marked as such; a chassis that is gone is not one
        // that does not support the queries.
        QCOMPARE(fanCell(s, 0, 0), QStringLiteral("Temperature"));
        QVERIFY(s.fx.core.fanGrid.lastKnown());
        QVERIFY2(!s.fx.logText().contains(QStringLiteral("not supported")), qPrintable(s.fx.logText()));

        // Later ticks find nothing connected and add nothing.
        QTest::qWait(2500);
        QCOMPARE(s.find<QLineEdit>("ConnectionStatusBox")->text(), QStringLiteral("Not Connected"));
        QCOMPARE(s.fx.prompt.texts().count(QStringLiteral("Device is not found!")), 1);
        QVERIFY(!s.fx.logText().contains(QStringLiteral("not supported")));
        QCOMPARE(s.key(0)->text(), QStringLiteral("No Switch"));
    }

    void pcRunStopsAtTheFirstStepAKilledChassisMisses_data() { addLinks(); }
    void pcRunStopsAtTheFirstStepAKilledChassisMisses()
    {
        QFETCH(QString, link);
        SimulatedChassisSession s;
        QVERIFY(openOver(s, link));
        QTRY_VERIFY_WITH_TIMEOUT(s.find("Command6")->isEnabled(), 10000);
        QTest::mouseClick(s.find<QPushButton>("Command6"), Qt::LeftButton);
        QPointer<SequenceForm1> form = s.form()->sequenceWindow();
        QVERIFY(form);
        form->table().setSteps({{"1", ":SP4T:2:State:1", "40", "ms"}, {"2", ":SP4T:2:State:2", "40", "ms"}});
        control<QCheckBox>(form, QStringLiteral("CheckContinuous"))->setChecked(true);

        // The chassis goes once it has taken a few steps; should the run not notice, "Stop"
        // ends it so that the checks below report what it did.
        const QString transport = transportOf(link);
        const auto stepsReceived = [&] { return s.received(transport).filter(QStringLiteral(":State:")).size(); };
        const qsizetype before = stepsReceived();
        QTimer killer;
        killer.setInterval(5);
        QObject::connect(&killer, &QTimer::timeout, [&] {
            if (s.sim.process().state() != QProcess::NotRunning && stepsReceived() - before >= 5)
                kill(s);
        });
        killer.start();
        bool stoppedByTest = false;
        QTimer::singleShot(20000, form, [&] {
            stoppedByTest = true;
            QTest::mouseClick(control<QPushButton>(form, QStringLiteral("CommandStop")), Qt::LeftButton);
        });
        QTest::mouseClick(control<QPushButton>(form, QStringLiteral("CommandRun")), Qt::LeftButton);
        killer.stop();
        QVERIFY(!stoppedByTest);

        // The operator is told which step got no reply.
        const QRegularExpression stopped(QStringLiteral(
            "^The sequence stopped at step #([12]) \\((:SP4T:2:State:[12])\\) of cycle (\\d+): (.+)\\.$"));
        QRegularExpressionMatch message;
        for (const QString& text : s.fx.prompt.texts())
            if (const QRegularExpressionMatch m = stopped.match(text); m.hasMatch())
                message = m;
        QVERIFY2(message.hasMatch(), qPrintable(s.fx.prompt.texts().join(QLatin1Char('|'))));
        const int step = message.captured(1).toInt();
        const int cycle = message.captured(3).toInt();
        QCOMPARE(message.captured(2), QStringLiteral(":SP4T:2:State:%1").arg(step));
        // Every step before the unanswered one reached the chassis, and nothing is counted beyond
        // them: the cycle shown is the one that did not end.
        const qsizetype received = stepsReceived() - before;
        const qsizetype stepsBefore = qsizetype(cycle - 1) * 2 + (step - 1);
        QVERIFY2(
            received == stepsBefore || received == stepsBefore + 1,
            qPrintable(QStringLiteral("%1 received, stopped at cycle %2 step %3").arg(received).arg(cycle).arg(step)));
        QCOMPARE(control<QLabel>(form, QStringLiteral("LabelCurrentValue"))->text(), QString::number(cycle));
        QVERIFY(s.fx.core.history.text().contains(message.captured(0)));

        // The window can be used again, and the main window finds the chassis gone.
        if (form)
            QVERIFY(control<QPushButton>(form, QStringLiteral("CommandRun"))->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(s.find<QLineEdit>("ConnectionStatusBox")->text(), QStringLiteral("Not Connected"),
                                  10000);
        QTRY_VERIFY_WITH_TIMEOUT(s.form()->isEnabled(), 5000);
    }
};

QTEST_MAIN(TestKilledChassis)
#include "tst_killed_chassis.moc"
