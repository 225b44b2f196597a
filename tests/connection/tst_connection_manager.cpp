/*
 * Runs ConnectionManager against a fake chassis, a scripted network search and a recording prompt,
 * and checks what it leaves in the core. Each test builds its own core, so no connection state
 * passes from one to the next. A test first scripts the chassis and fills the connection fields,
 * often with leftovers that must be cleared, and then calls the manager or the core. The results
 * are read back from the device list, the status texts, the connection flags, the log, the
 * recorded prompts and the calls the fake link saw.
 */
#include "ScriptedDiscovery.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/FakeChassis.h"

#include "engine/ConnectionManager.h"
#include "model/Palette.h"

#include <QtTest>
#include <stdexcept>

namespace {
// The two fixed entries that end the list after ShowDisconnect, in this order. FindSNList on its
// own does not add them, so the lists expected from it hold chassis only.
const QString DemoEntry = QStringLiteral("Demo Mode");
const QString PromptEntry = QStringLiteral("Prompt Ethernet Connection");
}

// Connecting, losing and listing chassis through fake links.
class ConnectionManagerTest : public QObject {
    Q_OBJECT

private:
    // Members are built in the order written and destroyed in reverse, so the manager gets a
    // finished core and is gone before that core. The fake chassis is attached last, in the
    // constructor body, and must be in place before a test makes the manager open a link.
    struct Rig {
        CoreFixture fx;
        FakeChassis chassis;
        ConnectionManager manager{fx.core};
        Rig() { chassis.attachTo(fx.core.links); }
        AppCore& core() { return fx.core; }
        QStringList list() { return fx.core.display.deviceList(); }
        // Puts `unit` (this rig's chassis or another one) on the USB bus; an empty
        // product ID is a chassis that does not answer "ProductID?".
        void attachUsb(FakeChassis& unit, const QString& serial, const QString& model, const QString& productId,
                       qint16 modelId = 0)
        {
            unit.serial = serial;
            unit.model = model;
            if (!productId.isEmpty())
                unit.replies.insert(QStringLiteral("ProductID?"), productId);
            unit.firmware.modelId = modelId;
            // The rig's own chassis plays the bus: its serial list names every attached unit, and
            // a second unit is also registered with it by address. That unit must therefore stay
            // alive while the manager is being called.
            chassis.usbSerials.append(serial);
            if (&unit != &chassis)
                chassis.otherUsbChassis.append(&unit);
        }
    };

private slots:
    // Starts from the leftovers of an earlier connection, so each check shows a value being reset
    // and not a default that was never touched.
    void nothingFoundLeavesOnlyTheFixedEntries()
    {
        Rig rig;
        int unloads = 0;
        rig.manager.setSequenceWindowUnloader([&unloads] { ++unloads; });
        rig.core().conn.IsConnected = True;
        rig.core().conn.SelectedListIndex = QStringLiteral("2");
        rig.core().conn.DiscoveryText = QStringLiteral("stale reply");
        rig.core().display.setDeviceList({QStringLiteral("OLD - USB")});

        rig.manager.ShowDisconnect();

        QCOMPARE(rig.list(), QStringList({DemoEntry, PromptEntry}));
        // The selection is held twice, as a number in the display and as text in the connection
        // state, and both must go to -1 or they would point into a list that no longer exists.
        QCOMPARE(rig.core().display.deviceListIndex(), -1);
        QCOMPARE(rig.core().conn.IsConnected, False);
        QCOMPARE(rig.core().conn.SelectedListIndex, QStringLiteral("-1"));
        QVERIFY(rig.core().conn.DiscoveryText.isEmpty());
        QCOMPARE(rig.core().display.connectionStatus(), QStringLiteral("Not Connected"));
        QCOMPARE(rig.core().display.connectionStatusColor(), Palette::AlarmColor);
        // One disconnect runs the unloader exactly once.
        QCOMPARE(unloads, 1);
        // Finding no chassis is a normal result, so the operator is not prompted.
        QVERIFY(rig.fx.prompt.shown.isEmpty());
    }

