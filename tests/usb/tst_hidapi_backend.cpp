// The hidapi backend and the choice of backend and vendor ID from the environment.
#include "link/usb/HidBackendFactory.h"
#include "link/usb/HidapiBackend.h"
#include "link/usb/SimulatedHidBackend.h"
#include "link/usb/USB_Control.h"

#include <QtTest>

// Both backend tests go through makeHidBackend() and use dynamic_cast to see which class the
// environment selected.
class TestHidapiBackend : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this before every test function and data row, so a variable set by one cannot
    // change the backend or vendor ID seen by the next.
    void init()
    {
        qunsetenv("KVX2_HID_SIM");
        qunsetenv("KVX2_USB_VENDOR_ID");
    }

    // Needs a machine with no matching chassis plugged in, since the real bus is enumerated.
    void hidapiFindsNoChassisHere()
    {
        const std::unique_ptr<HidBackend> backend = makeHidBackend();
        QVERIFY(dynamic_cast<HidapiBackend*>(backend.get()));
        QVERIFY(backend->enumerate(UsbVendorId(), ChassisProductId).isEmpty());
        QVERIFY(!backend->open(QStringLiteral("/nonexistent/hidraw99")));

        USB_Control usb;
        // The marker text shows that the list is left alone when no device is found, not cleared.
        QString list = QStringLiteral("unchanged");
        QCOMPARE(usb.Get_Available_SN_List(list), 0);
        QCOMPARE(list, QStringLiteral("unchanged"));
        QCOMPARE(usb.Connect(QString()), 0);
        QCOMPARE(usb.GetConnectionStatus(), 0);
    }

    void simulatorSocketSelectsTheSimulatedBackend()
    {
        // No such socket exists, so the variable alone decides the choice; the backend then lists
        // nothing and opens nothing.
        qputenv("KVX2_HID_SIM", "/nonexistent/hid.sock");
        const std::unique_ptr<HidBackend> backend = makeHidBackend();
        QVERIFY(dynamic_cast<SimulatedHidBackend*>(backend.get()));
        QVERIFY(backend->enumerate(0, 0).isEmpty());
        QVERIFY(!backend->open(QStringLiteral("sim:SN1")));
    }

    void vendorIdFromTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        const int built = KVX2_DEFAULT_USB_VENDOR_ID;
        QTest::newRow("unset") << QByteArray() << built;
        QTest::newRow("hex") << QByteArray("0x04D8") << 0x04D8;
        QTest::newRow("decimal") << QByteArray("1240") << 1240;
        // 0x10000 is 65536, one more than 16 bits hold, so the built-in ID is used instead of a
        // value wrapped to 0.
        QTest::newRow("too large") << QByteArray("0x10000") << built;
        QTest::newRow("not a number") << QByteArray("vendor") << built;
    }
    void vendorIdFromTheEnvironment()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        // The "unset" row relies on init() having removed the variable.
        if (!value.isEmpty())
            qputenv("KVX2_USB_VENDOR_ID", value);
        QCOMPARE(int(UsbVendorId()), expected);
    }
};

QTEST_GUILESS_MAIN(TestHidapiBackend)
#include "tst_hidapi_backend.moc"
