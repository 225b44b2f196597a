// The firmware window against a simulated USB chassis: what it shows, the file checks before
// anything reaches the chassis, and an update through the progress window to its two ends.
#include "fixtures/ControlLookup.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/UsbSimulator.h"
#include "ui/firmware/FWForm.h"
#include "ui/firmware/FirmwareInfoForm.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

// A data record, another, and the end-of-file record.
const char ThreeRecords[] = ":020000040000FA\r\n"
                            ":0400000001020304F2\r\n"
                            ":00000001FF\r\n";

QString textOf(QWidget* window, const char* name)
{
    return control<QLabel>(window, QLatin1String(name))->text();
}

// Counts the progress windows shown while it lives, wherever they are created.
class ProgressWindowWatch : public QObject {
public:
    // A filter on the application sees the events of its objects whoever creates them, so a window
    // made deep inside a button click is counted without a pointer to it.
    ProgressWindowWatch() { qApp->installEventFilter(this); }
    ~ProgressWindowWatch() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    // Returning false lets each event go on to its receiver; true would swallow the Show event and
    // change what is being tested. The cast keeps the window's child widgets, which get Show
    // events too, out of the count.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<FWForm*>(watched))
            ++shown;
        return false;
    }
};

}

// Each test builds its own simulator, core and window through open(), sets chosen_, and clicks
// CommandUpdate. The file dialog, the checks and a whole update run inside click(), so the results
// are compared right after it without waiting.
class FirmwareInfoFormTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheChassis_data()
    {
        QTest::addColumn<QStringList>("simOptions");
        QTest::addColumn<QString>("firmwareLabel");
        QTest::addColumn<bool>("red");
        QTest::newRow("ordinary firmware") << QStringList{} << "Firmware: A7-ID101" << false;
        QTest::newRow("universal firmware") << QStringList{QStringLiteral("--universal-firmware")}
                                            << "Firmware: A7-ID101   KV-X Firmware Version !!!" << true;
    }
    void showsTheChassis()
    {
        QFETCH(QStringList, simOptions);
        open(simOptions);
        QCOMPARE(form_->windowTitle(), QStringLiteral("Firmware - Info."));
        QCOMPARE(textOf(form_.get(), "LabelModel"), QStringLiteral("Model: KV-X2-24"));
        QCOMPARE(textOf(form_.get(), "LabelSN"), QStringLiteral("S/N: SN1"));
        QTEST(textOf(form_.get(), "LabelFirmware"), "firmwareLabel");
        const QColor shown =
            control<QLabel>(form_.get(), QStringLiteral("LabelFirmware"))->palette().color(QPalette::WindowText);
        QFETCH(bool, red);
        // Comparing the two booleans also makes the ordinary row prove that its label is not red.
        QCOMPARE(shown == QColor(Qt::red), red);
    }

    // Each refusal comes before anything reaches the chassis.
    void checksTheChosenFile_data()
    {
        QTest::addColumn<QStringList>("simOptions");
        QTest::addColumn<QString>("chosen");  // beneath the scratch folder; "" and "*.hex" as given
        QTest::addColumn<bool>("create");
        QTest::addColumn<QStringList>("messages");
        // With the default options the chassis takes the external updater's path, with --no-id101
        // the update inside the application. The two refuse a file in different words, "Illegal"
        // and "Ilegal", and the comparison is exact.
        const QStringList id101;
        const QStringList other{QStringLiteral("--no-id101")};
        QTest::newRow("dialog cancelled") << id101 << "" << false << QStringList{};
        QTest::newRow("the pattern itself") << other << "*.hex" << false << QStringList{};
        QTest::newRow("missing file") << other << "KV-X2-24_2.hex" << false << QStringList{"Illegal File Name"};
        QTest::newRow("external updater: no firmware name")
            << id101 << "KV-X2-24_2.hex" << true << QStringList{"Illegal Firmware file"};
        QTest::newRow("in application: another model")
            << other << "KV-X4-12_2.hex" << true << QStringList{"Ilegal Firmware file"};
        // The model name in the file name is matched with its case: "kv-x2-24" does not pass for
        // "KV-X2-24".
        QTest::newRow("in application: model name in other case")
            << other << "kv-x2-24_2.hex" << true << QStringList{"Ilegal Firmware file"};
        // Every file created for these rows holds the same well-formed records, so only its name
        // can be the cause of a refusal.
        QTest::newRow("in application: not a HEX file")
            << other << "KV-X2-24_2.txt" << true << QStringList{"Ilegal Firmware file"};
    }
    void checksTheChosenFile()
    {
        QFETCH(QStringList, simOptions);
        QFETCH(QString, chosen);
        QFETCH(bool, create);
        open(simOptions);
        // A cancelled dialog and the bare pattern must reach the window untouched; scratchFile()
        // would turn the empty choice into the folder's path with a slash at its end.
        const QString path = chosen.isEmpty() || chosen.startsWith(QLatin1Char('*')) ? chosen : scratchFile(chosen);
        if (create)
            writeFile(path, ThreeRecords);
        chosen_ = path;
        // Taken after open(), so that traffic from opening the window is not mistaken for
        // something the click sent.
        const qsizetype sentBefore = bus_->usbRecord().size();

        control<QPushButton>(form_.get(), QStringLiteral("CommandUpdate"))->click();

        // Without this, the rows that expect no message would also pass if the button did nothing.
        QCOMPARE(dialogsOpened_, 1);
        QTEST(fx_->prompt.texts(), "messages");
        QCOMPARE(bus_->usbRecord().mid(sentBefore), QStringList{});
        QVERIFY(form_->isVisible());
        QVERIFY(form_->isEnabled());
        QVERIFY(!fx_->exit.requested());
    }

    // A file that is not sound Intel HEX is refused before any progress window opens, with the
    // reason on the line beneath the message, and nothing reaches the chassis.
    void refusesACorruptFileBeforeTheProgressWindow_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // The bytes 04 00 00 00 01 02 03 04 add up to 0x0E, and the checksum is what brings the
        // sum to 0x100: 0xF2. The file says F3, and lines are counted from 1.
        QTest::newRow("bad checksum") << QByteArray(":020000040000FA\r\n:0400000001020304F3\r\n:00000001FF\r\n")
                                      << "line 2: checksum 0xF3, expected 0xF2";
        QTest::newRow("no end record") << QByteArray(":020000040000FA\r\n:0400000001020304F2\r\n")
                                       << "the file ends after line 2 without an end record";
        // Characters are counted from 1 with the colon included: the colon is 1, "04000000" fills
        // 2 to 9, "01" is 10 and 11, "0" is 12 and "G" is 13.
        QTest::newRow("not a digit") << QByteArray(":020000040000FA\r\n:04000000010G0304F2\r\n:00000001FF\r\n")
                                     << "line 2: character 13 is not a hexadecimal digit";
        QTest::newRow("empty file") << QByteArray() << "the file is empty";
    }
    void refusesACorruptFileBeforeTheProgressWindow()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        open({QStringLiteral("--no-id101")});
        chosen_ = scratchFile(QStringLiteral("KV-X2-24_2.hex"));
        // writeFile() stops at the first zero byte, which is enough for these text rows. For the
        // empty row constData() still points to a terminator, so a file of length 0 is created.
        writeFile(chosen_, content.constData());
        const qsizetype sentBefore = bus_->usbRecord().size();
        ProgressWindowWatch watch;

        control<QPushButton>(form_.get(), QStringLiteral("CommandUpdate"))->click();

        // The count also catches a progress window that was shown and already gone again, which
        // the null progressWindow() below could not tell from one that never opened.
        QCOMPARE(watch.shown, 0);
        QCOMPARE(fx_->prompt.texts(), QStringList{QStringLiteral("Ilegal Firmware file\n") + reason});
        QCOMPARE(fx_->prompt.shown[0].icon, PromptIcon::Exclamation);
        QVERIFY(!form_->progressWindow());
        QCOMPARE(bus_->usbRecord().mid(sentBefore), QStringList{});
        QVERIFY(form_->isVisible());
        QVERIFY(form_->isEnabled());
        QVERIFY(!fx_->exit.requested());
    }

    void updatesThroughTheProgressWindow()
    {
        open({QStringLiteral("--no-id101")});
        chosen_ = scratchFile(QStringLiteral("KV-X2-24_2.hex"));
        writeFile(chosen_, ThreeRecords);
        // Both signals are emitted during click(), so the spies have to be connected before it.
        QSignalSpy replaced(form_.get(), &FirmwareInfoForm::firmwareReplaced);
        QSignalSpy closed(form_.get(), &FirmwareInfoForm::closed);

        control<QPushButton>(form_.get(), QStringLiteral("CommandUpdate"))->click();

        FWForm* progress = form_->progressWindow();
        QVERIFY(progress);
        QCOMPARE(progress->windowTitle(), QStringLiteral("Halvorn  -  Update Firmware"));
        QCOMPARE(control<QProgressBar>(progress, QStringLiteral("ProgressBar"))->value(), 100);
        QCOMPARE(textOf(progress, "LabelPercent"), QStringLiteral("100%"));
        QCOMPARE(fx_->prompt.texts(),
                 QStringList{QStringLiteral("The New Firmware was succesfully updated\r\nThe Program will ReStart")});
        // After a success the flag stays set and the chassis counts as disconnected, while the
        // application goes on running; firmwareReplaced is the signal for others to connect again.
        QVERIFY(isSet(fx_->core.FirmwareUpdating));
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(closed.size(), 1);
        QVERIFY(!form_->isVisible());
        QVERIFY(!fx_->exit.requested());
        QVERIFY(!isSet(fx_->core.conn.IsConnected));
        // Keeps only what the boot loader received. The first two records must arrive in file
        // order and without their line ends; the end-of-file record is not part of this
        // comparison.
        const QStringList records = bus_->sim.recordedCommands().filter(QRegularExpression(QStringLiteral("^boot\t")));
        QCOMPARE(records.mid(0, 2),
                 (QStringList{QStringLiteral("boot\t:020000040000FA"), QStringLiteral("boot\t:0400000001020304F2")}));
    }

    void aFailingBootLoaderEndsTheApplication()
    {
        open({QStringLiteral("--no-id101"), QStringLiteral("--boot-status"), QStringLiteral("X")});
        chosen_ = scratchFile(QStringLiteral("KV-X2-24_2.hex"));
        writeFile(chosen_, ThreeRecords);
        QSignalSpy replaced(form_.get(), &FirmwareInfoForm::firmwareReplaced);

        control<QPushButton>(form_.get(), QStringLiteral("CommandUpdate"))->click();

        QCOMPARE(fx_->prompt.texts(),
                 QStringList{QStringLiteral("Error while trying to update firmware - Program will shut down")});
        QVERIFY(fx_->exit.requested());
        // The opposite outcome to a success in each respect: an exit is requested, nobody is told
        // of new firmware, and the updating flag is cleared again.
        QCOMPARE(replaced.size(), 0);
        QVERIFY(!isSet(fx_->core.FirmwareUpdating));
    }

    // Qt Test calls this after every test and every data row, also after a failed one. The window
    // goes first because it refers to the core, and the simulator last because the core's USB
    // links lead to it. chosen_ is kept, so a test that clicks sets it first.
    void cleanup()
    {
        form_.reset();
        fx_.reset();
        bus_.reset();
        dialogsOpened_ = 0;
    }