    void usbChassisListedByProductIdOrModelId_data()
    {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<int>("modelId");
        QTest::addColumn<bool>("listed");
        // Text after KVX2-SERIES does not stop the product ID from matching.
        QTest::newRow("family product id") << "KVX2-SERIES rev 3" << 12 << true;
        QTest::newRow("model id 39 only") << "OTHER" << 39 << true;
        // 38 lies right beside the accepted 39, so a check for "39 or less" would fail here.
        QTest::newRow("neither") << "OTHER" << 38 << false;
        // With no scripted reply to "ProductID?" the model ID has to decide, and 0 does not
        // qualify.
        QTest::newRow("no reply, other id") << "" << 0 << false;
    }
    // Puts one chassis on the bus and checks whether its entry appears, depending on what it says
    // about itself.
    void usbChassisListedByProductIdOrModelId()
    {
        QFETCH(QString, productId);
        QFETCH(int, modelId);
        QFETCH(bool, listed);
        Rig rig;
        rig.attachUsb(rig.chassis, QStringLiteral("11901010001"), QStringLiteral("KV-X8"), productId, static_cast<qint16>(modelId));

        rig.manager.FindSNList();

        QCOMPARE(rig.list().contains(QStringLiteral("11901010001 - USB")), listed);
        // The raw serial list names whatever is on the bus, so this holds for the rows that are
        // not listed too.
        QCOMPARE(rig.core().conn.USBSNList, QStringList({QStringLiteral("11901010001")}));
        // Each chassis is opened only while it is asked.
        QCOMPARE(rig.chassis.usbCalls, QStringList({QStringLiteral("Disconnect"), QStringLiteral("Connect 11901010001"),
                                                    QStringLiteral("Disconnect")}));
    }

    // Duplicates are fed in from both sources, the USB bus and the network search, and each
    // chassis must still appear once. The expected list also fixes the order, USB entries before
    // network ones.
    void sameSerialListedOnce()
    {
        Rig rig;
        rig.attachUsb(rig.chassis, QStringLiteral("S1"), QStringLiteral("KV-X8"), QStringLiteral("KVX2-SERIES"));
        // Replaces the list filled by attachUsb, so the bus now reports the same chassis twice.
        rig.chassis.usbSerials = {QStringLiteral("S1"), QStringLiteral("S1")};
        ScriptedDiscovery discovery(rig.core().conn.DiscoveryText);
        const QString reply = discoveryReply(QStringLiteral("KV-X4"), QStringLiteral("N1"),
                                             QStringLiteral("IP Address=127.0.0.1  HTTP: 80 Telnet: 23 SSH: 22"));
        discovery.replies = {reply, reply};
        // The search writes into the core's own DiscoveryText, which is where the manager picks
        // the replies up, so it has to be set before the list is built.
        rig.manager.setDiscovery(&discovery);

        rig.manager.FindSNList();

        QCOMPARE(rig.list(), QStringList({QStringLiteral("S1 - USB"), QStringLiteral("N1   KV-X4    - IP")}));
        QCOMPARE(discovery.searches, 1);
        QCOMPARE(discovery.closes, 1);
    }

