// "On Power Up Config" on the main window: the power-up window opens modally and the status
// poll rests while it is open.
#include "engine/StatusPoll.h"
#include "fixtures/ControlLookup.h"
#include "ui/MainFormBench.h"
#include "ui/device/OnPowerUpForm.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class PowerUpMainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void thePollRestsWhileTheWindowIsOpen()
    {
        MainFormBench bench;
        bench.chassis.replies.insert(QStringLiteral(":Firmware?"), QStringLiteral("FIRMWARE=ID101-B"));
        bench.chassis.replies.insert(QStringLiteral(":STARTUPSW:INDICATOR?"), QStringLiteral("L"));
        bench.startEthernet();
        QVERIFY(bench.form->poll().isRunning());
        const QString historyBefore = bench.fx.core.history.text();

        bool seen = false;
        bool pollRunningInside = true;
        // Queued before the click because click() does not return until the modal window closes;
        // the event loop of that window runs the lambda. Its findings go to the two captured
        // flags, which are checked after the click.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<OnPowerUpForm*>(QApplication::activeModalWidget());
            // Returning here leaves `seen` false, so a window that never opened fails the test.
            if (!window)
                return;
            seen = true;
            pollRunningInside = bench.form->poll().isRunning();
            // Command2 is disabled until the settings are shown, so an earlier click would leave
            // the window open. On a timeout close() ends it instead, which lets click() return.
            QSignalSpy shown(window, &OnPowerUpForm::settingsShown);
            if (shown.wait(10000))
                QTest::mouseClick(control<QPushButton>(window, QStringLiteral("Command2")), Qt::LeftButton);
            else
                window->close();
        });
        bench.find<QPushButton>("CommandOnPowerup")->click();

        QVERIFY(seen);
        QVERIFY(!pollRunningInside);
        QVERIFY(bench.form->poll().isRunning());
        // A count of 1 shows that one opening reads once and that leaving by Command2 asks nothing
        // more.
        QCOMPARE(bench.chassis.count(QStringLiteral(":STARTUPSW:INDICATOR?")), 1);
        QCOMPARE(bench.chassis.count(QStringLiteral(":PELLAN:3:STARTUPATT:INDICATOR?")), 1);
        // Straight to the link: the history does not hear of it.
        QCOMPARE(bench.fx.core.history.text(), historyBefore);
    }
};

QTEST_MAIN(PowerUpMainWindowTest)
#include "tst_powerup_main_window.moc"
