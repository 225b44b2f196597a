/*
 * Runs the whole application against simulator processes and checks what the main window shows
 * when its chassis is replaced, lost or found again. A typical test starts a simulator, opens the
 * session with a choice, waits until the first values are on screen, then stops the simulator or
 * applies a new choice through the start window. The log-in count shows whether a new choice went
 * through a new log-in, and the simulators' recorded commands show which chassis was addressed.
 * Some tests set environment variables that the application reads, which must be in place before
 * the choice is made and removed afterwards, because they belong to the whole test process.
 */
#include "SimulatedChassisSession.h"

#include "base/PublicFolders.h"
#include "engine/StatusPoll.h"
#include "fixtures/LoopbackDiscoveryResponder.h"
#include "fixtures/LoopbackPorts.h"
#include "model/Palette.h"
#include "ui/main/StatusColumn.h"
#include "ui/start/StartForm1.h"
#include "users/PermissionDatabase.h"
#include "users/PointerFile.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableWidget>

// The main window when the chassis changes under it: a new choice through
// "Connection Options", a chassis that is lost, a USB chassis that comes back,
// and an Ethernet chassis that the network search does not find. Every
// chassis is kvx2-sim in its own process.
class TestChassisChange : public QObject {
    Q_OBJECT
private:
    // SPDT, SP4T, SP8T, PELLAN, AMP and MTS in slots 1 to 6; temperatures normal, fans fine.
    static QStringList firstChassis()
    {
        // Each entry of --config is the code of one slot, in slot order: 1 is the SPDT, 4 the
        // SP4T, 12 the SP8T, 8 the PELLAN, 20 the AMP and 5 the MTS. Callers append the transports
        // they want.
        return {"--config", "1;4;12;8;20;5", "--serial", "11912290007", "--model", "KVX2-6"};
    }
    // Two SP4T, overheated, fan 1 failed.
    static QStringList secondChassis()
    {
        // Differs from the first chassis in serial, model, slot count, temperature and fan state,
        // so a value left over from the first one shows up in the checks.
        return {"--config", "4;4", "--serial", "11912290099", "--model", "KVX2-2", "--heat-alarm",
                "--temperatures", "41.25,25,25,25,25,25", "--fan-alarm", "1"};
    }

