#include "MainFormBench.h"
#include "fixtures/ControlLookup.h"

#include "engine/LogInDecision.h"
#include "engine/StatusPoll.h"
#include "ui/sequences/SequenceForm1.h"
#include "ui/start/StartForm.h"
#include "users/DatabaseProfiles.h"
#include "users/PermissionDatabase.h"
#include "users/PointerFile.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

SwitchRow switchRow(const QString& slot, StoredText label, StoredText active, StoredText initial,
                    std::array<StoredText, 8> ports = {})
{
    return {QStringLiteral("Bench"), QStringLiteral("1"), slot, std::move(label), std::move(active), std::move(initial),
            std::move(ports)};
}

// A permission database with "Admin" and "Bench" (password "pw", no manual commands) and a
// pointer file naming it; the main window's log-in runs the log-in rules against them.
struct ProfileBench : MainFormBench {
    QTemporaryDir folder;
    QString database;
    DatabaseProfiles profiles{fx.core.login, fx.core.chassis};
    QString profile = QStringLiteral("Bench");
    QString password = QStringLiteral("pw");

    explicit ProfileBench(const QList<SwitchRow>& rows)
    {
        database = folder.filePath(QStringLiteral("staff.KVX2"));
        PermissionDatabase db(database);
        QVERIFY(db.CreatePermissionDatabase());
        QVERIFY(db.SaveUsersTable({{QStringLiteral("Admin"), {}, {}, {}, {}},
                                   {QStringLiteral("Bench"), {}, QStringLiteral("pw"), QStringLiteral("NO"), {}}}));
        QVERIFY(db.SaveUserProfile(QStringLiteral("Bench"), false, false, rows));
        QVERIFY(PointerFile::SaveUsersPermissionsFileName(folder.path(), database, 1));
        onLogin = [this] {
            LogInDecision decision(fx.core.login, fx.core.chassis, profiles, fx.core.prompt, fx.core.exit);
            decision.prepare(folder.path());
            fx.core.login.CurrentProfileName = QStringLiteral("0");
            fx.core.login.ManualCommandsAllowed = False;
            QCOMPARE(decision.check(profile, password), LogInDecision::Outcome::LoggedIn);
        };
    }
};

}

// A profile stored in the permission database, applied to the main window by a log-in.
class TestProfileInMainWindow : public QObject {
    Q_OBJECT
private slots:
    void profileShapesTheKeysAndLabels()
    {
        std::array<StoredText, 8> ports{};
        ports[1] = QStringLiteral("Antenna B");
        ProfileBench bench({switchRow(QStringLiteral("1"), QStringLiteral("RX path"), QStringLiteral("Yes"),
                                      QStringLiteral("-1"), ports),
                            switchRow(QStringLiteral("2"), {}, QStringLiteral("NO"), QStringLiteral("-1"))});
        bench.startEthernet();
        QCOMPARE(bench.fx.core.login.CurrentProfileName, QStringLiteral("Bench"));
        QCOMPARE(bench.find<QLabel>("Label30")->text(), QStringLiteral("  User: Bench  "));

        QCOMPARE(bench.key(0)->text(), QStringLiteral("RX path"));
        QCOMPARE(bench.key(1)->text(), QStringLiteral("No Switch"));  // an SP4T the profile may not use
        QVERIFY(!bench.key(1)->isEnabled());
        QVERIFY(bench.key(3)->isEnabled());  // no stored row: active with its default name
        QCOMPARE(bench.key(3)->text(), QStringLiteral("AMP : 4"));
        QVERIFY(!bench.find<QComboBox>("ComboStates")->isEnabled());  // "NO" manual commands

        // The chassis reports the SPDT in state 2: the grid and the state panel name it by the profile.
        QVERIFY(bench.fx.core.statusGrid.rows().value(0).contains(QStringLiteral("Antenna B")));
        QTest::mouseClick(bench.key(0), Qt::LeftButton);
        QCOMPARE(bench.find<QLabel>("Label32_2")->text(), QStringLiteral("Antenna B"));
        QCOMPARE(bench.find<QLabel>("Label32_1")->text(), QStringLiteral("Port 1"));
    }

