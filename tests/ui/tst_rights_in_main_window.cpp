// The rights of a restricted profile on the main window: the settings windows are refused with
// a message and never open, a custom button still runs as its file gives it except where it
// moves a switch the profile marks inactive, and Admin keeps every right.
#include "MainFormBench.h"

#include <QApplication>
#include <QTabBar>

namespace {

// Every window shown besides the main window (a refused one never appears).
QStringList otherWindows(const QWidget* main)
{
    // topLevelWidgets() also returns hidden widgets, hence the visibility test. A window without
    // an object name adds an empty string, so a comparison with an empty list still notices it.
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible() && w->isWindow())
            names << w->objectName();
    return names;
}

}

// Each test builds its own bench and logs in through start(), so rights and recorded commands
// never pass from one test to the next.
class RightsInMainWindowTest : public QObject {
    Q_OBJECT

private:
    // An Ethernet chassis whose firmware serves SSH (so the power-up button shows), logged in
    // as `profile`; slot 2 is inactive unless the profile is Admin.
    static void start(MainFormBench& bench, const QString& profile)
    {
        bench.chassis.replies.insert(QStringLiteral(":Firmware?"), QStringLiteral("ID101 V1.0"));
        bench.chassis.replies.insert(QStringLiteral(":SPDT:1:STATE:2"), QStringLiteral("1"));
        bench.chassis.replies.insert(QStringLiteral(":SP4T:2:STATE:1"), QStringLiteral("1"));
        // Must be set before startEthernet(), during which the log-in runs. The profile is
        // captured by value; the bench by reference, which holds because the bench itself stores
        // the callback.
        bench.onLogin = [&bench, profile] {
            LogInState& login = bench.fx.core.login;
            login.CurrentProfileName = profile;
            login.PermissionFilePath = bench.fx.appFolder() + QStringLiteral("/profiles.mdb");
            const bool admin = profile == QLatin1String("Admin");
            login.ManualCommandsAllowed = admin ? True : False;
            // The condition groups as (admin || slot != 2). For "operator", slot 2 gives False and
            // slot 3 gives True; for "Admin" slot 2 gives True as well.
            for (int slot = 1; slot <= ChassisModel::MaxSlot; ++slot)
                bench.fx.core.chassis.Switches(slot).SwitchActive = admin || slot != 2 ? True : False;
        };
        bench.startEthernet();
    }

private slots:
    void settingsWindowsNeedTheManualRight_data()
    {
        QTest::addColumn<QString>("button");
        // Just the start of the message; the test appends the part that is the same for all three
        // buttons.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("custom buttons") << "Command8"
                                        << "Changing, loading or saving the custom buttons";
        QTest::newRow("Ethernet configuration") << "CommandEthConfig"
                                                << "Changing the chassis' Ethernet configuration";
        QTest::newRow("power-up states") << "CommandOnPowerup"
                                         << "Changing the chassis' power-up states";
    }
    void settingsWindowsNeedTheManualRight()
    {
        QFETCH(QString, button);
        QFETCH(QString, refusal);
        MainFormBench bench;
        start(bench, QStringLiteral("operator"));
        auto* open = bench.find<QPushButton>(button);
        // The button stays enabled for a restricted profile, as the refusal comes on the click. A
        // click on a button that is still disabled would do nothing, so the test waits first.
        QTRY_VERIFY(open->isEnabled() && open->isVisible());
        // Drops messages from the start-up, so the comparison below demands exactly one message,
        // caused by this click.
        bench.fx.prompt.shown.clear();
        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(bench.fx.prompt.texts(),
                 QStringList{refusal
                             + QStringLiteral(" needs the right to manual commands, which the profile "
                                              "\"operator\" does not have.")});
        QVERIFY(bench.form->isEnabled());
        QCOMPARE(otherWindows(bench.form.get()), QStringList());
    }

    void customButtonRunsExceptOnAnInactiveSwitch()
    {
        MainFormBench bench;
        start(bench, QStringLiteral("operator"));
        // One button holds two commands separated by ";": the first moves slot 1, which is active,
        // the second slot 2, which is not.
        bench.fx.core.manual.buttons.CustomButtons[0] = {QStringLiteral("Both"),
                                                         QStringLiteral(":SPDT:1:STATE:2;:SP4T:2:STATE:1")};
        // The line above is a plain assignment to the array, so the change has to be announced
        // separately.
        bench.fx.core.manual.buttons.notifyChanged();
        auto* strip = bench.find<QTabBar>("SSTab2");
        QTRY_VERIFY(strip->isEnabled());
        // The custom button is reached through the second tab, index 1.
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(1).center());
        auto* custom = bench.find<QPushButton>("CustomBtn_0");
        QTRY_VERIFY(custom->isEnabled());
        // Empties the record so that only commands caused by the click are checked.
        bench.chassis.sent.clear();
        QTest::mouseClick(custom, Qt::LeftButton);
        // The refusal applies to the single command, not the whole button: slot 1 is still moved,
        // while the command for slot 2 stays off the chassis and is entered in the history as
        // refused.
        QVERIFY(bench.chassis.sent.contains(QStringLiteral(":SPDT:1:STATE:2")));
        QVERIFY(!bench.chassis.sent.contains(QStringLiteral(":SP4T:2:STATE:1")));
        QVERIFY(bench.fx.core.history.text().contains(
            QStringLiteral(" SCPI: :SP4T:2:STATE:1    Result: Refused - switch 2 (")));
        QCOMPARE(bench.find<QPushButton>("Command1_1")->text(), QStringLiteral("No Switch"));
    }

    void adminKeepsEveryRight()
    {
        MainFormBench bench;
        start(bench, QStringLiteral("Admin"));
        auto* open = bench.find<QPushButton>("Command8");
        QTRY_VERIFY(open->isEnabled());
        // Queued before the click because a window that runs its own event loop would keep
        // mouseClick() from returning. The timer then fires inside that loop and closes the
        // window.
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("CustomButtonsForm") && w->isVisible())
                    w->close();
        });
        QTest::mouseClick(open, Qt::LeftButton);
        // Looks for the refusal wording alone, so other messages do not fail the test.
        QVERIFY(bench.fx.prompt.texts().filter(QStringLiteral("needs the right")).isEmpty());
        // An empty text means no refusal, for the same command that "operator" is denied above.
        QVERIFY(bench.fx.core.gate.switchRefusal(QStringLiteral(":SP4T:2:STATE:1")).isEmpty());
    }
};

QTEST_MAIN(RightsInMainWindowTest)
#include "tst_rights_in_main_window.moc"
