#include "connection/ScriptedDiscovery.h"
#include "engine/AppCore.h"
#include "engine/ChassisConnections.h"
#include "engine/MainSession.h"
#include "fixtures/CoreFixture.h"

#include <QtTest>

// The main window's session without a window: it asks its chassis connections for the
// device list and the chosen chassis, and tells whoever shows it what to repaint, each
// at its point in the step (a log-in in the middle of a selection is over before the
// selection goes on).
class TestMainSession : public QObject {
    Q_OBJECT
private slots:
    void firstActivationSelectsTheStartChoice_data();
    void firstActivationSelectsTheStartChoice();
    void changeOfUserShowsTheLogInWindowFirst();
    void unloadClosesTheNetworkSearch_data();
    void unloadClosesTheNetworkSearch();
};

namespace {

// Connections that find no chassis and connect none, and say what they were asked.
class RecordingConnections final : public ChassisConnections {
public:
    explicit RecordingConnections(QStringList& steps) : steps_(steps) {}
    void FindSNList() override { steps_ << QStringLiteral("FindSNList"); }
    void Connect_USB(const QString& serialNumber) override { steps_ << QStringLiteral("Connect_USB ") + serialNumber; }
    void Connect_Ethernet(QString& serialNumber) override
    {
        steps_ << QStringLiteral("Connect_Ethernet ") + serialNumber;
    }

private:
    QStringList& steps_;
};

// Every signal of `session` but `changed`, by name, into `steps`; the log-in window logs in "Bench".
void recordSignals(MainSession& session, AppCore& core, QStringList& steps)
{
    const auto note = [&steps](const char* name) { return [&steps, name] { steps << QLatin1String(name); }; };
    QObject::connect(&session, &MainSession::tabNamesLoaded, &session, note("tabNamesLoaded"));
    QObject::connect(&session, &MainSession::switchKeysStale, &session, note("switchKeysStale"));
    QObject::connect(&session, &MainSession::switchKeyLooksStale, &session, note("switchKeyLooksStale"));
    QObject::connect(&session, &MainSession::pollDue, &session, note("pollDue"));
    QObject::connect(&session, &MainSession::manualEnablingStale, &session, note("manualEnablingStale"));
    QObject::connect(
        &session, &MainSession::loginRequested, &session,
        [&steps, &core] {
            steps << QStringLiteral("loginRequested");
            core.login.CurrentProfileName = QStringLiteral("Bench");
        },
        Qt::DirectConnection);
}

}  // namespace

void TestMainSession::firstActivationSelectsTheStartChoice_data()
{
    QTest::addColumn<QString>("choice");         // usb, ethernet or demo
    QTest::addColumn<QStringList>("selection");  // the steps after those of every first activation
    QTest::addColumn<QString>("user");           // the user label afterwards

    const QStringList afterLogin{"loginRequested", "manualEnablingStale", "switchKeysStale", "pollDue"};
    QTest::newRow("usb") << "usb" << QStringList{"Connect_USB SN1", "manualEnablingStale"} + afterLogin
                         << "  User: Bench  ";
    QTest::newRow("demo") << "demo" << QStringList{"manualEnablingStale", "manualEnablingStale"} + afterLogin
                          << "  User: Bench  ";
    // A chassis that did not answer at its address is not in the list: nothing is selected.
    QTest::newRow("ethernet, no answer") << "ethernet" << QStringList{"Connect_Ethernet SN9"} << "  User:   ";
}

void TestMainSession::firstActivationSelectsTheStartChoice()
{
    QFETCH(QString, choice);
    QFETCH(QStringList, selection);
    QFETCH(QString, user);
    CoreFixture fx;
    AppCore& core = fx.core;
    core.conn.DemoMode = choice == QLatin1String("demo") ? True : False;
    core.conn.EthernetMode = choice == QLatin1String("ethernet") ? True : False;
    core.conn.StartUSBSN = QStringLiteral("SN1");
    core.conn.StartEthernetSN = QStringLiteral("SN9");
    core.login.CurrentProfileName.clear();
    QStringList steps;
    RecordingConnections connections(steps);
    MainSession session(core, &connections);
    recordSignals(session, core, steps);
    QVERIFY(session.hasLoginWindow());

    QVERIFY(session.load(fx.appFolder() + QStringLiteral("/public-absent")));
    QCOMPARE(steps, QStringList{"tabNamesLoaded"});
    steps.clear();
    session.activate();

    // The list is built first thing; with fewer than three entries it is looked for once more.
    const QStringList activation{"FindSNList", "FindSNList", "switchKeysStale", "manualEnablingStale",
                                 "switchKeysStale"};
    QCOMPARE(steps, activation + selection);
    QCOMPARE(session.userLabel(), user);
    QVERIFY(!fx.exit.requested());
}

void TestMainSession::changeOfUserShowsTheLogInWindowFirst()
{
    CoreFixture fx;
    QStringList steps;
    MainSession lone(fx.core);
    QVERIFY(!lone.hasLoginWindow());

    MainSession session(fx.core);
    recordSignals(session, fx.core, steps);
    session.changeUser();
    QCOMPARE(steps, (QStringList{"loginRequested", "manualEnablingStale", "switchKeysStale"}));
    QCOMPARE(session.userLabel(), QStringLiteral("  User: Bench  "));
}

void TestMainSession::unloadClosesTheNetworkSearch_data()
{
    QTest::addColumn<bool>("updating");  // a firmware update is running
    QTest::addColumn<int>("closes");
    QTest::newRow("ends") << false << 1;
    QTest::newRow("firmware update running") << true << 0;
}

void TestMainSession::unloadClosesTheNetworkSearch()
{
    QFETCH(bool, updating);
    QFETCH(int, closes);
    CoreFixture fx;
    ScriptedDiscovery discovery(fx.core.conn.DiscoveryText);
    MainSession session(fx.core, nullptr, &discovery);
    fx.core.FirmwareUpdating = updating ? True : False;
    session.unload();
    QCOMPARE(discovery.closes, closes);
    QCOMPARE(fx.exit.requested(), !updating);
}

QTEST_MAIN(TestMainSession)
#include "tst_main_session.moc"