    // "Change User Profile" applies the new profile at once, even where no window manager
    // activates the main window when the log-in window goes.
    void changeOfProfileIsApplied()
    {
        ProfileBench bench({switchRow(QStringLiteral("2"), {}, QStringLiteral("NO"), QStringLiteral("-1"))});
        bench.profile = QStringLiteral("Admin");
        bench.password.clear();
        bench.startEthernet();
        bench.form->poll().tick();  // enables the chassis buttons
        QCOMPARE(bench.key(1)->text(), QStringLiteral("SP4T : 2"));
        QVERIFY(bench.find<QComboBox>("ComboStates")->isEnabled());

        bench.profile = QStringLiteral("Bench");
        bench.password = QStringLiteral("pw");
        QTest::mouseClick(bench.find<QPushButton>("Command7"), Qt::LeftButton);
        QCOMPARE(bench.find<QLabel>("Label30")->text(), QStringLiteral("  User: Bench  "));
        QCOMPARE(bench.key(1)->text(), QStringLiteral("No Switch"));
        QVERIFY(!bench.find<QComboBox>("ComboStates")->isEnabled());
    }

    // "Change User Profile" on the demo chassis, logged in as "Admin": the log-in window is
    // given passwords for "Bench" and then, unless one was right, closed. A refused change
    // leaves nobody logged in: the label, the rights and Profile Management all say so.
    void changeOfProfileRefused_data()
    {
        QTest::addColumn<QStringList>("passwords");
        QTest::addColumn<QString>("user");  // the label's name afterwards
        QTest::newRow("wrong twice, then closed") << QStringList{"wrong", "again"} << "0";
        QTest::newRow("wrong, then right") << QStringList{"wrong", "pw"} << "Bench";
    }
    void changeOfProfileRefused()
    {
        QFETCH(QStringList, passwords);
        QFETCH(QString, user);
        QTemporaryDir publicDir;
        qputenv("KVX2_PUBLIC_DIR", publicDir.path().toLocal8Bit());
        ProfileBench bench({switchRow(QStringLiteral("2"), {}, QStringLiteral("NO"), QStringLiteral("-1"))});
        bench.profile = QStringLiteral("Admin");
        bench.password.clear();
        bench.startDemo();
        bench.form->poll().tick();
        auto* management = bench.find<QPushButton>("Command4");
        QCOMPARE(bench.find<QLabel>("Label30")->text(), QStringLiteral("  User: Admin  "));
        QVERIFY(management->isEnabled());

        bench.onLogin = [&bench, &passwords] {
            StartForm login(bench.fx.core, bench.profiles, bench.form.get());
            QVERIFY(PointerFile::SaveUsersPermissionsFileName(login.modelSettingsFolder(), bench.database, 1));
            login.show();
            QTRY_VERIFY(login.listFilled());
            control<QComboBox>(&login, QStringLiteral("UsersCombo"))->setCurrentIndex(1);
            for (const QString& typed : std::as_const(passwords)) {
                control<QLineEdit>(&login, QStringLiteral("Text3"))->setText(typed);
                QTest::mouseClick(control<QPushButton>(&login, QStringLiteral("Command2")), Qt::LeftButton);
            }
            if (login.isVisible())
                login.close();
        };
        QTest::mouseClick(bench.find<QPushButton>("Command7"), Qt::LeftButton);
        QVERIFY(!bench.fx.exit.requested());
        QCOMPARE(bench.fx.core.login.CurrentProfileName, user);
        QCOMPARE(bench.find<QLabel>("Label30")->text(), QStringLiteral("  User: ") + user + QStringLiteral("  "));

        const bool loggedIn = user != QLatin1String("0");
        QCOMPARE(management->isEnabled(), loggedIn);
        QCOMPARE(bench.key(0)->isEnabled(), loggedIn);
        QCOMPARE(bench.key(2)->text() == QLatin1String("No Switch"), !loggedIn);
        QCOMPARE(bench.key(1)->text(), QStringLiteral("No Switch"));  // inactive for "Bench"
        QVERIFY(!bench.find<QComboBox>("ComboStates")->isEnabled());  // "Bench" has no manual commands
        bench.form->poll().tick();
        QCOMPARE(management->isEnabled(), loggedIn);
        bench.form->openProfileManagement();
        QCOMPARE(bench.form->profileWindow() != nullptr, loggedIn);
        if (QDialog* opened = bench.form->profileWindow())
            opened->close();
    }

