/*
 * Drives the real main window with Qt Test against a simulator process and checks both ends: what
 * the widgets show and which commands the chassis received. Each test builds its own
 * SimulatedChassisSession, starts the simulator, opens a connection on the port read back from it,
 * then clicks keys and state buttons. Refreshes run in the event loop, so results that arrive
 * later are awaited with QTRY macros, and moments inside a refresh are sampled from the activity's
 * textChanged signal. The links share one set of window checks. Environment variables are the
 * state that could leak between tests, so they are unset right after opening.
 */
#include "SimulatedChassisSession.h"

#include "engine/StartChecks.h"
#include "fixtures/LoopbackPorts.h"
#include "engine/StatusPoll.h"
#include "ui/start/StartForm1.h"

#include "model/Palette.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>

// The main window working a chassis simulated by kvx2-sim in its own process:
// the first activation over every link, a key and a state click crossing the
// wire, and a chassis that goes away under the window.
class TestMainFormSimulator : public QObject {
    Q_OBJECT
private:
    // SPDT, SP4T, SP8T, PELLAN, AMP and MTS in slots 1 to 6.
    static QStringList chassisArguments()
    {
        // The order of the codes is the slot order, and the checks below depend on it: the second
        // code makes slot 2 the SP4T, which is grid row 1, key(1) and the "2" in
        // ":SP4T:2:State:3".
        return {"--config", "1;4;12;8;20;5", "--serial", "11912290007", "--model", "KVX2-6"};
    }

    // A failed QCOMPARE or QVERIFY returns from this helper alone, not from the test that called
    // it. Callers therefore ask QTest::currentTestFailed() right afterwards and stop there.
    static void checkConnectedWindow(const SimulatedChassisSession& s, const QString& protocol)
    {
        QCOMPARE(s.find<QLineEdit>("ConnectionStatusBox")->text(), QStringLiteral("Connected"));
        QCOMPARE(s.find<QLabel>("ModelName")->text(), QStringLiteral("KVX2-6"));
        QCOMPARE(s.find<QLabel>("SN_Label")->text(), QStringLiteral("11912290007"));
        QCOMPARE(s.fx.core.display.protocol(), protocol);
        QCOMPARE(s.fx.core.chassis.SwitchCount, qint16(6));
        // The grid fills while the event loop runs, so its rows are awaited before any cell is
        // read. Rows and keys count from 0 and slots from 1: gridCell(2, 2) is the type of slot 3,
        // key(3) belongs to slot 4.
        QTRY_COMPARE_WITH_TIMEOUT(s.fx.core.statusGrid.rows().size(), 6, 10000);
        QCOMPARE(s.gridCell(0, 2), QStringLiteral("SPDT"));
        QCOMPARE(s.gridCell(2, 2), QStringLiteral("SP8T"));
        QCOMPARE(s.key(0)->text(), QStringLiteral("SPDT : 1"));
        QCOMPARE(s.key(3)->text(), QStringLiteral("PELLAN : 4"));
        QVERIFY(s.key(5)->isEnabled());
        // Six slots are fitted, so index 6 is the first key without a switch behind it.
        QCOMPARE(s.key(6)->text(), QStringLiteral("No Switch"));
        QCOMPARE(s.find<QLabel>("Label30")->text(), QStringLiteral("  User: Admin  "));
        // The log-in's manual right reaches the command lists without another activation.
        QVERIFY(s.find("ComboStates")->isEnabled());
        QVERIFY(s.find("ComboCommandsM")->isEnabled());
        QVERIFY(s.form()->poll().isRunning());
    }

private slots:
    void firstActivationOverEthernet_data()
    {
        // "transport" is the simulator's name for the link, used to look up its port and its
        // received commands; "shown" is the spelling the window's display uses. The two differ in
        // case, hence separate columns.
        QTest::addColumn<qint16>("protocol");
        QTest::addColumn<QString>("transport");
        QTest::addColumn<QString>("shown");
        QTest::newRow("HTTP") << qint16(ProtocolHttp) << "http" << "HTTP";
        QTest::newRow("Telnet") << qint16(ProtocolTelnet) << "telnet" << "Telnet";
    }
    void firstActivationOverEthernet()
    {
        QFETCH(qint16, protocol);
        QFETCH(QString, transport);
        QFETCH(QString, shown);
        SimulatedChassisSession s;
        // Both services run in both rows because the choice below also takes the HTTP port, even
        // when Telnet is the main link. The ports in use are read back with sim.port(), so no
        // fixed number is needed here.
        QVERIFY(s.sim.start(chassisArguments() << "--http" << "0" << "--telnet" << "0"));
        QVERIFY(s.open(SimulatedChassisSession::ethernet(s.sim.port(transport), protocol, s.sim.port(QStringLiteral("http")))));
        checkConnectedWindow(s, shown);
        if (QTest::currentTestFailed())
            return;
        // If a prompt did appear, its texts are joined into the failure message.
        QVERIFY2(s.fx.prompt.shown.isEmpty(), qPrintable(s.fx.prompt.texts().join(QLatin1Char('|'))));
        QCOMPARE(s.logins, 1);
        QVERIFY(s.received(transport).contains(QStringLiteral(":Config:App?")));
        // The poll asks the temperatures over the main link.
        QTRY_VERIFY_WITH_TIMEOUT(!s.fx.core.fanGrid.cells().isEmpty(), 5000);
        QCOMPARE(s.fx.core.fanGrid.cell(0, 1).text, QStringLiteral(" 30.50\u00B0C "));
        QCOMPARE(s.fx.core.fanGrid.cell(3, 1).text, QStringLiteral("ON"));
    }

