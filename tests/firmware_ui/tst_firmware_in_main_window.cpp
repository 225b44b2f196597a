// "Firmware Upgrade" on the main window: only a chassis connected over USB gets the firmware
// window, and a new firmware has the main window connect the chassis anew.
#include "engine/ChassisLoss.h"
#include "engine/StatusPoll.h"
#include "ui/MainFormBench.h"
#include "ui/firmware/FirmwareInfoForm.h"

#include <QApplication>

namespace {

FirmwareInfoForm* firmwareWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<FirmwareInfoForm*>(window); form && form->isVisible())
            return form;
    return nullptr;
}

}

class FirmwareInMainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void onlyOverUsb_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<bool>("ethernet");
        QTest::addColumn<bool>("connected");
        QTest::newRow("demo chassis") << true << false << true;
        QTest::newRow("Ethernet chassis") << false << true << true;
        QTest::newRow("USB chassis gone") << false << false << false;
    }
    void onlyOverUsb()
    {
        QFETCH(bool, demo);
        QFETCH(bool, ethernet);
        QFETCH(bool, connected);
        MainFormBench bench;
        bench.startEthernet();
        bench.fx.core.conn.DemoMode = demo ? True : False;
        bench.fx.core.conn.EthernetMode = ethernet ? True : False;
        bench.fx.core.conn.IsConnected = connected ? True : False;
        bench.fx.prompt.shown.clear();

        bench.form->openFirmwareInfo();

        QCOMPARE(bench.fx.prompt.texts(),
                 QStringList{QStringLiteral("The firmware can be updated only on a chassis connected over USB.")});
        QVERIFY(!firmwareWindow());
        QVERIFY(bench.form->isEnabled());
        QVERIFY(bench.form->poll().isRunning());
    }

    void newFirmwareConnectsTheChassisAnew()
    {
        MainFormBench bench;
        QStringList usbConnects;
        bench.chassis.usbSerials = {QStringLiteral("SN1")};
        bench.startEthernet();
        // The chassis as the start window hands over a USB choice.
        auto& conn = bench.fx.core.conn;
        conn.EthernetMode = False;
        conn.CurrentSN = QStringLiteral("SN1");
        bench.connections.onConnectUsb = [&](const QString& serial) {
            usbConnects.append(serial);
            conn.IsConnected = True;
        };

        bench.form->openFirmwareInfo();
        FirmwareInfoForm* window = firmwareWindow();
        QVERIFY(window);
        QVERIFY(!bench.form->isEnabled());
        QVERIFY(!bench.form->poll().isRunning());
        const int loginsBefore = bench.logins;
        // The update ends as the firmware window ends it: the chassis counts as lost meanwhile.
        QVERIFY(!bench.fx.core.statusGrid.rows().isEmpty());
        ChassisLoss::record(bench.fx.core, QStringLiteral("SN1 over USB"));
        QVERIFY(bench.fx.core.statusGrid.lastKnown());

        emit window->firmwareReplaced();
        window->close();

        QTRY_COMPARE(usbConnects, QStringList{QStringLiteral("SN1")});
        QVERIFY(bench.form->isEnabled());
        QVERIFY(bench.form->poll().isRunning());
        QCOMPARE(bench.logins, loginsBefore + 1);
        // Nothing the old firmware answered is shown as if it were the chassis now.
        QVERIFY(!bench.fx.core.statusGrid.lastKnown());
        QVERIFY(!bench.fx.core.fanGrid.lastKnown());
        QTRY_VERIFY(!firmwareWindow());
    }
};

QTEST_MAIN(FirmwareInMainWindowTest)
#include "tst_firmware_in_main_window.moc"