    // After the log-in that follows the choice of a chassis, each stored initial state is sent once.
    void initialStatesAfterTheLogIn_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("command");  // "" when nothing is sent
        QTest::newRow("SP6T to 0") << "KV-8SPX" << "APP=1;1;11" << "3" << "0" << ":SP6T:3:State:0";
        QTest::newRow("no change") << "KV-8SPX" << "APP=1;1;11" << "3" << "-1" << "";
        QTest::newRow("two groups, slot 9") << "KV-22SP6T-90" << "APP=1;1;1;1;1;1;1;1;11" << "9" << "2"
                                            << ":SP6T:B2:State:2";
        QTest::newRow("two groups, slot 3") << "KV-22SP6T-90" << "APP=1;1;11" << "3" << "4" << ":SP6T:A3:State:4";
    }
    void initialStatesAfterTheLogIn()
    {
        QFETCH(QString, model);
        QFETCH(QString, configuration);
        QFETCH(QString, slot);
        QFETCH(QString, initial);
        QFETCH(QString, command);
        ProfileBench bench({switchRow(slot, {}, QStringLiteral("Yes"), initial)});
        bench.chassis.model = model;
        bench.chassis.replies.insert(QStringLiteral(":Config:App?"), configuration);
        bench.startEthernet();
        const QStringList sets = bench.chassis.sent.filter(QStringLiteral(":State:"));
        QCOMPARE(sets, command.isEmpty() ? QStringList{} : QStringList{command});
    }

    // "Profile Management": "Admin" gets the users window, any other profile its own profile;
    // the main window waits, disabled and without its poll, until that window closes.
    void profileManagementHoldsTheMainWindow_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("window");
        QTest::newRow("Admin") << "Admin" << "" << "UsersControlForm";
        QTest::newRow("another profile") << "Bench" << "pw" << "UserProfileForm";
    }
    void profileManagementHoldsTheMainWindow()
    {
        QFETCH(QString, profile);
        QFETCH(QString, password);
        QFETCH(QString, window);
        ProfileBench bench({});
        bench.profile = profile;
        bench.password = password;
        bench.startEthernet();
        QVERIFY(bench.form->poll().isRunning());

        bench.form->openProfileManagement();
        QDialog* opened = bench.form->profileWindow();
        QVERIFY(opened);
        QCOMPARE(opened->objectName(), window);
        QVERIFY(opened->isVisible());
        QVERIFY(!bench.form->isEnabled());
        QVERIFY(!bench.form->poll().isRunning());

        opened->close();
        QVERIFY(bench.form->isEnabled());
        QVERIFY(bench.form->poll().isRunning());
        QTRY_VERIFY(!bench.form->profileWindow());  // deleted once closed
    }

    // Closing the main window closes the window that holds it without being taken back:
    // nothing asks the chassis once the application is ending.
    void closingTheMainWindowClosesTheWindowHoldingIt_data()
    {
        QTest::addColumn<bool>("sequence");
        QTest::newRow("profile window") << false;
        QTest::newRow("sequence window") << true;
    }
    void closingTheMainWindowClosesTheWindowHoldingIt()
    {
        QFETCH(bool, sequence);
        ProfileBench bench({});
        bench.startEthernet();
        if (sequence)
            bench.form->openSequenceWindow();
        else
            bench.form->openProfileManagement();
        QVERIFY(!bench.form->isEnabled());
        const int asked = bench.chassis.count(QStringLiteral(":Firmware?"));
        QVERIFY(bench.form->close());
        QTRY_VERIFY(!bench.form->profileWindow() && !bench.form->sequenceWindow());
        QTest::qWait(20);
        QCOMPARE(bench.chassis.count(QStringLiteral(":Firmware?")), asked);
        QVERIFY(!bench.form->poll().isRunning());
        QVERIFY(bench.fx.exit.requested());
    }

    // A wrong password at the first log-in: nothing of the chassis may be used.
    void refusedLogInLeavesNoKeys()
    {
        ProfileBench bench({});
        bench.onLogin = [&bench] {
            LogInDecision decision(bench.fx.core.login, bench.fx.core.chassis, bench.profiles, bench.fx.core.prompt,
                                   bench.fx.core.exit);
            decision.prepare(bench.folder.path());
            bench.fx.core.login.CurrentProfileName = QStringLiteral("0");
            bench.fx.core.login.ManualCommandsAllowed = False;
            bench.fx.prompt.answers = {PromptAnswer::Ok};
            QCOMPARE(decision.check(QStringLiteral("Bench"), QStringLiteral("wrong")), LogInDecision::Outcome::TryAgain);
            decision.abandon();
        };
        bench.startEthernet();
        for (int key = 0; key < 5; ++key) {
            QCOMPARE(bench.key(key)->text(), QStringLiteral("No Switch"));
            QVERIFY(!bench.key(key)->isEnabled());
        }
        QVERIFY(!bench.find<QComboBox>("ComboStates")->isEnabled());
        QVERIFY(bench.chassis.sent.filter(QStringLiteral(":State:")).isEmpty());
        // Nor is there a profile to edit.
        bench.form->openProfileManagement();
        QVERIFY(!bench.form->profileWindow());
        QVERIFY(bench.form->isEnabled());
    }
};

QTEST_MAIN(TestProfileInMainWindow)
#include "tst_profile_in_main_window.moc"