    void keyAndStateClickCrossTheWire_data()
    {
        QTest::addColumn<qint16>("protocol");
        QTest::addColumn<QString>("transport");
        QTest::newRow("HTTP") << qint16(ProtocolHttp) << "http";
        QTest::newRow("Telnet") << qint16(ProtocolTelnet) << "telnet";
    }
    void keyAndStateClickCrossTheWire()
    {
        QFETCH(qint16, protocol);
        QFETCH(QString, transport);
        SimulatedChassisSession s;
        QVERIFY(s.sim.start(chassisArguments() << "--http" << "0" << "--telnet" << "0"));
        QVERIFY(s.open(SimulatedChassisSession::ethernet(s.sim.port(transport), protocol, s.sim.port(QStringLiteral("http")))));
        // The click must start from a known state: slot 2 has to read "1" first, or the highlight
        // of state 1 checked below would depend on how far the first refresh had got.
        QTRY_COMPARE_WITH_TIMEOUT(s.gridCell(1, 3), QStringLiteral("1"), 10000);

        QTest::mouseClick(s.key(1), Qt::LeftButton);
        QWidget* panel = s.find("SwitchFrame_SP4T");
        QVERIFY(!panel->isHidden());
        // The SP4T panel's buttons are numbered on from 16, so state 3 is button 18, two further
        // along.
        QVERIFY(s.stateButton(16)->property("highlighted").toBool());  // state 1

        QTest::mouseClick(s.stateButton(18), Qt::LeftButton);  // state 3
        QVERIFY(panel->isHidden());
        // The command carries type, slot and state: ":SP4T:2:State:3" sets slot 2 to state 3. The
        // grid checks after it do not wait, so the new state must already be shown once the
        // command has been seen.
        QTRY_VERIFY_WITH_TIMEOUT(s.received(transport).contains(QStringLiteral(":SP4T:2:State:3")), 5000);
        QCOMPARE(s.gridCell(1, 3), QStringLiteral("3"));
        QCOMPARE(s.gridCell(1, 4), QStringLiteral("Port 3"));
        QVERIFY(s.fx.core.history.text().contains(QStringLiteral("SCPI: :SP4T:2:State:3")));

        // Opened again, the panel shows the state the chassis now reports.
        QTest::mouseClick(s.key(1), Qt::LeftButton);
        QVERIFY(s.stateButton(18)->property("highlighted").toBool());
        QVERIFY(!s.stateButton(16)->property("highlighted").toBool());
    }