    // Connections this machine holds open to `port` (client side), from the kernel's socket table.
    static int openConnectionsTo(quint16 port)
    {
        // Each table line holds a number, the local address, the remote address and the state,
        // with addresses as hex address:port. Port 8080 appears as 1F90. Matching the remote port
        // counts the client end only; the simulator's own end has that port as its local one.
        int count = 0;
        for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
            QFile file(QString::fromLatin1(table));
            // A table that cannot be opened is skipped and adds nothing to the count.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> lines = file.readAll().split('\n');
            // The first line is the column header. The empty piece after the last line break has
            // fewer than four fields and is dropped below.
            for (const QByteArray& line : lines.mid(1)) {
                const QList<QByteArray> fields = line.simplified().split(' ');
                if (fields.size() < 4)
                    continue;
                const QByteArray remotePort = fields.at(2).split(':').value(1);
                // State 01 is an established connection; sockets that are already closing, such as
                // those in TIME_WAIT, are not counted.
                const bool established = fields.at(3) == "01";
                if (established && remotePort.toUInt(nullptr, 16) == port)
                    ++count;
            }
        }
        return count;
    }

    // A copy of a temperature and fans cell; empty while the grid has no such cell.
    static QString fanCell(const SimulatedChassisSession& s, int row, int column)
    {
        return s.fx.core.fanGrid.cells().value(row).value(column).text;
    }

    // Waits for the six slots of firstChassis() and its first temperature, so it suits only a
    // six-slot chassis at that temperature. Tests call it before causing a loss, so that there are
    // known values to keep.
    static void waitUntilShowing(SimulatedChassisSession& s)
    {
        QTRY_COMPARE_WITH_TIMEOUT(s.fx.core.statusGrid.rows().size(), 6, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(fanCell(s, 0, 1), QStringLiteral(" 30.50\u00B0C "), 5000);
    }

    // Ends the simulator process and waits until the window itself reports the loss. The limit is
    // long because the application has to notice the missing replies first.
    static void loseChassis(SimulatedChassisSession& s)
    {
        s.sim.stop();
        QTRY_COMPARE_WITH_TIMEOUT(s.find<QLineEdit>("ConnectionStatusBox")->text(), QStringLiteral("Not Connected"), 30000);
    }

    // Returns once the start window is visible, so that a test can call applyChoice() on it next.
    static void openConnectionOptions(SimulatedChassisSession& s)
    {
        QTest::mouseClick(s.find<QPushButton>("Command9"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(s.windows->startWindow() && s.windows->startWindow()->isVisible(), 5000);
    }

    // A permission database for `model` in the public folder, with its pointer file: `users`
    // (name, password) and `rows` for the first of them.
    static void storeProfiles(const QString& publicFolder, const QString& model,
                              const QList<std::pair<QString, QString>>& users, const QList<SwitchRow>& rows)
    {
        const QString settings = PublicFolders::prepareModelSettingsFolder(publicFolder, model);
        const QString database = settings + QStringLiteral("/staff.KVX2");
        PermissionDatabase db(database);
        QVERIFY(db.CreatePermissionDatabase());
        QList<UserEntry> entries;
        for (const auto& [name, password] : users)
            entries.append({name, {}, password, QStringLiteral("NO"), {}});
        QVERIFY(db.SaveUsersTable(entries));
        // The rows belong to the first user only, so `users` must not be empty. Further users are
        // stored without any rows.
        QVERIFY(db.SaveUserProfile(users.first().first, false, false, rows));
        // Written last, when the database it points to is complete.
        QVERIFY(PointerFile::SaveUsersPermissionsFileName(settings, database, 1));
    }

    // Builds one row for a slot, where an empty `label` gives the switch no name of its own and
    // `active` says whether the operator may use it. Ports left out are eight empty names.
    static SwitchRow profileRow(const QString& profile, int slot, StoredText label, StoredText active,
                                std::array<StoredText, 8> ports = {})
    {
        return {profile,           QStringLiteral("1"),  QString::number(slot), std::move(label),
                std::move(active), QStringLiteral("-1"), std::move(ports)};
    }

private slots:
    void newChoiceShowsOnlyTheNewChassis_data()
    {
        QTest::addColumn<qint16>("firstProtocol");
        QTest::addColumn<QString>("firstTransport");
        QTest::addColumn<bool>("firstLost");
        // The value must have exactly the column's type, hence the qint16 conversion; a plain
        // string literal is stored as a QString.
        QTest::newRow("HTTP chassis lost, then another over Telnet") << qint16(ProtocolHttp) << "http" << true;
        QTest::newRow("Telnet chassis still there, then another over Telnet") << qint16(ProtocolTelnet) << "telnet" << false;
    }
    // One row loses the first chassis before the new choice, the other leaves it running. Only in
    // the second can a connection to the first survive, so only there is the socket count checked
    // at the end.
    void newChoiceShowsOnlyTheNewChassis()
    {
        QFETCH(qint16, firstProtocol);
        QFETCH(QString, firstTransport);
        QFETCH(bool, firstLost);
        SimulatedChassisSession s;
        QVERIFY(s.sim.start(firstChassis() << "--http" << "0" << "--telnet" << "0"));
        // Taken while the simulator runs, since the port is needed later to look for connections
        // left open to it.
        const quint16 firstPort = s.sim.port(firstTransport);
        QVERIFY(s.open(SimulatedChassisSession::ethernet(firstPort, firstProtocol, s.sim.port(QStringLiteral("http")))));
        waitUntilShowing(s);
        if (firstLost)
            loseChassis(s);

        // A second process beside the first, so each records only the commands sent to itself.
        SimulatorProcess second;
        QVERIFY(second.start(secondChassis() << "--http" << "0" << "--telnet" << "0"));
        openConnectionOptions(s);
        QVERIFY(s.windows->startWindow()->applyChoice(SimulatedChassisSession::ethernet(
            second.port(QStringLiteral("telnet")), ProtocolTelnet, second.port(QStringLiteral("http")))));

        // The first log-in was counted while the session opened, so 2 means the new choice went
        // through a log-in of its own.
        QTRY_COMPARE_WITH_TIMEOUT(s.logins, 2, 20000);
        // Going from six rows to two shows that the table was rebuilt and not just overwritten
        // from the top.
        QTRY_COMPARE_WITH_TIMEOUT(s.fx.core.statusGrid.rows().size(), 2, 10000);
        QCOMPARE(s.find<QLabel>("SN_Label")->text(), QStringLiteral("11912290099"));
        QCOMPARE(s.find<QLabel>("ModelName")->text(), QStringLiteral("KVX2-2"));
        QCOMPARE(s.find<QLineEdit>("ConnectionStatusBox")->text(), QStringLiteral("Connected"));
        QCOMPARE(s.gridCell(0, 2), QStringLiteral("SP4T"));
        QCOMPARE(s.gridCell(1, 2), QStringLiteral("SP4T"));
        // The new chassis' overheat and failed fan.
        QTRY_COMPARE_WITH_TIMEOUT(fanCell(s, 0, 1), QStringLiteral("Overheat ( 41.25\u00B0C )"), 5000);
        QCOMPARE(fanCell(s, 1, 1), QStringLiteral("Failed"));
        QTRY_VERIFY_WITH_TIMEOUT(s.find("LabelAlarm")->isVisible(), 5000);

        // A state command to the new chassis shows in the table.
        QTest::mouseClick(s.key(1), Qt::LeftButton);
        QTest::mouseClick(s.stateButton(18), Qt::LeftButton);  // state 3
        // Keys count from 0 and slots from 1, so key(1) above addresses slot 2. A recorded line is
        // the transport, a tab and the command.
        QTRY_VERIFY_WITH_TIMEOUT(second.recordedCommands().contains(QStringLiteral("telnet\t:SP4T:2:State:3")), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(s.gridCell(1, 3), QStringLiteral("3"), 5000);

        // Nothing is left open to the first chassis.
        if (!firstLost)
            QTRY_COMPARE_WITH_TIMEOUT(openConnectionsTo(firstPort), 0, 5000);
    }

    // Both rows expect the same window afterwards; they differ in whether the second model has a
    // stored profile and so in the password used.
    void anotherChassisShowsItsOwnNamesAndTheNewProfile_data()
    {
        QTest::addColumn<bool>("secondHasProfiles");
        QTest::newRow("the new model has no profiles: Admin without password") << false;
        QTest::newRow("the new model's Admin profile leaves the labels out") << true;
    }
    void anotherChassisShowsItsOwnNamesAndTheNewProfile()
    {
        QFETCH(bool, secondHasProfiles);
        SimulatedChassisSession s;
        const QString publicFolder = s.fx.appFolder() + QStringLiteral("/public-shared");
        qputenv("KVX2_PUBLIC_DIR", publicFolder.toLocal8Bit());
        // The checks return from the test as soon as one fails, so the variable is removed by a
        // guard and cannot leak into the next test.
        const auto restore = qScopeGuard([] { qunsetenv("KVX2_PUBLIC_DIR"); });

        // Chassis A: a profile names switch 2, keeps switch 3 from the operator and, as a
        // profile saved with the labels shown, names the transfer switch's positions in slot 4.
        std::array<StoredText, 8> mtsPorts{};
        // These names belong to slot 4, which holds an MTS in chassis A and an SPDT in chassis B.
        // If they were carried over, B's labels would not read "Port 1" and "Port 2" below.
        mtsPorts[0] = QStringLiteral("1<>3 / 2<>4");
        mtsPorts[1] = QStringLiteral("1<>2 / 3<>4");
        // "Bench" comes first and therefore owns the rows. "Admin" is stored without rows and with
        // an empty password.
        storeProfiles(publicFolder, QStringLiteral("KV-X2-24"),
                      {{QStringLiteral("Bench"), QStringLiteral("bench-pw")}, {QStringLiteral("Admin"), QString()}},
                      {profileRow(QStringLiteral("Bench"), 2, QStringLiteral("RX Path"), QStringLiteral("Yes")),
                       profileRow(QStringLiteral("Bench"), 3, {}, QStringLiteral("NO")),
                       profileRow(QStringLiteral("Bench"), 4, {}, QStringLiteral("Yes"), mtsPorts)});
        if (secondHasProfiles) {
            // Admin's rows mark slots 2 and 4 "NO" and give no labels. The checks on chassis B
            // still expect every switch to be enabled under its model's own name.
            storeProfiles(publicFolder, QStringLiteral("KV-22SP6T-90"),
                          {{QStringLiteral("Admin"), QStringLiteral("admin-pw")}},
                          {profileRow(QStringLiteral("Admin"), 2, {}, QStringLiteral("NO")),
                           profileRow(QStringLiteral("Admin"), 4, {}, QStringLiteral("NO"))});
        }
        // A failed check inside storeProfiles() returns only from that helper, so the test has to
        // stop itself here.
        if (QTest::currentTestFailed())
            return;

        // Each log-in window is answered with the profile of its chassis.
        s.loginAnswerer.stop();
        // The answering timer reads both variables by reference at each tick; changing them later
        // is how the second log-in gets another user.
        QString profile = QStringLiteral("Bench");
        QString password = QStringLiteral("bench-pw");
        QTimer answerer;
        answerer.setInterval(10);
        // Runs inside the log-in window's own event loop, the only way to act while that modal
        // window blocks the caller.
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != QLatin1String("StartForm") || !modal->isVisible())
                return;
            auto* users = modal->findChild<QComboBox*>(QStringLiteral("UsersCombo"));
            auto* passwordBox = modal->findChild<QLineEdit*>(QStringLiteral("Text3"));
            auto* start = modal->findChild<QPushButton*>(QStringLiteral("Command2"));
            // Until the controls exist and the wanted profile is in the list, the tick does
            // nothing and the next one tries again 10 ms later. No check fails here, so a profile
            // that never appears ends in a timeout of the waiting test.
            if (!users || !passwordBox || !start || users->findText(profile) < 0)
                return;
            users->setCurrentIndex(users->findText(profile));
            passwordBox->setText(password);
            // Has to be counted here because the session's own answerer is stopped, and open()
            // succeeds only once `logins` is above 0.
            ++s.logins;
            start->click();
        });
        answerer.start();

        // Slot 4 has code 5, the MTS whose positions the stored profile names.
        QVERIFY(s.sim.start(
            {"--config", "1;4;12;5;20;8", "--serial", "11912290024", "--model", "KV-X2-24", "--http", "0"}));
        QVERIFY(s.open(SimulatedChassisSession::ethernet(s.sim.port(QStringLiteral("http")), ProtocolHttp)));
        QTRY_COMPARE_WITH_TIMEOUT(s.fx.core.statusGrid.rows().size(), 6, 10000);
        QCOMPARE(s.find<QLabel>("Label30")->text(), QStringLiteral("  User: Bench  "));
        // key(1) is slot 2 with its name from the profile, and key(2) is slot 3, which the profile
        // marks "NO".
        QCOMPARE(s.key(1)->text(), QStringLiteral("RX Path"));
        QVERIFY(!s.key(2)->isEnabled());
        QVERIFY(!s.find("ComboStates")->isEnabled());

        // Chassis B: another model, another configuration, an SPDT in slot 4.
        SimulatorProcess second;
        QVERIFY(second.start({"--config", "11;11;11;1;11;11;11;11;11", "--serial", "11912290090", "--model",
                              "KV-22SP6T-90", "--http", "0"}));
        // Must change before the choice is applied, because the log-in can come up during that
        // call.
        profile = QStringLiteral("Admin");
        password = secondHasProfiles ? QStringLiteral("admin-pw") : QString();
        openConnectionOptions(s);
        QVERIFY(s.windows->startWindow()->applyChoice(
            SimulatedChassisSession::ethernet(second.port(QStringLiteral("http")), ProtocolHttp)));
        QTRY_COMPARE_WITH_TIMEOUT(s.logins, 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(s.fx.core.statusGrid.rows().size(), 9, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(s.find<QLabel>("SN_Label")->text(), QStringLiteral("11912290090"), 5000);

        // Its own model's names, every switch of it usable by Admin, nothing of A's profile.
        QCOMPARE(s.find<QLabel>("Label30")->text(), QStringLiteral("  User: Admin  "));
        const QStringList names = {"Switch A1", "Switch A2", "Switch A3", "Switch A4", "Switch A5",
                                   "Switch A6", "Switch A7", "Switch B1", "Switch B2"};
        // `slot` counts from 1 while keys, names and table rows count from 0: slot 8 is key 7, row
        // 7 and "Switch B1".
        for (int slot = 1; slot <= 9; ++slot) {
            QCOMPARE(s.key(slot - 1)->text(), names.at(slot - 1));
            QVERIFY(s.key(slot - 1)->isEnabled());
            QCOMPARE(s.gridCell(slot - 1, 1), names.at(slot - 1));
        }
        // Chassis B has nine slots, so the tenth key is the first without a switch.
        QCOMPARE(s.key(9)->text(), QStringLiteral("No Switch"));
        QVERIFY(s.find("ComboStates")->isEnabled());
        QCOMPARE(s.gridCell(3, 2), QStringLiteral("SPDT"));
        QTest::mouseClick(s.key(3), Qt::LeftButton);
        QCOMPARE(s.find<QLabel>("Label32_1")->text(), QStringLiteral("Port 1"));
        QCOMPARE(s.find<QLabel>("Label32_2")->text(), QStringLiteral("Port 2"));
        QTest::mouseClick(s.stateButton(12), Qt::LeftButton);  // state 2
        // This model's switches are addressed by name: slot 4 is sent as A4, where the two-slot
        // chassis of the test above uses the plain slot number.
        QTRY_VERIFY_WITH_TIMEOUT(second.recordedCommands().contains(QStringLiteral("http\t:SPDT:A4:State:2")), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(s.gridCell(3, 4), QStringLiteral("Port 2"), 5000);

        // One line tells where the new chassis' lines begin.
        const QStringList chosen =
            s.fx.core.history.text().split(QStringLiteral("\r\n")).filter(QStringLiteral("Chassis chosen"));
        // Exactly one such line in the history: the first start writes none, and the new choice is
        // not reported twice.
        QCOMPARE(chosen.size(), 1);
        QVERIFY2(chosen.first().contains(QStringLiteral("11912290090 KV-22SP6T-90 over HTTP")),
                 qPrintable(chosen.first()));
    }

    void lostChassisShowsLastKnownValues_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("HTTP") << "HTTP";
        QTest::newRow("Telnet") << "Telnet";
        QTest::newRow("USB") << "USB";
    }
    // Runs the same loss over each link. Values and colours are taken before the loss, then
    // compared after it and once more after further poll ticks.
    void lostChassisShowsLastKnownValues()
    {
        QFETCH(QString, link);
        SimulatedChassisSession s;
        const QString socket = s.sim.scratchPath(QStringLiteral("hid.sock"));
        StartChoice choice;
        if (link == QLatin1String("USB")) {
            QVERIFY(s.sim.start(firstChassis() << "--hid-socket" << socket << "--usb-serials" << "11912290007"));
            // Set before the session opens, so that the USB side talks to the simulator's socket.
            qputenv("KVX2_HID_SIM", socket.toLocal8Bit());
            choice.kind = StartChoice::Kind::Usb;
            choice.usbSerial = QStringLiteral("11912290007");
        } else {
            QVERIFY(s.sim.start(firstChassis() << "--http" << "0" << "--telnet" << "0"));
            const bool telnet = link == QLatin1String("Telnet");
            // For HTTP both port arguments are the same; for Telnet the HTTP port is filled in as
            // well, since such a chassis is read over HTTP too.
            choice = SimulatedChassisSession::ethernet(s.sim.port(telnet ? QStringLiteral("telnet") : QStringLiteral("http")),
                                                       telnet ? ProtocolTelnet : ProtocolHttp, s.sim.port(QStringLiteral("http")));
        }
        // The result is kept so that the variable is removed before QVERIFY can leave the test.
        const bool opened = s.open(choice);
        qunsetenv("KVX2_HID_SIM");
        QVERIFY(opened);
        waitUntilShowing(s);
        // Shown to be enabled first, so that finding it disabled after the loss proves a change.
        QVERIFY(s.find("CommandEthConfig")->isEnabled());
        auto* statusGrid = s.find<QTableWidget>("MSFlexGrid1");
        auto* fanGrid = s.find<QTableWidget>("MSFlexGrid3");
        const QColor normalText = statusGrid->palette().color(QPalette::Text);
        QCOMPARE(fanGrid->item(0, 1)->foreground().color(), Palette::OkColor);

        loseChassis(s);
        // The last values stay, greyed, under a caption that says what they are.
        QCOMPARE(s.fx.core.statusGrid.rows().size(), 6);
        QCOMPARE(s.gridCell(0, 2), QStringLiteral("SPDT"));
        QCOMPARE(statusGrid->item(0, 2)->text(), QStringLiteral("SPDT"));
        const QColor grey = statusGrid->item(0, 3)->foreground().color();
        // The grey of one table cell is the reference: it must differ from the normal text colour,
        // and the temperature and fan cells must have turned to the same colour.
        QVERIFY(grey != normalText);
        QCOMPARE(fanGrid->item(0, 1)->text(), QStringLiteral(" 30.50\u00B0C "));
        QCOMPARE(fanGrid->item(0, 1)->foreground().color(), grey);
        QCOMPARE(fanGrid->item(1, 1)->foreground().color(), grey);
        for (const char* name : {"LabelStatusLastKnown", "LabelFansLastKnown"}) {
            auto* caption = s.form()->findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY2(caption, name);
            QVERIFY(caption->isVisible());
            QVERIFY(caption->text().contains(QStringLiteral("Last known"), Qt::CaseInsensitive));
        }

        // Nothing that needs a chassis can be started (the poll's next tick turns "Sequence..." off).
        for (const char* name : {"CommandEthConfig", "CommandFw", "CommandOnPowerup", "Command6"})
            QTRY_VERIFY2_WITH_TIMEOUT(!s.find(QString::fromLatin1(name))->isEnabled(), name, 3000);

        // The loss is in the history and the log, with its time.
        const QRegularExpression lossLine(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\] +Connection lost: .*11912290007.*")
                                          + link + QStringLiteral("\\b"),
                                          QRegularExpression::MultilineOption);
        // The pattern is matched line by line and wants the time stamp, the serial and then the
        // link's name in one line, so a serial and a link from different entries do not pass.
        QVERIFY2(lossLine.match(s.fx.core.history.text()).hasMatch(), qPrintable(s.fx.core.history.text()));
        QVERIFY(lossLine.match(s.fx.logText()).hasMatch());
        QCOMPARE(s.fx.core.history.text().count(QStringLiteral("Connection lost")), 1);

        // Later ticks change nothing of it.
        QTest::qWait(1500);
        QCOMPARE(statusGrid->item(0, 2)->text(), QStringLiteral("SPDT"));
        QCOMPARE(statusGrid->item(0, 2)->foreground().color(), grey);
        QVERIFY(!s.find("CommandEthConfig")->isEnabled());
        // Still one entry after further ticks: the loss is reported once, not each time the poll
        // finds the chassis missing.
        QCOMPARE(s.fx.core.history.text().count(QStringLiteral("Connection lost")), 1);
    }

    void usbChassisChosenAgainAfterALoss_data()
    {
        QTest::addColumn<QString>("serialAfter");
        QTest::newRow("the same chassis back") << "11912290007";
        QTest::newRow("another chassis in its place") << "11912290008";
    }
    void usbChassisChosenAgainAfterALoss()
    {
        QFETCH(QString, serialAfter);
        SimulatedChassisSession s;
        const QString socket = s.sim.scratchPath(QStringLiteral("hid.sock"));
        QVERIFY(s.sim.start(firstChassis() << "--hid-socket" << socket << "--usb-serials" << "11912290007"));
        // Stays set until the second log-in, because the USB chassis has to be reached through the
        // socket twice.
        qputenv("KVX2_HID_SIM", socket.toLocal8Bit());
        StartChoice choice;
        choice.kind = StartChoice::Kind::Usb;
        choice.usbSerial = QStringLiteral("11912290007");
        QVERIFY(s.open(choice));
        waitUntilShowing(s);
        loseChassis(s);

        // Restarts the same simulator object on the same socket path, as if a device were plugged
        // into the same place. Only the serial on the USB side changes.
        QVERIFY(s.sim.start(firstChassis() << "--hid-socket" << socket << "--usb-serials" << serialAfter));
        openConnectionOptions(s);
        choice.usbSerial = serialAfter;
        const bool accepted = s.windows->startWindow()->applyChoice(choice);
        QVERIFY(accepted);
        QTRY_COMPARE_WITH_TIMEOUT(s.logins, 2, 20000);
        qunsetenv("KVX2_HID_SIM");
        QTRY_COMPARE_WITH_TIMEOUT(s.find<QLineEdit>("ConnectionStatusBox")->text(), QStringLiteral("Connected"), 10000);
        // In the second row the simulator's --serial is still 11912290007, so the label has to
        // come from the USB serial that was chosen.
        QCOMPARE(s.find<QLabel>("SN_Label")->text(), serialAfter);
        QCOMPARE(s.find<QLabel>("Label30")->text(), QStringLiteral("  User: Admin  "));
        QCOMPARE(s.fx.core.display.protocol(), QStringLiteral("USB"));
        QTRY_COMPARE_WITH_TIMEOUT(s.fx.core.statusGrid.rows().size(), 6, 10000);
        QVERIFY(s.key(0)->isEnabled());
        // The "last known" caption must go once live values are back.
        QVERIFY(!s.find<QLabel>("LabelStatusLastKnown")->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(fanCell(s, 0, 1), QStringLiteral(" 30.50\u00B0C "), 5000);
        // The message may appear once over the loss and the new choice together; a repeat would
        // fail.
        QVERIFY(s.fx.prompt.texts().count(QStringLiteral("Device is not found!")) == 1);
    }

    void chosenEthernetChassisSelectedWhateverTheSearchFinds_data()
    {
        QTest::addColumn<bool>("otherChassisAnswers");
        QTest::newRow("nothing answers the search") << false;
        QTest::newRow("another chassis answers the search") << true;
    }
    // The search must neither block the chosen chassis nor replace it with one that does answer.
    // Both rows therefore expect the same window.
    void chosenEthernetChassisSelectedWhateverTheSearchFinds()
    {
        QFETCH(bool, otherChassisAnswers);
        SimulatedChassisSession s;
        // The chosen chassis never answers the search (no --udp); another may, on the port searched.
        const quint16 replyPort = LoopbackPorts::freeUdp();
        LoopbackDiscoveryResponder other;
        other.setReplyPort(replyPort);
        // Without replies the responder still records the queries it gets, which the test uses
        // below to prove that a search took place.
        if (otherChassisAnswers)
            other.setReplies({LoopbackDiscoveryResponder::chassisReply("KV-X2-24", "11912290555", "127.0.0.1", 80, 23, 22)});
        QVERIFY(s.sim.start(firstChassis() << "--http" << "0" << "--telnet" << "0"));
        const QByteArray savedReplyPort = qgetenv("KVX2_DISCOVERY_REPLY_PORT");
        qputenv("KVX2_DISCOVERY_QUERY_PORT", QByteArray::number(other.queryPort()));
        qputenv("KVX2_DISCOVERY_REPLY_PORT", QByteArray::number(replyPort));
        // Kept in a variable, as the environment has to be restored before a check can return.
        const bool opened = s.open(SimulatedChassisSession::ethernet(s.sim.port(QStringLiteral("telnet")), ProtocolTelnet,
                                                                     s.sim.port(QStringLiteral("http"))));
        qunsetenv("KVX2_DISCOVERY_QUERY_PORT");
        // The reply port gets its earlier value back, while the query port is simply removed.
        qputenv("KVX2_DISCOVERY_REPLY_PORT", savedReplyPort);
        QVERIFY(opened);
        QCOMPARE(s.logins, 1);
        // Without this check the test would also pass if the application never searched.
        QVERIFY(!other.queries.isEmpty());
        QCOMPARE(s.find<QLabel>("Label30")->text(), QStringLiteral("  User: Admin  "));
        QVERIFY(s.find("SSTab2")->isEnabled());
        QVERIFY(s.find("ComboCommandsM")->isEnabled());
        // The serial of the chosen chassis, not the 11912290555 that the responder announces.
        QCOMPARE(s.find<QLabel>("SN_Label")->text(), QStringLiteral("11912290007"));
        QTRY_COMPARE_WITH_TIMEOUT(s.fx.core.statusGrid.rows().size(), 6, 20000);
        QVERIFY(s.form()->poll().isRunning());
    }
};

QTEST_MAIN(TestChassisChange)
#include "tst_chassis_change.moc"
