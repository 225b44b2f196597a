// What the firmware window reads of a USB chassis, through the link contract.
#include "engine/firmware/FirmwareIdentity.h"
#include "fixtures/FakeChassis.h"

#include <QtTest>

// Each row sets up its own FakeChassis, so no call record or lost flag carries over to the next.
// The serial SN1 and model id 101 are fixed in labels(); only the model name, the two code
// characters and the lost flag vary.
class FirmwareIdentityTest : public QObject {
    Q_OBJECT
private slots:
    void labels_data()
    {
        // The names are used again by QFETCH and QTEST in labels(), and each row streams its
        // values in this order with these types. A new column has to be added in all three places.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<QString>("modelLabel");
        QTest::addColumn<QString>("serialLabel");
        QTest::addColumn<QString>("firmwareLabel");
        QTest::addColumn<bool>("universal");

        QTest::newRow("ordinary firmware") << "KV-8SPX"
                                           << "KV" << false << "Model: KV-8SPX"
                                           << "S/N: SN1"
                                           << "Firmware: KV-ID101" << false;
        // Z followed by X sets the flag and adds the notice after three spaces. The label is
        // compared exactly, so the spacing counts too.
        QTest::newRow("universal firmware ZX") << "KV-8SPX"
                                               << "ZX" << false << "Model: KV-8SPX"
                                               << "S/N: SN1"
                                               << "Firmware: ZX-ID101   KV-X Firmware Version !!!" << true;
        // Same two letters, swapped: the code is an ordered pair, and XZ gets an ordinary label.
        QTest::newRow("code characters the other way round") << "KV-8SPX"
                                                             << "XZ" << false << "Model: KV-8SPX"
                                                             << "S/N: SN1"
                                                             << "Firmware: XZ-ID101" << false;
        QTest::newRow("lower-case zx is not the universal code") << "KV-8SPX"
                                                                 << "zx" << false << "Model: KV-8SPX"
                                                                 << "S/N: SN1"
                                                                 << "Firmware: zx-ID101" << false;
        QTest::newRow("no model name") << ""
                                       << "KV" << false << "Model: "
                                       << "S/N: SN1"
                                       << "Firmware: KV-ID101" << false;
        // The fake still holds model KV-8SPX and code ZX here, yet neither may show: each label
        // keeps its prefix with the trailing space, and the universal flag stays false.
        QTest::newRow("chassis gone: the labels stay bare") << "KV-8SPX"
                                                            << "ZX" << true << "Model: "
                                                            << "S/N: "
                                                            << "Firmware: " << false;
    }
    void labels()
    {
        QFETCH(QString, model);
        QFETCH(QString, code);
        QFETCH(bool, lost);

        FakeChassis chassis;
        chassis.usbSerials = {QStringLiteral("SN1")};
        chassis.model = model;
        chassis.firmware.modelId = 101;
        // Both positions are read, so a row's code needs at least two characters. With "KV", code0
        // is 'K' and code1 is 'V', which together with id 101 give "KV-ID101".
        chassis.firmware.code0 = code.at(0).toLatin1();
        chassis.firmware.code1 = code.at(1).toLatin1();
        chassis.lost = lost;
        const auto usb = chassis.usbLink();

        const FirmwareIdentity identity = ReadFirmwareIdentity(*usb, QStringLiteral("SN1"));

        QTEST(identity.modelLabel, "modelLabel");
        QTEST(identity.serialLabel, "serialLabel");
        QTEST(identity.firmwareLabel, "firmwareLabel");
        QTEST(identity.universalFirmware, "universal");
        // Holds for the lost chassis as well: the connect to the requested serial is the first USB
        // call. value(0) yields an empty string when no call was made, so the comparison fails
        // instead of reading past the list.
        QCOMPARE(chassis.usbCalls.value(0), QStringLiteral("Connect SN1"));
    }
};

QTEST_GUILESS_MAIN(FirmwareIdentityTest)
#include "tst_firmware_identity.moc"