    // A chassis that answers late: the window shows that it works and which slot it reads,
    // fills the status grid row by row and holds back what would start another exchange.
    void slowChassisShowsItsWork()
    {
        SimulatedChassisSession s;
        // Each answer is held back by 150 ms, which stretches a refresh of six slots enough to
        // look at the window in the middle of it.
        QVERIFY(s.sim.start(chassisArguments() << "--http" << "0" << "--delay-ms" << "150"));
        QVERIFY(s.open(SimulatedChassisSession::ethernet(s.sim.port(QStringLiteral("http")), ProtocolHttp)));
        const ChassisActivity& activity = s.fx.core.activity;
        // Being idle is not enough, since the window may also be idle before its first refresh has
        // begun. The "1" in slot 2 proves that a status has been read.
        QTRY_VERIFY_WITH_TIMEOUT(!activity.busy() && s.gridCell(1, 3) == QLatin1String("1"), 20000);
        const QStringList heldBack{"Command1_2", "ComboStates", "Command9", "Command7"};
        for (const QString& name : heldBack)
            QTRY_VERIFY2_WITH_TIMEOUT(s.find(name)->isEnabled(), qPrintable(name), 5000);
        QCOMPARE(s.form()->cursor().shape(), Qt::ArrowCursor);

        // The click runs the exchange and the refresh inside the event loop: look at the window
        // while slot 4 of 6 is being read.
        struct Seen {
            // The handler below only collects values and the test compares them later: a failing
            // QVERIFY inside the lambda would leave the lambda, not the test. "taken" limits the
            // sample to the first matching text.
            bool taken = false;
            Qt::CursorShape cursor = Qt::ArrowCursor;
            QStringList enabled;
            bool helpEnabled = false;
            QString label;
            QString slot2State;
        } seen;
        // The lambda holds references to locals and the connection has no context object to end
        // it, so it is cut with disconnect() once the sample is there.
        QMetaObject::Connection look = connect(&activity, &ChassisActivity::textChanged, [&](const QString& text) {
            if (seen.taken || text != QLatin1String("Reading switch status 4 of 6..."))
                return;
            // Set before anything else, because the qWait further down runs the event loop and the
            // signal can come in again during it.
            seen.taken = true;
            seen.cursor = s.form()->cursor().shape();
            // Names are gathered instead of a single flag, so a failed comparison with the empty
            // list tells which controls were left enabled.
            for (const QString& name : heldBack)
                if (s.find(name)->isEnabled())
                    seen.enabled.append(name);
            seen.helpEnabled = s.find("CommandHelp")->isEnabled();
            QTest::qWait(50);  // let the window paint
            seen.label = s.find<QLabel>("LabelStatusActivity")->text();
            seen.slot2State = s.gridCell(1, 3);
        });
        QTest::mouseClick(s.key(1), Qt::LeftButton);
        QTest::mouseClick(s.stateButton(18), Qt::LeftButton);  // SP4T state 3
        QTRY_VERIFY_WITH_TIMEOUT(seen.taken, 20000);
        disconnect(look);
        QCOMPARE(seen.cursor, Qt::BusyCursor);
        QCOMPARE(seen.enabled, QStringList());
        QVERIFY(seen.helpEnabled);
        QCOMPARE(seen.label, QStringLiteral("Reading switch status 4 of 6..."));
        // Slot 2 showed its new state while the slots after it were still being read.
        QCOMPARE(seen.slot2State, QStringLiteral("3"));

        QTRY_VERIFY_WITH_TIMEOUT(!activity.busy(), 20000);
        QCOMPARE(s.form()->cursor().shape(), Qt::ArrowCursor);
        for (const QString& name : heldBack)
            QVERIFY2(s.find(name)->isEnabled(), qPrintable(name));
        QCOMPARE(s.find<QLabel>("LabelStatusActivity")->text(), QString());
        // Nothing slipped through while the controls were held back.
        QCOMPARE(s.received(QStringLiteral("http")).filter(QStringLiteral(":State:")).size(), 1);
    }

