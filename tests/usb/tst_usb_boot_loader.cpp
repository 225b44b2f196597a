// USB_Control's boot-loader exchange: one record per report, read until a report echoes byte 1.
#include "ScriptedHidBackend.h"
#include "link/usb/USB_Control.h"

#include <QtTest>

namespace {
// The CR LF belongs to the record: the test expects both characters in the report that is sent.
const QByteArray Record = ":10010000214601360121470136007EFE09D2190140\r\n";

// Byte 1 repeats the ':' that starts a record, which marks the report as its echo; the status
// character follows in byte 2.
HidReport echo(char status)
{
    return ScriptedHidBackend::reply(':', QByteArray(1, status));
}
}

// The boot loader is reached by device path through OpenBootLoader(), without a Connect() first.
// Scripted devices show the exact bytes sent and let each test choose the echoes.
class TestUsbBootLoader : public QObject {
    Q_OBJECT
private slots:
    void recordGoesAsOneReportAndOtherEchoesAreSkipped_data();
    void recordGoesAsOneReportAndOtherEchoesAreSkipped();
    void longRecordIsCutToTheReport();
    void reachedThroughTheLinkContract();
};

void TestUsbBootLoader::recordGoesAsOneReportAndOtherEchoesAreSkipped_data()
{
    QTest::addColumn<QList<HidReport>>("replies");
    QTest::addColumn<int>("status");
    QTest::newRow("go on") << QList<HidReport>{echo('O')} << int('O');
    QTest::newRow("finished") << QList<HidReport>{echo('F')} << int('F');
    // The first two replies carry 'F' but the wrong byte 1. Code that took the status without
    // checking byte 1 would return 'F' here and not 'E'.
    QTest::newRow("other echoes first") << QList<HidReport>{ScriptedHidBackend::reply(42, "F"),
                                                            ScriptedHidBackend::reply(0, "F"), echo('E')}
                                        << int('E');
    // A plausible status under the wrong byte 1 must count as no echo once the wait runs out.
    QTest::newRow("never echoed") << QList<HidReport>{ScriptedHidBackend::reply(42, "O")} << UsbFirmwareAccess::NoEcho;
    QTest::newRow("silent") << QList<HidReport>{} << UsbFirmwareAccess::NoEcho;
}

void TestUsbBootLoader::recordGoesAsOneReportAndOtherEchoesAreSkipped()
{
    QFETCH(QList<HidReport>, replies);
    QFETCH(int, status);
    auto backend = std::make_unique<ScriptedHidBackend>([replies](int, const HidReport&) { return replies; });
    // Taken before the backend is moved into USB_Control, as the backend pointer is null after
    // that.
    const auto shared = backend->shared();
    USB_Control usb(std::move(backend));
    QVERIFY(usb.OpenBootLoader(QStringLiteral("scripted:0")));
    QCOMPARE(usb.SendBootLoaderRecord(Record, 200), status);
    QCOMPARE(shared->requests.size(), 1);
    const HidReport& sent = shared->requests.first();
    // Byte 0 stays 0 and the record starts at byte 1.
    QCOMPARE(sent[0], quint8(0));
    QCOMPARE(sent.textUpToZero(1, 64), QString::fromLatin1(Record));
    usb.CloseBootLoader();
    // After closing, the result is the same as for a silent device, so the unchanged request count
    // is what proves that nothing was written.
    QCOMPARE(usb.SendBootLoaderRecord(Record, 200), UsbFirmwareAccess::NoEcho);
    QCOMPARE(shared->requests.size(), 1);
}

void TestUsbBootLoader::longRecordIsCutToTheReport()
{
    auto backend =
        std::make_unique<ScriptedHidBackend>([](int, const HidReport&) { return QList<HidReport>{echo('O')}; });
    const auto shared = backend->shared();
    USB_Control usb(std::move(backend));
    QVERIFY(usb.OpenBootLoader(QStringLiteral("scripted:0")));
    // 81 characters in all. Bytes 1 to 63 take the first 63 of them and byte 64 stays 0, so the
    // text in the report is still zero-terminated.
    const QByteArray longRecord = QByteArray(":") + QByteArray(80, '1');
    QCOMPARE(usb.SendBootLoaderRecord(longRecord, 200), int('O'));
    QCOMPARE(shared->requests.first().textUpToZero(1, 64), QString::fromLatin1(longRecord.left(63)));
    QCOMPARE(shared->requests.first()[64], quint8(0));
}

void TestUsbBootLoader::reachedThroughTheLinkContract()
{
    USB_Control usb(std::make_unique<ScriptedHidBackend>([](int, const HidReport&) { return QList<HidReport>{}; }));
    UsbLink& link = usb;
    // The cast turns the address into that of the UsbFirmwareAccess base, so this checks that the
    // link hands out itself and not a separate object.
    QCOMPARE(link.firmwareAccess(), static_cast<UsbFirmwareAccess*>(&usb));
    QVERIFY(!usb.OpenBootLoader(QString()));
}

QTEST_GUILESS_MAIN(TestUsbBootLoader)
#include "tst_usb_boot_loader.moc"
