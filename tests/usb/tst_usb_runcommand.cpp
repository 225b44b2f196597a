// RunCommand over the USB link to the simulated chassis: what crosses the link and what is recorded.
#include "fixtures/UsbSimulator.h"
#include "fixtures/CoreFixture.h"

#include <QtTest>

namespace {

// A core on the USB link to chassis `serial`, its link built with short waits.
void useUsb(AppCore& core, const QString& serial)
{
    // With demo and Ethernet mode both off, commands take the USB route. IsConnected is set
    // although no link is open yet; the first RunCommand() opens it using CurrentSN.
    core.conn.DemoMode = False;
    core.conn.EthernetMode = False;
    core.conn.IsConnected = True;
    core.conn.CurrentSN = serial;
    // Has to be set before the core first asks for its USB link, so that the short waits apply.
    core.links.setUsbFactory([] { return UsbSimulator::link(); });
}

}

// In each test the simulator is declared before the core, so the core and its link are destroyed
// while the simulator still exists.
class TestUsbRunCommand : public QObject {
    Q_OBJECT

private slots:
    void opensTheLinkAndSendsUpperCase()
    {
        UsbSimulator bus;
        QVERIFY(bus.start());
        CoreFixture f;
        useUsb(f.core, QStringLiteral("SN2"));

        // The blanks around the command are dropped and its letters raised before sending, as the
        // record and the log text below show.
        QCOMPARE(f.core.RunCommand(1, QStringLiteral("  :sn? "), true), QStringLiteral("SN=SN2"));
        QCOMPARE(f.core.links.usb().GetConnectionStatus(), 1);
        QCOMPARE(bus.usbRecord().last(), QStringLiteral(":SN?"));
        // The run of spaces is part of the match, so a change to the log's column padding fails
        // here.
        QVERIFY(f.logText().contains(QStringLiteral(" [Other Settings]  SCPI: :SN?          Result: SN=SN2 Return: 1")));

        // Once open, the link is used as it is: no further probing of the chassis.
        const qsizetype before = bus.usbRecord().size();
        QCOMPARE(f.core.RunCommand(1, QStringLiteral(":mn?"), false), QStringLiteral("MN=KV-X2-24"));
        QCOMPARE(bus.usbRecord().mid(before), QStringList{QStringLiteral(":MN?")});
    }

    void noSerialNumberSendsNothing()
    {
        UsbSimulator bus;
        QVERIFY(bus.start());
        CoreFixture f;
        // RunCommand() refuses an empty serial number, unlike Connect(), which would open the
        // first chassis.
        useUsb(f.core, QString());
        QCOMPARE(f.core.RunCommand(1, QStringLiteral(":SN?"), true), QString());
        QVERIFY(bus.usbRecord().isEmpty());
    }

    void tooLongCommandIsRecordedAsFailed()
    {
        UsbSimulator bus;
        QVERIFY(bus.start());
        CoreFixture f;
        useUsb(f.core, QStringLiteral("SN1"));
        // 64 characters, one over the link's limit of 63, so the link's refusal comes back as
        // "Failed" and is still logged.
        const QString command = QStringLiteral(":") + QString(63, QLatin1Char('A'));
        QCOMPARE(f.core.RunCommand(1, command, false), QStringLiteral("Failed"));
        QVERIFY(f.logText().contains(QStringLiteral(" SCPI: ") + command + QStringLiteral("    Result: Failed")));
        QVERIFY(!bus.usbRecord().contains(command));
    }

    // A chassis that stops answering makes RunCommand mark the link lost.
    void silentChassisShowsDisconnect_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("never echoes") << QStringList{QStringLiteral("--hid-no-echo")};
        QTest::newRow("silent") << QStringList{QStringLiteral("--silent-after"), QStringLiteral("0")};
    }
    void silentChassisShowsDisconnect()
    {
        QFETCH(QStringList, options);
        UsbSimulator bus;
        QVERIFY(bus.start(options));
        CoreFixture f;
        useUsb(f.core, QStringLiteral("SN1"));
        // Opened directly with an empty serial number, because a chassis that does not answer
        // could not be matched to SN1.
        QCOMPARE(f.core.links.usb().Connect(QString()), 1);
        int disconnects = 0;
        f.core.showDisconnect = [&disconnects] { ++disconnects; };

        QCOMPARE(f.core.RunCommand(1, QStringLiteral(":sp4t:2:state:3"), true), QString());
        // One lost command must report the disconnect once, not once per wait or retry.
        QCOMPARE(disconnects, 1);
        // The command did reach the chassis; only its log entry is left out when the link is lost.
        QVERIFY(bus.usbRecord().contains(QStringLiteral(":SP4T:2:STATE:3")));
        QVERIFY(!f.logText().contains(QStringLiteral("SP4T:2")));
    }
};

QTEST_GUILESS_MAIN(TestUsbRunCommand)
#include "tst_usb_runcommand.moc"