    // A slow refresh can be stopped with "Cancel" or Escape after the exchange under way; the rows
    // it did not read again are greyed, and what sends nothing stays usable meanwhile.
    void slowRefreshCanBeCancelled_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel button") << false;
        QTest::newRow("Escape") << true;
    }
    void slowRefreshCanBeCancelled()
    {
        QFETCH(bool, escape);
        SimulatedChassisSession s;
        QVERIFY(s.sim.start(chassisArguments() << "--http" << "0" << "--delay-ms" << "150"));
        QVERIFY(s.open(SimulatedChassisSession::ethernet(s.sim.port(QStringLiteral("http")), ProtocolHttp)));
        const ChassisActivity& activity = s.fx.core.activity;
        QTRY_VERIFY_WITH_TIMEOUT(!activity.busy() && s.gridCell(2, 3) == QLatin1String("1"), 20000);
        auto* cancel = s.find<QPushButton>("CommandCancelRefresh");
        QVERIFY(cancel->isHidden());
        s.form()->activateWindow();
        // Qt's keyboard handling, shortcuts above all, depends on which window is active, so the
        // Escape row needs this before it sends its key.
        QVERIFY(QTest::qWaitForWindowActive(s.form()));

        // While slot 3's state query is on its way, the operator stops the refresh.
        struct Seen {
            bool taken = false;
            bool cancelShown = false;
            QStringList usable;
        } seen;
        QMetaObject::Connection look = connect(&activity, &ChassisActivity::textChanged, [&](const QString& text) {
            if (seen.taken || text != QLatin1String("Reading switch status 3 of 6..."))
                return;
            seen.taken = true;
            // The delay lets the signal handler return and places the cancel inside the exchange:
            // the text appears at 0 ms, the cancel comes at about 50 ms, and the answer is held
            // back for 150 ms. Slot 3's state query is then sent but not yet answered.
            QTimer::singleShot(50, [&] {
                seen.cancelShown = cancel->isVisible() && cancel->isEnabled();
                for (const char* name : {"CommandHelp", "TextHistory", "MSFlexGrid1"})
                    if (s.find(QString::fromLatin1(name))->isEnabled())
                        seen.usable.append(QString::fromLatin1(name));
                if (escape)
                    QTest::keyClick(s.form(), Qt::Key_Escape);
                else
                    QTest::mouseClick(cancel, Qt::LeftButton);
            });
        });
        // Marks the end of the start-up traffic; mid(receivedBefore) later leaves just what the
        // click caused.
        const qsizetype receivedBefore = s.received(QStringLiteral("http")).size();
        QTest::mouseClick(s.key(1), Qt::LeftButton);
        QTest::mouseClick(s.stateButton(18), Qt::LeftButton);  // SP4T state 3
        QTRY_VERIFY_WITH_TIMEOUT(seen.taken, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!activity.busy(), 20000);
        disconnect(look);
        // With answers held back by 150 ms, 400 ms leaves room for at least two more exchanges, so
        // a refresh that had not stopped would show up in the received list.
        QTest::qWait(400);  // what a refresh still running would send meanwhile
        QVERIFY(seen.cancelShown);
        QCOMPARE(seen.usable, (QStringList{"CommandHelp", "TextHistory", "MSFlexGrid1"}));

        // The exchange under way ended; nothing was asked after it (the poll's queries aside).
        static const QRegularExpression switchQuery(QStringLiteral(R"(^:(SPDT|SP4T|SP8T|PELLAN|AMP|MTS):)"));
        // A slot is read with two queries, state and then counter. Slots 1 and 2 have both; slot 3
        // has its state query alone, because the cancel fell during that exchange and its counter
        // was never asked.
        QCOMPARE(s.received(QStringLiteral("http")).mid(receivedBefore).filter(switchQuery),
                 (QStringList{":SP4T:2:State:3", ":SPDT:1:STATE?", ":SPDT:1:SCOUNTER?", ":SP4T:2:STATE?",
                              ":SP4T:2:SCOUNTER?", ":SP8T:3:STATE?"}));
        QVERIFY(cancel->isHidden());
        QCOMPARE(s.find<QLabel>("LabelStatusActivity")->text(),
                 QStringLiteral("Status refresh cancelled: the greyed rows were not read again."));
        auto* grid = s.find<QTableWidget>("MSFlexGrid1");
        for (int row = 0; row < 6; ++row) {
            // Rows 0 and 1 were read in full. Row 2 counts as not read although its state query
            // went out, since its reading was cut short.
            const bool read = row < 2;
            QCOMPARE(s.fx.core.statusGrid.isCurrent(row), read);
            // Compares two booleans, so it fails both when an unread row is not grey and when a
            // freshly read row is.
            QCOMPARE(grid->item(row, 3)->foreground().color() == Palette::LastKnownColor, !read);
            QVERIFY(!grid->item(row, 0)->text().isEmpty());
        }
        QCOMPARE(s.gridCell(1, 3), QStringLiteral("3"));
        // The controls held back come back; the next action reads every slot again.
        QTRY_VERIFY_WITH_TIMEOUT(s.key(0)->isEnabled(), 5000);
        QTest::mouseClick(s.key(1), Qt::LeftButton);
        QTest::mouseClick(s.stateButton(16), Qt::LeftButton);  // SP4T state 1
        // Row 5 is the last slot, so its being current shows that the new refresh ran to the end
        // and the earlier cancel no longer holds.
        QTRY_VERIFY_WITH_TIMEOUT(!activity.busy() && s.fx.core.statusGrid.isCurrent(5), 20000);
        QCOMPARE(s.find<QLabel>("LabelStatusActivity")->text(), QString());
    }

    // A window activation refreshes the switch keys twice; the operator's Cancel of the first
    // stops the second's status refresh too, or the Cancel would look ignored.
    void cancelHoldsForTheWholeActivation()
    {
        SimulatedChassisSession s;
        QVERIFY(s.sim.start(chassisArguments() << "--http" << "0" << "--delay-ms" << "150"));
        QVERIFY(s.open(SimulatedChassisSession::ethernet(s.sim.port(QStringLiteral("http")), ProtocolHttp)));
        const ChassisActivity& activity = s.fx.core.activity;
        QTRY_VERIFY_WITH_TIMEOUT(!activity.busy() && s.gridCell(2, 3) == QLatin1String("1"), 20000);
        auto* cancel = s.find<QPushButton>("CommandCancelRefresh");
        bool cancelled = false;
        QMetaObject::Connection look = connect(&activity, &ChassisActivity::textChanged, [&](const QString& text) {
            if (cancelled || text != QLatin1String("Reading switch status 2 of 6..."))
                return;
            // Set before the click so that only one cancel is ever sent. If the second refresh did
            // start reading, nothing would stop it here and its queries would appear in the list
            // below.
            cancelled = true;
            QTimer::singleShot(50, [&] { QTest::mouseClick(cancel, Qt::LeftButton); });
        });
        const qsizetype receivedBefore = s.received(QStringLiteral("http")).size();
        // The exchanges run inside this call, with the event loop turning so that the timer's
        // click gets through. That is why "cancelled" is checked straight afterwards without
        // waiting.
        s.form()->session().activate();
        disconnect(look);
        QVERIFY(cancelled);
        QTest::qWait(400);  // what a second refresh would send meanwhile
        static const QRegularExpression stateQuery(QStringLiteral(R"(^:(SPDT|SP4T|SP8T|PELLAN|AMP|MTS):\d+:STATE\?$)"));
        // The pattern ends in "STATE?", which leaves out counter queries. The cancel falls while
        // slot 2 is being read, so two state queries remain; a second refresh would add
        // ":SPDT:1:STATE?" again.
        QCOMPARE(s.received(QStringLiteral("http")).mid(receivedBefore).filter(stateQuery),
                 (QStringList{":SPDT:1:STATE?", ":SP4T:2:STATE?"}));
        QCOMPARE(s.find<QLabel>("LabelStatusActivity")->text(),
                 QStringLiteral("Status refresh cancelled: the greyed rows were not read again."));
        QVERIFY(s.key(0)->isEnabled());
    }

    // Over Telnet the status is read over HTTP; when nothing answers there the window says so, with the port.
    void unreadableStatusNamesTheHttpPort_data()
    {
        QTest::addColumn<bool>("givePort");
        QTest::newRow("HTTP port given") << true;
        QTest::newRow("HTTP box empty: the default 80") << false;
    }
    void unreadableStatusNamesTheHttpPort()
    {
        QFETCH(bool, givePort);
        const quint16 closedPort = LoopbackPorts::closedTcp();
        // 0 stands for an empty HTTP box in the choice below, so a closed port of 0 would turn the
        // first row into a copy of the second.
        QVERIFY(closedPort != 0);
        SimulatedChassisSession s;
        // No "--http" here: the log-in over Telnet works while the status has nowhere to be read
        // from.
        QVERIFY(s.sim.start(chassisArguments() << "--telnet" << "0"));
        QVERIFY(s.open(SimulatedChassisSession::ethernet(s.sim.port(QStringLiteral("telnet")), ProtocolTelnet,
                                                         givePort ? closedPort : 0)));
        const QString port = givePort ? QString::number(closedPort) : QStringLiteral("80");
        const QString expected = QStringLiteral("The switch status could not be read over HTTP port ") + port + QLatin1Char('.');
        QTRY_COMPARE_WITH_TIMEOUT(s.find<QLabel>("LabelStatusActivity")->text(), expected, 20000);
        QVERIFY(s.find<QLabel>("LabelStatusActivity")->isVisible());
    }

    void firstActivationOverSimulatedUsb()
    {
        SimulatedChassisSession s;
        const QString socket = s.sim.scratchPath(QStringLiteral("hid.sock"));
        QVERIFY(s.sim.start(chassisArguments() << "--hid-socket" << socket << "--usb-serials" << "11912290007"));
        // The variable belongs to the whole process, so it is set just for the opening and removed
        // before "opened" is checked. A failing QVERIFY returns at once and would otherwise leave
        // it set for the tests that follow.
        qputenv("KVX2_HID_SIM", socket.toLocal8Bit());
        StartChoice choice;
        choice.kind = StartChoice::Kind::Usb;
        choice.usbSerial = QStringLiteral("11912290007");
        const bool opened = s.open(choice);
        qunsetenv("KVX2_HID_SIM");
        QVERIFY(opened);
        checkConnectedWindow(s, QStringLiteral("USB"));
        if (QTest::currentTestFailed())
            return;
        // contains() compares case: over USB the query arrives as ":CONFIG:APP?", over the other
        // links as ":Config:App?".
        QVERIFY(s.received(QStringLiteral("usb")).contains(QStringLiteral(":CONFIG:APP?")));
    }

    void firstActivationOverSsh()
    {
        SimulatedChassisSession s;
        // Points at a path in this session's scratch area and, like the USB variable, is unset
        // before the result of opening is checked.
        qputenv("KVX2_KNOWN_HOSTS", s.sim.scratchPath(QStringLiteral("known_hosts")).toLocal8Bit());
        QVERIFY(s.sim.start(chassisArguments() << "--ssh" << "0" << "--http" << "0" << "--ssh-user" << "ssh_user"
                                               << "--password" << "lab-secret"
                                               << "--ssh-host-key" << s.sim.scratchPath(QStringLiteral("host_key"))));
        StartChoice choice = SimulatedChassisSession::ethernet(s.sim.port(QStringLiteral("ssh")), ProtocolSsh,
                                                               s.sim.port(QStringLiteral("http")));
        choice.password = QStringLiteral("lab-secret");
        const bool opened = s.open(choice);
        qunsetenv("KVX2_KNOWN_HOSTS");
        QVERIFY(opened);
        checkConnectedWindow(s, QStringLiteral("SSH"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(s.received(QStringLiteral("ssh")).contains(QStringLiteral(":Config:App?")));
        // The password was used for this log-in, so the log is searched for its plain text.
        QVERIFY(!s.fx.logText().contains(QStringLiteral("lab-secret")));
    }

    void lostChassisLeavesAWorkingWindow()
    {
        SimulatedChassisSession s;
        QVERIFY(s.sim.start(chassisArguments() << "--http" << "0"));
        const quint16 port = s.sim.port(QStringLiteral("http"));
        QVERIFY(s.open(SimulatedChassisSession::ethernet(port, ProtocolHttp)));
        QTRY_COMPARE_WITH_TIMEOUT(s.fx.core.statusGrid.rows().size(), 6, 10000);

        s.sim.stop();
        QTRY_COMPARE_WITH_TIMEOUT(s.find<QLineEdit>("ConnectionStatusBox")->text(), QStringLiteral("Not Connected"), 30000);
        // The next tick empties the keys.
        QTRY_COMPARE_WITH_TIMEOUT(s.key(0)->text(), QStringLiteral("No Switch"), 5000);
        // Goes through all 24 keys, the six that had switches as well as those that were empty
        // from the start.
        for (int key = 0; key < 24; ++key) {
            QCOMPARE(s.key(key)->text(), QStringLiteral("No Switch"));
            QVERIFY(!s.key(key)->isEnabled());
        }
        // Further ticks find nothing connected and stay quiet.
        QTest::qWait(2500);
        // The loss is reported once; a count above 1 would mean that a later tick had prompted
        // again.
        QCOMPARE(s.fx.prompt.texts().count(QStringLiteral("Device is not found!")), 1);

        // "Connection Options" leads to a working new connection with a chassis started again.
        SimulatorProcess again;
        // A separate process with a port of its own; s.sim stays stopped, so the window can only
        // reconnect through the new choice.
        QVERIFY(again.start(chassisArguments() << "--http" << "0"));
        QTest::mouseClick(s.find<QPushButton>("Command9"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(s.windows->startWindow() && s.windows->startWindow()->isVisible(), 5000);
        s.fx.core.FirstSelectionDone = False;
        QVERIFY(s.windows->startWindow()->applyChoice(
            SimulatedChassisSession::ethernet(again.port(QStringLiteral("http")), ProtocolHttp)));
        QTRY_COMPARE_WITH_TIMEOUT(s.find<QLineEdit>("ConnectionStatusBox")->text(), QStringLiteral("Connected"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(s.key(0)->text(), QStringLiteral("SPDT : 1"), 10000);
        QTest::mouseClick(s.key(0), Qt::LeftButton);
        QTest::mouseClick(s.stateButton(12), Qt::LeftButton);  // SPDT state 2
        // recordedCommands() lists every link together, with the link's name and a tab before the
        // command, while s.received() is asked for one link and gives bare commands.
        QTRY_VERIFY_WITH_TIMEOUT(again.recordedCommands().contains(QStringLiteral("http\t:SPDT:1:State:2")), 5000);
    }
};

// Supplies main() and runs the private slots as tests, each fed by the rows of its "_data" partner
// where there is one. The .moc file is included because the Q_OBJECT class is defined in a source
// file, not in a header.
QTEST_MAIN(TestMainFormSimulator)
#include "tst_mainform_simulator.moc"