    // An empty message marks a row that must connect, and the test derives all its other
    // expectations from that. The protocol numbers 0, 1 and 5 stand for HTTP, Telnet and SSH, as
    // the last three rows show.
    void connectEthernet_data()
    {
        QTest::addColumn<QString>("snReply");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("protocolText");
        QTest::newRow("incorrect password") << "Incorrect Password" << 0 << "Incorrect Password!" << "";
        // The password text is searched for inside the reply, so words around it do not matter.
        QTest::newRow("password reply with text") << "Error: Incorrect Password, try again" << 1 << "Incorrect Password!" << "";
        QTest::newRow("no answer") << "" << 0 << "Device is not found!" << "";
        // A reply of "-1" is treated like silence: both give the same message.
        QTest::newRow("minus one") << "-1" << 0 << "Device is not found!" << "";
        QTest::newRow("http") << "SN=11901010001" << 0 << "" << "HTTP";
        QTest::newRow("telnet") << "SN=11901010001" << 1 << "" << "Telnet";
        QTest::newRow("ssh") << "SN=11901010001" << 5 << "" << "SSH";
    }
    // Connects once over Ethernet and checks the settings the link received, the serial handed
    // back, the prompts and the display.
    void connectEthernet()
    {
        QFETCH(QString, snReply);
        QFETCH(int, protocol);
        QFETCH(QString, message);
        QFETCH(QString, protocolText);
        Rig rig;
        ConnectionState& conn = rig.core().conn;
        conn.EthIP = QStringLiteral(" 127.0.0.1 ");
        conn.EthHttpPort = QStringLiteral("8080");
        conn.EthTelnetPort = QStringLiteral("2323");
        conn.EthPassword = QStringLiteral("secret");
        conn.EthProtocol = static_cast<qint16>(protocol);
        rig.chassis.replies.insert(QStringLiteral(":SN?"), snReply);
        rig.chassis.model = QStringLiteral("KV-X8");

        QString serial;
        rig.manager.Connect_Ethernet(serial);

        // A connected chassis' serial comes back without its "SN=" prefix, as the device list holds it.
        const bool connected = message.isEmpty();
        // mid(3) drops the three characters of "SN=", so "SN=11901010001" becomes "11901010001".
        // After a failure the caller gets the raw reply back, for example "-1", and must look at
        // IsConnected before using it as a serial.
        QCOMPARE(serial, connected ? snReply.mid(3) : snReply);
        if (connected)
            QCOMPARE(conn.CurrentSN, snReply.mid(3));
        // Checked for every row: the model name is shown even when the connection is then refused.
        QCOMPARE(rig.core().display.modelName(), QStringLiteral("KV-X8"));
        // QVERIFY leaves the test when it fails, which keeps the next line from dereferencing
        // settings that were never recorded.
        QVERIFY(rig.chassis.lastEthernetSettings);
        const FakeChassis::EthernetSettings& seen = *rig.chassis.lastEthernetSettings;
        QCOMPARE(seen.ip, QStringLiteral("127.0.0.1"));
        QCOMPARE(seen.httpPort, QStringLiteral("8080"));
        QCOMPARE(seen.telnetPort, QStringLiteral("2323"));
        QCOMPARE(seen.password, QStringLiteral("secret"));
        QCOMPARE(seen.protocol, static_cast<qint16>(protocol));
        QCOMPARE(rig.fx.prompt.texts(), connected ? QStringList() : QStringList({message}));
        QCOMPARE(isSet(conn.IsConnected), connected);
        QCOMPARE(isSet(conn.EthernetMode), connected);
        if (connected) {
            QCOMPARE(rig.core().display.connectionStatus(), QStringLiteral("Connected"));
            QCOMPARE(rig.core().display.connectionStatusColor(), Palette::ConnectedColor);
            QCOMPARE(rig.core().display.protocol(), protocolText);
            QCOMPARE(rig.core().display.ipAddress(), QStringLiteral(" 127.0.0.1 "));
            QCOMPARE(rig.core().display.password(), QStringLiteral("secret"));
        }
    }

    // The default port must reach the link and also be written back to the connection state, so
    // that later readers of EthHttpPort see the port really used.
    void emptyHttpPortBecomes80()
    {
        Rig rig;
        rig.core().conn.EthIP = QStringLiteral("127.0.0.1");
        rig.chassis.replies.insert(QStringLiteral(":SN?"), QStringLiteral("N1"));
        QString serial;
        rig.manager.Connect_Ethernet(serial);
        QCOMPARE(rig.core().conn.EthHttpPort, QStringLiteral("80"));
        QVERIFY(rig.chassis.lastEthernetSettings);
        QCOMPARE(rig.chassis.lastEthernetSettings->httpPort, QStringLiteral("80"));
    }

    // Telnet is asked for but fails, and the display must name HTTP, the protocol that carries the
    // link, and not the one requested.
    void telnetFallbackShowsTheProtocolInUse()
    {
        Rig rig;
        rig.core().conn.EthIP = QStringLiteral("127.0.0.1");
        rig.core().conn.EthProtocol = ProtocolTelnet;
        rig.chassis.replies.insert(QStringLiteral(":SN?"), QStringLiteral("N1"));
        rig.chassis.telnetFails = true;
        QString serial;
        rig.manager.Connect_Ethernet(serial);
        QCOMPARE(rig.core().display.protocol(), QStringLiteral("HTTP"));
    }

    // With no search set, the record entered by hand is the only source of network chassis. Its
    // empty mask, gateway and MAC values do not keep it out of the list.
    void manualRecordAloneGivesOneEntry()
    {
        Rig rig;
        rig.core().conn.ManualDeviceRecord = QStringLiteral(
            "Model Name: KV-X8\r\nSerial Number: 11901010001\r\nIP Address=127.0.0.1  HTTP: 80 Telnet: 23 SSH: 22\r\n"
            "Subnet Mask= \r\nNetwork Gateway= \r\nMac Address= \r\n");

        rig.manager.ShowDisconnect();

        QCOMPARE(rig.list(), QStringList({QStringLiteral("11901010001   KV-X8    - IP"), DemoEntry, PromptEntry}));
        // Columns 0, 1 and 2 hold the model, the serial and the address, without the labels and
        // ports that surround them in the record.
        const NetDeviceRecord& row = rig.core().conn.NetDeviceTable.at(0);
        QCOMPARE(row[0], QStringLiteral("KV-X8"));
        QCOMPARE(row[1], QStringLiteral("11901010001"));
        QCOMPARE(row[2], QStringLiteral("127.0.0.1"));
        QCOMPARE(rig.core().conn.NetDeviceTable.size(), 2);  // one chassis and the spare row
    }

