#include "BenchLinks.h"
#include "fixtures/CoreFixture.h"

#include "engine/ConnectionManager.h"
#include "model/Palette.h"

#include <QtTest>

namespace {
const QString DemoEntry = QStringLiteral("Demo Mode");
const QString PromptEntry = QStringLiteral("Prompt Ethernet Connection");
}

// Connecting, losing and listing chassis through fake links.
class ConnectionManagerTest : public QObject {
    Q_OBJECT

private:
    struct Rig {
        CoreFixture fx;
        UsbBench usb;
        EthernetBench eth;
        ConnectionManager manager{fx.core};
        Rig() { installBenchLinks(fx.core.links, usb, eth); }
        AppCore& core() { return fx.core; }
        QStringList list() { return fx.core.display.deviceList(); }
    };

private slots:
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
        QCOMPARE(rig.core().display.deviceListIndex(), -1);
        QCOMPARE(rig.core().conn.IsConnected, False);
        QCOMPARE(rig.core().conn.SelectedListIndex, QStringLiteral("-1"));
        QVERIFY(rig.core().conn.DiscoveryText.isEmpty());
        QCOMPARE(rig.core().display.connectionStatus(), QStringLiteral("Not Connected"));
        QCOMPARE(rig.core().display.connectionStatusColor(), Palette::AlarmColor);
        QCOMPARE(unloads, 1);
        QVERIFY(rig.fx.prompt.shown.isEmpty());
    }

    void usbChassisListedByProductIdOrModelId_data()
    {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<int>("modelId");
        QTest::addColumn<bool>("listed");
        QTest::newRow("family product id") << "KVX2-SERIES rev 3" << 12 << true;
        QTest::newRow("model id 39 only") << "OTHER" << 39 << true;
        QTest::newRow("neither") << "OTHER" << 38 << false;
        QTest::newRow("no reply, other id") << "" << 0 << false;
    }
    void usbChassisListedByProductIdOrModelId()
    {
        QFETCH(QString, productId);
        QFETCH(int, modelId);
        QFETCH(bool, listed);
        Rig rig;
        rig.usb.devices = {{QStringLiteral("11901010001"), QStringLiteral("KV-X8"), productId, static_cast<qint16>(modelId)}};

        rig.manager.FindSNList();

        QCOMPARE(rig.list().contains(QStringLiteral("11901010001 - USB")), listed);
        QCOMPARE(rig.core().conn.USBSNList, QStringList({QStringLiteral("11901010001")}));
        // Each chassis is opened only while it is asked.
        QCOMPARE(rig.usb.calls, QStringList({QStringLiteral("Disconnect"), QStringLiteral("Connect 11901010001"),
                                             QStringLiteral("Disconnect")}));
    }

    void sameSerialListedOnce()
    {
        Rig rig;
        rig.usb.devices = {{QStringLiteral("S1"), QStringLiteral("KV-X8"), QStringLiteral("KVX2-SERIES")}};
        rig.usb.snListOverride = QStringLiteral("S1 S1");
        ScriptedDiscovery discovery(rig.core().conn.DiscoveryText);
        const QString reply = discoveryReply(QStringLiteral("KV-X4"), QStringLiteral("N1"),
                                             QStringLiteral("IP Address=127.0.0.1  HTTP: 80 Telnet: 23 SSH: 22"));
        discovery.replies = {reply, reply};
        rig.manager.setDiscovery(&discovery);

        rig.manager.FindSNList();

        QCOMPARE(rig.list(), QStringList({QStringLiteral("S1 - USB"), QStringLiteral("N1   KV-X4    - IP")}));
        QCOMPARE(discovery.searches, 1);
        QCOMPARE(discovery.closes, 1);
    }

    void connectEthernet_data()
    {
        QTest::addColumn<QString>("snReply");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("protocolText");
        QTest::newRow("incorrect password") << "Incorrect Password" << 0 << "Incorrect Password!" << "";
        QTest::newRow("password reply with text") << "Error: Incorrect Password, try again" << 1 << "Incorrect Password!" << "";
        QTest::newRow("no answer") << "" << 0 << "Device is not found!" << "";
        QTest::newRow("minus one") << "-1" << 0 << "Device is not found!" << "";
        QTest::newRow("http") << "SN=11901010001" << 0 << "" << "HTTP";
        QTest::newRow("telnet") << "SN=11901010001" << 1 << "" << "Telnet";
        QTest::newRow("ssh") << "SN=11901010001" << 5 << "" << "SSH";
    }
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
        rig.eth.snReply = snReply;
        rig.eth.mnReply = QStringLiteral("KV-X8");

        QString serial;
        rig.manager.Connect_Ethernet(serial);

        // A connected chassis' serial comes back without its "SN=" prefix, as the device list holds it.
        const bool connected = message.isEmpty();
        QCOMPARE(serial, connected ? snReply.mid(3) : snReply);
        if (connected)
            QCOMPARE(conn.CurrentSN, snReply.mid(3));
        QCOMPARE(rig.core().display.modelName(), QStringLiteral("KV-X8"));
        QCOMPARE(rig.eth.seenIp, QStringLiteral("127.0.0.1"));
        QCOMPARE(rig.eth.seenHttpPort, QStringLiteral("8080"));
        QCOMPARE(rig.eth.seenTelnetPort, QStringLiteral("2323"));
        QCOMPARE(rig.eth.seenPassword, QStringLiteral("secret"));
        QCOMPARE(rig.eth.seenProtocol, static_cast<qint16>(protocol));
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

    void emptyHttpPortBecomes80()
    {
        Rig rig;
        rig.core().conn.EthIP = QStringLiteral("127.0.0.1");
        rig.eth.snReply = QStringLiteral("N1");
        QString serial;
        rig.manager.Connect_Ethernet(serial);
        QCOMPARE(rig.core().conn.EthHttpPort, QStringLiteral("80"));
        QCOMPARE(rig.eth.seenHttpPort, QStringLiteral("80"));
    }

    void telnetFallbackShowsTheProtocolInUse()
    {
        Rig rig;
        rig.core().conn.EthIP = QStringLiteral("127.0.0.1");
        rig.core().conn.EthProtocol = ProtocolTelnet;
        rig.eth.snReply = QStringLiteral("N1");
        rig.eth.fallBackTo = ProtocolHttp;
        QString serial;
        rig.manager.Connect_Ethernet(serial);
        QCOMPARE(rig.core().display.protocol(), QStringLiteral("HTTP"));
    }

    void manualRecordAloneGivesOneEntry()
    {
        Rig rig;
        rig.core().conn.ManualDeviceRecord = QStringLiteral(
            "Model Name: KV-X8\r\nSerial Number: 11901010001\r\nIP Address=127.0.0.1  HTTP: 80 Telnet: 23 SSH: 22\r\n"
            "Subnet Mask= \r\nNetwork Gateway= \r\nMac Address= \r\n");

        rig.manager.ShowDisconnect();

        QCOMPARE(rig.list(), QStringList({QStringLiteral("11901010001   KV-X8    - IP"), DemoEntry, PromptEntry}));
        const NetDeviceRecord& row = rig.core().conn.NetDeviceTable.at(0);
        QCOMPARE(row[0], QStringLiteral("KV-X8"));
        QCOMPARE(row[1], QStringLiteral("11901010001"));
        QCOMPARE(row[2], QStringLiteral("127.0.0.1"));
        QCOMPARE(rig.core().conn.NetDeviceTable.size(), 2);  // one chassis and the spare row
    }

    void connectUsbReadsTheFirmwareCode_data()
    {
        QTest::addColumn<char>("code0");
        QTest::addColumn<char>("code1");
        QTest::addColumn<bool>("universal");
        QTest::newRow("ZX") << 'Z' << 'X' << true;
        QTest::newRow("XZ") << 'X' << 'Z' << false;
        QTest::newRow("ZY") << 'Z' << 'Y' << false;
    }
    void connectUsbReadsTheFirmwareCode()
    {
        QFETCH(char, code0);
        QFETCH(char, code1);
        QFETCH(bool, universal);
        Rig rig;
        UsbBench::Device device{QStringLiteral("S1"), QStringLiteral("KV-X8"), QStringLiteral("KVX2-SERIES")};
        device.code0 = code0;
        device.code1 = code1;
        rig.usb.devices = {device};
        rig.core().display.setDeviceList({QStringLiteral("S1 - USB"), DemoEntry});
        rig.core().conn.SelectedListIndex = QStringLiteral("0");
        rig.core().conn.UniversalFirmware = True;  // left from an earlier chassis
        rig.core().conn.EthernetMode = True;
        rig.core().conn.DemoMode = True;
        rig.core().display.setLinkTexts(QStringLiteral("HTTP"), QStringLiteral("127.0.0.1"), QStringLiteral("pw"));

        rig.manager.Connect_USB(QStringLiteral("S1"));

        QCOMPARE(isSet(rig.core().conn.UniversalFirmware), universal);
        QCOMPARE(rig.core().conn.IsConnected, True);
        QCOMPARE(rig.core().conn.EthernetMode, False);
        QCOMPARE(rig.core().conn.DemoMode, False);
        QCOMPARE(rig.core().display.modelName(), QStringLiteral("KV-X8"));
        QCOMPARE(rig.core().display.deviceListIndex(), 0);
        QCOMPARE(rig.core().display.connectionStatus(), QStringLiteral("Connected"));
        QCOMPARE(rig.core().display.connectionStatusColor(), Palette::ConnectedColor);
        QCOMPARE(rig.core().display.protocol(), QStringLiteral("USB"));
        QVERIFY(rig.core().display.ipAddress().isEmpty());
        QVERIFY(rig.core().display.password().isEmpty());
    }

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

    void modelLabelFollowsOnlyTheChassisInUse()
    {
        Rig rig;
        rig.usb.devices = {{QStringLiteral("S1"), QStringLiteral("KV-22SP6T-90"), QStringLiteral("KVX2-SERIES")},
                           {QStringLiteral("S2"), QStringLiteral("KV-X8"), QStringLiteral("KVX2-SERIES")}};
        rig.core().conn.CurrentSN = QStringLiteral("S1");
        rig.core().conn.IsConnected = True;
        rig.core().display.setModelName(QStringLiteral("stale"));

        rig.manager.FindSNList();

        QCOMPARE(rig.core().display.modelName(), QStringLiteral("KV-22SP6T-90"));
        QCOMPARE(rig.core().conn.ModelFilter, QStringLiteral("STALE"));  // taken before the rebuild
        QCOMPARE(rig.list(), QStringList({QStringLiteral("S1 - USB"), QStringLiteral("S2 - USB")}));
    }

    void errorWhileListingTellsTheOperator()
    {
        Rig rig;
        rig.usb.throwOnList = true;
        ScriptedDiscovery discovery(rig.core().conn.DiscoveryText);
        rig.manager.setDiscovery(&discovery);
        rig.manager.FindSNList();
        QCOMPARE(rig.fx.prompt.texts(), QStringList({QStringLiteral("Failed to create IP list")}));
        QCOMPARE(discovery.closes, 1);
    }

    void connectUsbErrorIsLogged()
    {
        Rig rig;
        // A link that cannot even be created raises inside Connect_USB.
        rig.core().links.setUsbFactory([]() -> std::unique_ptr<UsbLink> { throw std::runtime_error("no HID"); });
        rig.manager.Connect_USB(QStringLiteral("S1"));
        QVERIFY(rig.fx.logText().contains(QStringLiteral("] Error: (Connect_USB) no HID\r\n")));
        QVERIFY(rig.fx.prompt.shown.isEmpty());
    }

    void lostLinkDuringTheRebuildDoesNotNest()
    {
        Rig rig;
        int nested = 0;
        rig.usb.duringList = [&] {
            ++nested;
            rig.core().showDisconnect();  // a command failing while events run
        };
        rig.manager.ShowDisconnect();
        QCOMPARE(nested, 1);
        QCOMPARE(rig.list(), QStringList({DemoEntry, PromptEntry}));
    }

    void silentUsbLinkRunsShowDisconnect()
    {
        Rig rig;
        rig.usb.devices = {{QStringLiteral("S1"), QStringLiteral("KV-X8"), QStringLiteral("KVX2-SERIES"), 39}};
        rig.usb.silent = true;
        rig.core().conn.CurrentSN = QStringLiteral("S1");
        rig.core().conn.IsConnected = True;
        rig.core().display.setConnectionStatus(QStringLiteral("Connected"), Palette::ConnectedColor);

        QCOMPARE(rig.core().RunCommand(1, QStringLiteral(":sp4t:1:state?"), true), QString());

        QCOMPARE(rig.usb.sent.first(), QStringLiteral(":SP4T:1:STATE?"));
        QCOMPARE(rig.core().conn.IsConnected, False);
        QCOMPARE(rig.core().display.connectionStatus(), QStringLiteral("Not Connected"));
        QCOMPARE(rig.list(), QStringList({QStringLiteral("S1 - USB"), DemoEntry, PromptEntry}));
    }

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

QTEST_GUILESS_MAIN(ConnectionManagerTest)
#include "tst_connection_manager.moc"
