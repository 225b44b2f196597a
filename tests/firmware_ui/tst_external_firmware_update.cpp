// The external updater's start: nothing reaches the chassis until the updater is known to run;
// then the chassis is reset into its boot loader, the updater gets its one parameter string and
// the application ends.
#include "engine/firmware/ExternalFirmwareUpdate.h"
#include "engine/firmware/ExternalProgramStart.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/UsbSimulator.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes to a temporary name and renames it at the end, so arguments.txt is complete from the
// moment it exists. The test waits for that name and reads it straight away.
const char UpdaterScript[] =
    "#!/bin/sh\n"
    "# Records its arguments, one a line, after their count.\n"
    "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"$(dirname \"$0\")/arguments.tmp\"\n"
    "mv \"$(dirname \"$0\")/arguments.tmp\" \"$(dirname \"$0\")/arguments.txt\"\n";

// The reset into the boot loader as the simulator records it (opcode 100, then its key bytes).
bool bootLoaderResetIn(const QStringList& usbRecord)
{
    // Compares whole entries. The plain CPU reset, which lacks the final 104, does not count as a
    // match.
    return usbRecord.contains(QStringLiteral("#100 101 102 103 104"));
}

}

// Each case runs the real start against a simulated chassis, with a shell script in the updater's
// place. The prompt and the exit are recorders, so messages and the request to end can be checked
// afterwards.
class ExternalFirmwareUpdateTest : public QObject {
    Q_OBJECT
private slots:
    // A chassis of its own per case: one left in its boot loader serves no other.
    void init()
    {
        bus_ = std::make_unique<UsbSimulator>();
        QVERIFY(bus_->start());
        appFolder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(appFolder_->isValid());
        // The name carries the prefix and the extension that the external updater's file rule asks
        // for, so a case that uses it gets past the name check.
        firmwareFile_ = appFolder_->filePath(QStringLiteral("VU-Vaviver_12_Uzuri_Zerovava_3.1.hex"));
        QFile hex(firmwareFile_);
        QVERIFY(hex.open(QIODevice::WriteOnly));
        hex.write(":00000001FF\r\n");
        usb_ = UsbSimulator::link();
        QCOMPARE(usb_->Connect(QStringLiteral("SN1")), 1);
        // Taken after Connect, so whatever connecting put on the record is left out of newRecord.
        recordedBefore_ = bus_->usbRecord().size();
    }