    // Only 'Z' followed by 'X' means universal firmware. "XZ" has the right letters in the wrong
    // order and "ZY" has only the first one right, so both characters and their places are
    // checked.
    void connectUsbReadsTheFirmwareCode_data()
    {
        QTest::addColumn<char>("code0");
        QTest::addColumn<char>("code1");
        QTest::addColumn<bool>("universal");
        QTest::newRow("ZX") << 'Z' << 'X' << true;
        QTest::newRow("XZ") << 'X' << 'Z' << false;
        QTest::newRow("ZY") << 'Z' << 'Y' << false;
    }
    // Connects over USB on top of the remains of an Ethernet connection and demo mode, all of
    // which must be cleared.
    void connectUsbReadsTheFirmwareCode()
    {
        QFETCH(char, code0);
        QFETCH(char, code1);
        QFETCH(bool, universal);
        Rig rig;
        rig.attachUsb(rig.chassis, QStringLiteral("S1"), QStringLiteral("KV-X8"), QStringLiteral("KVX2-SERIES"));
        rig.chassis.firmware.code0 = code0;
        rig.chassis.firmware.code1 = code1;
        rig.core().display.setDeviceList({QStringLiteral("S1 - USB"), DemoEntry});
        rig.core().conn.SelectedListIndex = QStringLiteral("0");
        rig.core().conn.UniversalFirmware = True;  // left from an earlier chassis
        // EthernetMode and DemoMode must both be off once a USB chassis is connected, or the core
        // would hold contradictory modes.
        rig.core().conn.EthernetMode = True;
        rig.core().conn.DemoMode = True;
        rig.core().display.setLinkTexts(QStringLiteral("HTTP"), QStringLiteral("127.0.0.1"), QStringLiteral("pw"));

        rig.manager.Connect_USB(QStringLiteral("S1"));

        QCOMPARE(isSet(rig.core().conn.UniversalFirmware), universal);
        QCOMPARE(rig.core().conn.IsConnected, True);
        QCOMPARE(rig.core().conn.EthernetMode, False);
        QCOMPARE(rig.core().conn.DemoMode, False);
        QCOMPARE(rig.core().display.modelName(), QStringLiteral("KV-X8"));
        // Connecting keeps the chosen entry selected: row 0 is "S1 - USB".
        QCOMPARE(rig.core().display.deviceListIndex(), 0);
        QCOMPARE(rig.core().display.connectionStatus(), QStringLiteral("Connected"));
        QCOMPARE(rig.core().display.connectionStatusColor(), Palette::ConnectedColor);
        QCOMPARE(rig.core().display.protocol(), QStringLiteral("USB"));
        // A USB link has no address or password, so the texts of the earlier connection must not
        // stay on display.
        QVERIFY(rig.core().display.ipAddress().isEmpty());
        QVERIFY(rig.core().display.password().isEmpty());
    }

    // No chassis with this serial is on the bus. A failed connection must end in the same state as
    // a disconnect, with the flag cleared, the status reset and the list rebuilt, even though
    // IsConnected was set before.
    void connectUsbFailureDisconnectsAndTellsTheOperator()
    {
        Rig rig;
        rig.core().conn.IsConnected = True;
        rig.manager.Connect_USB(QStringLiteral("MISSING"));
        QCOMPARE(rig.fx.prompt.texts(), QStringList({QStringLiteral("Check if USB cabel is plugged in\r\nand try again")}));
        QCOMPARE(rig.core().conn.IsConnected, False);
        QCOMPARE(rig.core().display.connectionStatus(), QStringLiteral("Not Connected"));
        QCOMPARE(rig.list(), QStringList({DemoEntry, PromptEntry}));
    }

    // Building the list asks every chassis on the bus about itself, but only the answer of the one
    // in use may change the model label.
    void modelLabelFollowsOnlyTheChassisInUse()
    {
        Rig rig;
        FakeChassis second;
        rig.attachUsb(rig.chassis, QStringLiteral("S1"), QStringLiteral("KV-22SP6T-90"), QStringLiteral("KVX2-SERIES"));
        rig.attachUsb(second, QStringLiteral("S2"), QStringLiteral("KV-X8"), QStringLiteral("KVX2-SERIES"));
        // The serial and the connected flag together mark S1 as the chassis in use.
        rig.core().conn.CurrentSN = QStringLiteral("S1");
        rig.core().conn.IsConnected = True;
        // A wrong label on purpose. It must be replaced by the model of S1, not S2, and the filter
        // must still hold the old text in upper case, "stale" becoming "STALE".
        rig.core().display.setModelName(QStringLiteral("stale"));

        rig.manager.FindSNList();

        QCOMPARE(rig.core().display.modelName(), QStringLiteral("KV-22SP6T-90"));
        QCOMPARE(rig.core().conn.ModelFilter, QStringLiteral("STALE"));  // taken before the rebuild
        QCOMPARE(rig.list(), QStringList({QStringLiteral("S1 - USB"), QStringLiteral("S2 - USB")}));
    }

