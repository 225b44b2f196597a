// USB_Control against the simulated chassis: finding, connecting, text commands, identity, faults.
#include "ScriptedHidBackend.h"
#include "fixtures/UsbSimulator.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

// Apart from the one that scripts its devices, each test starts its own simulator, so stored
// addresses and recorded commands do not carry over. In the connect calls 1 means opened, 0 not
// found and 2 that an answering link was kept.
class TestUsbLink : public QObject {
    Q_OBJECT

private slots:
    void listsAttachedChassisAndLeavesLinkClosed()
    {
        UsbSimulator bus;
        QVERIFY(bus.start());
        const auto usb = UsbSimulator::link();
        // Opened first so that the status check after the listing proves that listing closes a
        // link that was in use.
        QCOMPARE(usb->Connect(QStringLiteral("SN1")), 1);

        QString list = QStringLiteral("unchanged");
        QCOMPARE(usb->Get_Available_SN_List(list), 2);
        QCOMPARE(list, QStringLiteral("SN1 SN2"));
        QCOMPARE(usb->GetConnectionStatus(), 0);

        QString addresses;
        QCOMPARE(usb->Get_Available_Address_List(addresses), 2);
        QCOMPARE(addresses, QStringLiteral("1 1"));
    }

    void listsOnlyChassisOfTheFamily_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("count");
        QTest::newRow("family text in ProductID?") << QStringList{} << 2;
        // The rows separate two ways of belonging to the family. With the product text changed to
        // OTHER, model ID 64 is rejected and model ID 39 is still accepted, so either sign is
        // enough.
        QTest::newRow("other product, other model ID")
            << QStringList{QStringLiteral("--product-id"), QStringLiteral("OTHER"), QStringLiteral("--firmware"), QStringLiteral("A7-ID64")} << 0;
        QTest::newRow("other product, model ID 39")
            << QStringList{QStringLiteral("--product-id"), QStringLiteral("OTHER"), QStringLiteral("--firmware"), QStringLiteral("A7-ID39")} << 2;
    }
    void listsOnlyChassisOfTheFamily()
    {
        QFETCH(QStringList, options);
        QFETCH(int, count);
        UsbSimulator bus;
        QVERIFY(bus.start(options));
        QString list = QStringLiteral("before");
        QCOMPARE(UsbSimulator::link()->Get_Available_SN_List(list), count);
        // When chassis are present but none belongs to the family, the list is cleared; "before"
        // must not survive.
        QCOMPARE(list, count ? QStringLiteral("SN1 SN2") : QString());
    }

    void connectsBySerialNumber_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("serial");
        QTest::newRow("second chassis") << QStringLiteral("SN2") << 1 << QStringLiteral("sim:SN2") << QStringLiteral("SN2");
        // An empty serial number is not an error: it takes the first chassis enumerated.
        QTest::newRow("empty opens chassis 0") << QString() << 1 << QStringLiteral("sim:SN1") << QStringLiteral("SN1");
        // A failed connect leaves the device name empty, and Read_SN() then returns 0 as well.
        QTest::newRow("unknown serial") << QStringLiteral("SN9") << 0 << QString() << QString();
    }
    void connectsBySerialNumber()
    {
        QFETCH(QString, wanted);
        QFETCH(int, result);
        QFETCH(QString, path);
        QFETCH(QString, serial);
        UsbSimulator bus;
        QVERIFY(bus.start());
        const auto usb = UsbSimulator::link();
        QCOMPARE(usb->Connect(wanted), result);
        QCOMPARE(usb->GetConnectionStatus(), result);
        QCOMPARE(usb->GetUSBDeviceName(), path);
        QString read;
        QCOMPARE(usb->Read_SN(read), result);
        // After a failed read the content of the text is left unchecked.
        if (result)
            QCOMPARE(read, serial);
    }

    // Every chassis is asked for its serial number; of two with the same one, the last enumerated wins.
    void connectOpensTheLastChassisWithTheSerialNumber()
    {
        const QList<QByteArray> serials = {"A", "B", "A", "C"};
        ScriptedHidBackend::Responder respond = [serials](int device, const HidReport& request) -> QList<HidReport> {
            // Opcode 41 is the serial number request and gets this device's entry; any other
            // request gets a single byte 1, which is enough for connecting to go on. "A" belongs
            // to devices 0 and 2, so the expected path is scripted:2.
            return {ScriptedHidBackend::reply(request.opcode(), request.opcode() == 41 ? serials.at(device) : QByteArray(1, '\x01'))};
        };
        USB_Control usb(std::make_unique<ScriptedHidBackend>(respond, int(serials.size())));
        // Short waits keep the test quick, since a scripted device with an empty queue sleeps
        // through each timeout.
        usb.setWaitTimes(50, 100);
        QCOMPARE(usb.Connect(QStringLiteral("A")), 1);
        QCOMPARE(usb.GetUSBDeviceName(), QStringLiteral("scripted:2"));
    }

    void connectWhileAnsweringKeepsTheLink()
    {
        UsbSimulator bus;
        QVERIFY(bus.start());
        const auto usb = UsbSimulator::link();
        QCOMPARE(usb->Connect(QStringLiteral("SN2")), 1);
        // Asking for another serial number does not switch chassis while the current one answers.
        // The result is 2 and SN2 stays open, so a caller has to Disconnect() first and must not
        // read 2 as "SN1 is open".
        QCOMPARE(usb->Connect(QStringLiteral("SN1")), 2);
        QCOMPARE(usb->GetUSBDeviceName(), QStringLiteral("sim:SN2"));
        usb->Disconnect();
        QCOMPARE(usb->GetConnectionStatus(), 0);
        QCOMPARE(usb->Connect(QStringLiteral("SN1")), 1);
        QCOMPARE(usb->GetUSBDeviceName(), QStringLiteral("sim:SN1"));
    }

    void sendsTextCommandsAndReturnsReplies()
    {
        UsbSimulator bus;
        QVERIFY(bus.start());
        const auto usb = UsbSimulator::link();
        QCOMPARE(usb->Connect(QStringLiteral("SN2")), 1);
        QString reply;
        QCOMPARE(usb->Send_SCPI(QStringLiteral(":SN?"), reply), 1);
        QCOMPARE(reply, QStringLiteral("SN=SN2"));
        QCOMPARE(usb->Send_SCPI(QStringLiteral(":MN?"), reply), 1);
        QCOMPARE(reply, QStringLiteral("MN=KV-X2-24"));
        // Only the last two entries are compared because connecting has already put its own
        // requests in the record.
        QCOMPARE(bus.usbRecord().mid(bus.usbRecord().size() - 2), (QStringList{QStringLiteral(":SN?"), QStringLiteral(":MN?")}));
    }

    void refusesCommandsLongerThan63Characters_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("result");
        // 63 characters is the longest command that goes out; one more gives 99 and nothing is
        // sent, not even a shortened command.
        QTest::newRow("63 sent whole") << 63 << 1;
        QTest::newRow("64 refused") << 64 << 99;
    }
    void refusesCommandsLongerThan63Characters()
    {
        QFETCH(int, length);
        QFETCH(int, result);
        UsbSimulator bus;
        QVERIFY(bus.start());
        const auto usb = UsbSimulator::link();
        QCOMPARE(usb->Connect(QStringLiteral("SN1")), 1);
        // The colon, length - 2 letters and the final Z add up to exactly length characters. The
        // record must hold the whole string, so a command that lost its end would not match.
        const QString command = QStringLiteral(":") + QString(length - 2, QLatin1Char('A')) + QStringLiteral("Z");
        QString reply = QStringLiteral("999");
        QCOMPARE(usb->Send_SCPI(command, reply), result);
        QCOMPARE(bus.usbRecord().contains(command), result == 1);
        // A refusal must not touch the caller's reply text.
        if (result == 99)
            QCOMPARE(reply, QStringLiteral("999"));
    }

    void closedLinkSendsNothing()
    {
        UsbSimulator bus;
        QVERIFY(bus.start());
        const auto usb = UsbSimulator::link();
        QString reply = QStringLiteral("999");
        QCOMPARE(usb->Send_SCPI(QStringLiteral(":SN?"), reply), 0);
        // The command is over the length limit, yet the result is 0 and not 99: the closed link is
        // noticed before the length.
        QCOMPARE(usb->Send_SCPI(QString(70, QLatin1Char('A')), reply), 0);
        QCOMPARE(reply, QStringLiteral("999"));
        QCOMPARE(usb->GetFirmware(), 0);
        QVERIFY(!usb->Check_Connection());
        // Not even a probe may reach the bus, so none of these calls opens the link by itself.
        QVERIFY(bus.usbRecord().isEmpty());
    }

    void readsIdentityAndFirmware()
    {
        UsbSimulator bus;
        QVERIFY(bus.start());
        const auto usb = UsbSimulator::link();
        QCOMPARE(usb->Connect(QStringLiteral("SN1")), 1);
        QString model;
        QCOMPARE(usb->Read_ModelName(model), 1);
        QCOMPARE(model, QStringLiteral("KV-X2-24"));
        QCOMPARE(usb->GetFirmware(), 8);
        QCOMPARE(usb->FirmwareNumber(), qint16(8));
        qint16 a0 = 0, a1 = 0, a2 = 0, a3 = 0;
        QString doc;
        QCOMPARE(usb->GetExtFirmware(a0, a1, a2, a3, doc), 8);
        QCOMPARE(a1, qint16(101));
        // The last two numbers are character codes, 'K' and 'V', while the second is the 101 that
        // also ends "A7-ID101".
        QCOMPARE(QString(QChar(a2)) + QChar(a3), QStringLiteral("KV"));
        QCOMPARE(doc, QStringLiteral("A7-ID101"));
        QVERIFY(usb->Check_Connection());
        QVERIFY(usb->GetUSBConnectionStatus());
    }

    void connectsByStoredAddress()
    {
        UsbSimulator bus;
        QVERIFY(bus.start());
        const auto usb = UsbSimulator::link();
        QCOMPARE(usb->Connect(QStringLiteral("SN2")), 1);
        // The address is kept by the chassis, not by the link object, which is why SN2 can be
        // found by it after a disconnect.
        QCOMPARE(usb->Set_Address(7), 1);
        QCOMPARE(usb->Get_Address(), 7);
        // No chassis has address 3, but an answering link is kept before any search, so the result
        // is 2 and not 0.
        QCOMPARE(usb->ConnectByAddress(3), 2);
        usb->Disconnect();

        QCOMPARE(usb->ConnectByAddress(7), 1);
        QCOMPARE(usb->GetUSBDeviceName(), QStringLiteral("sim:SN2"));
        usb->Disconnect();
        // Address 0 acts like an empty serial number and opens the first chassis, although that
        // one stores address 1.
        QCOMPARE(usb->ConnectByAddress(0), 1);
        QCOMPARE(usb->GetUSBDeviceName(), QStringLiteral("sim:SN1"));
        usb->Disconnect();
        QCOMPARE(usb->ConnectByAddress(9), 0);
        QString addresses;
        QCOMPARE(usb->Get_Available_Address_List(addresses), 2);
        // The order is that of enumeration: SN1 still has 1 and SN2 has the 7 set above.
        QCOMPARE(addresses, QStringLiteral("1 7"));
    }

    // Reports with other opcodes are skipped; a chassis that never echoes gives 0 once the 3 s
    // wait has passed, and leaves the reply as it was.
    void faultyChassis_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("reply");
        // Three foreign reports come before the right one, and the call still returns the proper
        // reply.
        QTest::newRow("noise before echo") << QStringList{QStringLiteral("--hid-noise"), QStringLiteral("3")} << 1 << QStringLiteral("SN=SN1");
        QTest::newRow("never echoes") << QStringList{QStringLiteral("--hid-no-echo")} << 0 << QStringLiteral("999");
        QTest::newRow("silent") << QStringList{QStringLiteral("--silent-after"), QStringLiteral("0")} << 0 << QStringLiteral("999");
    }
    void faultyChassis()
    {
        QFETCH(QStringList, options);
        QFETCH(int, result);
        QFETCH(QString, reply);
        UsbSimulator bus;
        QVERIFY(bus.start(options));
        // The second value is the wait that limits Send_SCPI() here, and the time checks below
        // depend on it.
        const auto usb = UsbSimulator::link(100, 3000);
        // Opening without a serial number succeeds even on a chassis that never answers, which
        // lets the fault show up in Send_SCPI() itself.
        QCOMPARE(usb->Connect(QString()), 1);
        QString got = QStringLiteral("999");
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(usb->Send_SCPI(QStringLiteral(":SN?"), got), result);
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(got, reply);
        if (result == 0) {
            // The lower bound allows 100 ms of timer slack under the 3000 ms wait. The upper bound
            // would catch a second full wait, which would bring the total to about 6000 ms.
            QVERIFY2(elapsed >= 2900, qPrintable(QString::number(elapsed)));
            QVERIFY2(elapsed < 4000, qPrintable(QString::number(elapsed)));
        }
    }

    // A call made by an event that runs inside a wait finishes the exchange under way first and
    // gets its own reply; neither caller sees the other's reply.
    void nestedCallWaitsForTheExchangeUnderWay()
    {
        UsbSimulator bus;
        // The 150 ms reply delay keeps the first exchange open when the timer fires at 30 ms.
        // Without it the reply could arrive first and nothing would be nested.
        QVERIFY(bus.start({QStringLiteral("--delay-ms"), QStringLiteral("150")}));
        // Both waits are well above the delay, so neither exchange times out while the other is
        // served.
        const auto usb = UsbSimulator::link(1000, 3000);
        QCOMPARE(usb->Connect(QStringLiteral("SN1")), 1);

        bool busyInside = false;
        int nestedResult = -1;
        QString nestedReply;
        // Runs from the event loop that Send_SCPI() keeps turning while it waits. The captured
        // locals are declared before the outer call and outlive it.
        QTimer::singleShot(30, [&] {
            busyInside = usb->isBusy();
            nestedResult = usb->Send_SCPI(QStringLiteral(":MN?"), nestedReply);
        });
        QString reply;
        QCOMPARE(usb->Send_SCPI(QStringLiteral(":SN?"), reply), 1);
        // Starts at -1, so a nested call that never ran fails here; the macro keeps processing
        // events until the result arrives or its time is up.
        QTRY_COMPARE(nestedResult, 1);
        QVERIFY(busyInside);
        QCOMPARE(reply, QStringLiteral("SN=SN1"));
        QCOMPARE(nestedReply, QStringLiteral("MN=KV-X2-24"));
        QVERIFY(!usb->isBusy());
    }
};

QTEST_GUILESS_MAIN(TestUsbLink)
#include "tst_usb_link.moc"