private:
    void open(const QStringList& simOptions)
    {
        bus_ = std::make_unique<UsbSimulator>();
        QVERIFY(bus_->start(simOptions + QStringList{QStringLiteral("--boot-away-ms"), QStringLiteral("50")}));
        fx_ = std::make_unique<CoreFixture>();
        // The factory and the connection state must be in place before the window is built, since
        // the window reads the chassis through this core as one already connected.
        fx_->core.links.setUsbFactory([] { return std::unique_ptr<UsbLink>(UsbSimulator::link()); });
        fx_->core.conn.CurrentSN = QStringLiteral("SN1");
        fx_->core.conn.IsConnected = True;
        fx_->core.display.setModelName(QStringLiteral("KV-X2-24"));

        FirmwareWindowServices services = FirmwareWindowServices::standard();
        // The lambda reads chosen_ when the button is clicked, so a test can choose its file after
        // open(), when the scratch folder is known.
        services.chooseHexFile = [this](QWidget*) {
            ++dialogsOpened_;
            return chosen_;
        };
        // Short waits keep an update quick: the simulated chassis stays away for only 50 ms, and
        // the pauses at the finish and before the restart are dropped.
        services.updateTimings.reopenIntervalMs = 50;
        services.updateTimings.recordEchoTimeoutMs = 2000;
        services.updateTimings.finishWaitMs = 0;
        services.restartWaitMs = 0;
        form_ = std::make_unique<FirmwareInfoForm>(fx_->core, services);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // The label holds just its prefix until the chassis has answered. Waiting for more text
        // keeps that query from running into a test's click or its count of bus traffic.
        QTRY_VERIFY(textOf(form_.get(), "LabelFirmware") != QLatin1String("Firmware: "));
    }
    // Needs fx_, so it can be called only after open().
    QString scratchFile(const QString& name) const { return fx_->appFolder() + QLatin1Char('/') + name; }
    static void writeFile(const QString& path, const char* content)
    {
        // The QFile closes when this returns, so the content is on disk before the window reads
        // it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Declared in the order of creation, so that destruction without cleanup() also runs from the
    // window back to the simulator.
    std::unique_ptr<UsbSimulator> bus_;
    std::unique_ptr<CoreFixture> fx_;
    std::unique_ptr<FirmwareInfoForm> form_;
    QString chosen_;
    int dialogsOpened_ = 0;
};

// The windows and the filter on qApp need a full QApplication, which this macro creates.
QTEST_MAIN(FirmwareInfoFormTest)
#include "tst_firmware_info_form.moc"