    void startsUpdaterAfterTheBootLoaderReset()
    {
        writeUpdater(UpdaterScript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // "env" stands in for the elevation command: it runs the program with the arguments it is given.
        ElevatedProgramStart starter(QStringLiteral("env"));
        bool waitedInBootLoader = false;
        // The update gets the reset as a callback and does not hold the USB link itself.
        ExternalFirmwareUpdate update(prompt_, exit_, starter, [this] { return usb_->ResetCPU_BL(); }, {10, 10});

        // The callback looks at the record while run is still under way, which proves that the
        // reset had been sent by then. A check after run could not show that order.
        const auto outcome = update.run(firmwareFile_, appFolder_->path(), QStringLiteral("/opt/kvx2/bin/kvx2-app"),
                                        [&] { waitedInBootLoader = bootLoaderResetIn(newRecord()); });

        QCOMPARE(outcome, ExternalFirmwareUpdate::Outcome::Started);
        QVERIFY(waitedInBootLoader);
        QVERIFY(exit_.requested());
        QCOMPARE(prompt_.texts(), QStringList{});
        const QString argumentsFile = appFolder_->filePath(QStringLiteral("arguments.txt"));
        // The updater is a process of its own and may finish after run has returned, so its output
        // is polled for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(argumentsFile), 10000);
        QFile arguments(argumentsFile);
        QVERIFY(arguments.open(QIODevice::ReadOnly));
        // The first line is the argument count, 1: file path and application path travel joined in
        // one string, marked by FILE$? and GUI$?. Skipping empty parts removes the one behind the
        // last line end.
        QCOMPARE(
            QString::fromUtf8(arguments.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            (QStringList{QStringLiteral("1"),
                         QStringLiteral("FILE$?") + firmwareFile_ + QStringLiteral("GUI$?/opt/kvx2/bin/kvx2-app")}));
    }

    // The rows spoil one condition at a time: the updater is absent, not executable or a folder,
    // or the elevation command does not exist. The message must name the part at fault.
    void leavesTheChassisRunningWhenTheUpdaterCannotStart_data()
    {
        QTest::addColumn<QString>("updater");  // "": none; "dir": a folder of that name
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QString>("elevation");
        QTest::addColumn<QString>("named");  // what the message names

        QTest::newRow("no updater") << "" << false << "env"
                                    << "/UpgradeFirmware";
        QTest::newRow("updater not executable") << "script" << false << "env"
                                                << "/UpgradeFirmware";
        // Folders normally have their execute bit set, so testing for existence and that bit is
        // not enough to tell a program.
        QTest::newRow("a folder in the updater's place") << "dir" << true << "env"
                                                         << "/UpgradeFirmware";
        // The updater itself is in order here, which is why the message has to name the elevation
        // command, in quotes.
        QTest::newRow("no elevation command") << "script" << true << "kvx2-no-such-elevation"
                                              << "\"kvx2-no-such-elevation\"";
    }
    void leavesTheChassisRunningWhenTheUpdaterCannotStart()
    {
        QFETCH(QString, updater);
        QFETCH(bool, executable);
        QFETCH(QString, elevation);
        QFETCH(QString, named);
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        // An empty name takes neither branch and leaves the folder without an updater.
        if (updater == QLatin1String("script"))
            writeUpdater(UpdaterScript, permissions);
        else if (updater == QLatin1String("dir"))
            QVERIFY(QDir(appFolder_->path()).mkdir(QStringLiteral("UpgradeFirmware")));
        ElevatedProgramStart starter(elevation);
        ExternalFirmwareUpdate update(prompt_, exit_, starter, [this] { return usb_->ResetCPU_BL(); }, {10, 10});

        const auto outcome = update.run(firmwareFile_, appFolder_->path(), QStringLiteral("/opt/kvx2/bin/kvx2-app"));

        QCOMPARE(outcome, ExternalFirmwareUpdate::Outcome::UpdaterMissing);
        QCOMPARE(prompt_.shown.size(), 1);
        QVERIFY2(prompt_.shown.first().text.contains(named), qPrintable(prompt_.shown.first().text));
        // A reset sent before the start is known to work would leave the chassis in its boot
        // loader with no updater to serve it.
        QVERIFY(!bootLoaderResetIn(newRecord()));
        QVERIFY(!exit_.requested());
        // The chassis still runs its firmware and answers.
        QString serial;
        QCOMPARE(usb_->Read_SN(serial), 1);
    }

    void refusesAFileThatIsNotThisChassisFirmware()
    {
        // A working updater is installed so that the file name is the one thing left to refuse.
        writeUpdater(UpdaterScript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ElevatedProgramStart starter(QStringLiteral("env"));
        ExternalFirmwareUpdate update(prompt_, exit_, starter, [this] { return usb_->ResetCPU_BL(); }, {10, 10});

        // This file is not created: the name lacks the prefix and is refused for that alone.
        const auto outcome = update.run(appFolder_->filePath(QStringLiteral("KV-X2-24.hex")), appFolder_->path(),
                                        QStringLiteral("/opt/kvx2/bin/kvx2-app"));

        QCOMPARE(outcome, ExternalFirmwareUpdate::Outcome::Refused);
        QCOMPARE(prompt_.texts(), QStringList{QStringLiteral("Illegal Firmware file")});
        QVERIFY(!bootLoaderResetIn(newRecord()));
        QVERIFY(!exit_.requested());
    }

    void cleanup()
    {
        // The link goes before the simulator it is connected to. init builds both again for the
        // next case or data row.
        usb_.reset();
        bus_.reset();
        // Qt Test uses one object for all cases, so the recorders would carry old messages and an
        // old exit request into the next row and break its count of one prompt.
        prompt_.shown.clear();
        exit_ = RecordingExit();
    }

private:
    // Takes the path from the code under test, so the script lands where the update will look.
    // Permissions are set after closing, once the content is written.
    void writeUpdater(const char* script, QFile::Permissions permissions)
    {
        QFile updater(ExternalFirmwareUpdate::updaterPath(appFolder_->path()));
        QVERIFY(updater.open(QIODevice::WriteOnly));
        updater.write(script);
        updater.close();
        QVERIFY(updater.setPermissions(permissions));
    }
    // Holds what the chassis has received since the end of init. Call it again for a fresh view,
    // as it returns a copy.
    QStringList newRecord() const { return bus_->usbRecord().mid(recordedBefore_); }

    std::unique_ptr<UsbSimulator> bus_;
    std::unique_ptr<QTemporaryDir> appFolder_;
    std::unique_ptr<USB_Control> usb_;
    QString firmwareFile_;
    qsizetype recordedBefore_ = 0;
    ScriptedPrompt prompt_;
    RecordingExit exit_;
};

QTEST_GUILESS_MAIN(ExternalFirmwareUpdateTest)
#include "tst_external_firmware_update.moc"