    // An exception thrown while the bus is being listed must not leave FindSNList; it becomes a
    // single prompt.
    void errorWhileListingTellsTheOperator()
    {
        Rig rig;
        rig.chassis.whileListing = [] { throw std::runtime_error("enumeration failed"); };
        ScriptedDiscovery discovery(rig.core().conn.DiscoveryText);
        rig.manager.setDiscovery(&discovery);
        rig.manager.FindSNList();
        QCOMPARE(rig.fx.prompt.texts(), QStringList({QStringLiteral("Failed to create IP list")}));
        // The receiver is closed on the error path too, otherwise it would stay open after a
        // failed listing.
        QCOMPARE(discovery.closes, 1);
    }

    // Unlike an error while listing, an exception here goes to the log and no prompt is shown.
    void connectUsbErrorIsLogged()
    {
        Rig rig;
        // A link that cannot even be created raises inside Connect_USB.
        rig.core().links.setUsbFactory([]() -> std::unique_ptr<UsbLink> { throw std::runtime_error("no HID"); });
        rig.manager.Connect_USB(QStringLiteral("S1"));
        // The log line names the method and carries the exception's own text, so both are part of
        // what is checked.
        QVERIFY(rig.fx.logText().contains(QStringLiteral("] Error: (Connect_USB) no HID\r\n")));
        QVERIFY(rig.fx.prompt.shown.isEmpty());
    }

    // The hook asks for a disconnect while the first one is still listing the bus. If the inner
    // call started its own rebuild, it would list the bus again, run the hook again and recurse
    // without end; a count of 1 shows that it does not.
    void lostLinkDuringTheRebuildDoesNotNest()
    {
        Rig rig;
        int nested = 0;
        rig.chassis.whileListing = [&] {
            ++nested;
            rig.core().showDisconnect();  // a command failing while events run
        };
        rig.manager.ShowDisconnect();
        QCOMPARE(nested, 1);
        QCOMPARE(rig.list(), QStringList({DemoEntry, PromptEntry}));
    }

    // A command that gets no answer must be taken as a lost link and lead, through the core, to
    // the manager's ShowDisconnect.
    void silentUsbLinkRunsShowDisconnect()
    {
        Rig rig;
        // Listed by its model ID alone: it answers no command, "ProductID?" included.
        rig.attachUsb(rig.chassis, QStringLiteral("S1"), QStringLiteral("KV-X8"), QString(), 39);
        rig.core().conn.CurrentSN = QStringLiteral("S1");
        rig.core().conn.IsConnected = True;
        rig.core().display.setConnectionStatus(QStringLiteral("Connected"), Palette::ConnectedColor);

        QCOMPARE(rig.core().RunCommand(1, QStringLiteral(":sp4t:1:state?"), true), QString());

        // Commands go out in upper case. value(0) gives an empty string when nothing was sent, so
        // the check fails cleanly without reading past the end.
        QCOMPARE(rig.chassis.sent.value(0), QStringLiteral(":SP4T:1:STATE?"));
        QCOMPARE(rig.core().conn.IsConnected, False);
        QCOMPARE(rig.core().display.connectionStatus(), QStringLiteral("Not Connected"));
        // The chassis is still on the bus and its model ID 39 is enough, so the rebuild lists it
        // again ahead of the fixed entries.
        QCOMPARE(rig.list(), QStringList({QStringLiteral("S1 - USB"), DemoEntry, PromptEntry}));
    }

    // The core outlives the manager here. A handler left behind would call into a destroyed
    // object, so the core must be back on its own disconnect, which still clears the connected
    // flag.
    void destroyedManagerLeavesTheDefaultDisconnect()
    {
        CoreFixture fx;
        {
            ConnectionManager manager(fx.core);
        }
        fx.core.conn.IsConnected = True;
        fx.core.showDisconnect();
        QCOMPARE(fx.core.conn.IsConnected, False);
    }
};

// Runs the tests without a GUI application, so no display is needed. The moc include that follows
// is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(ConnectionManagerTest)
#include "tst_connection_manager.moc"
