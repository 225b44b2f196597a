// kvx2ctl firmware FILE against the simulator's USB chassis and its boot loader.
#include "CtlProcess.h"
#include "fixtures/SimulatorProcess.h"

#include <QtTest>

namespace {
// With their line ends the records take 45, 45 and 13 characters, 103 in all. The progress figures
// and the altered checksum below depend on this exact text, so a change here means working them
// out again.
const QByteArray ThreeRecords = ":10010000214601360121470136007EFE09D2190140\r\n"
                                ":100110002146017E17C20001FF5F16002148011928\r\n"
                                ":00000001FF\r\n";
// Given both to the simulator as its USB serial and to kvx2ctl as --usb, so the two must stay the
// same.
const QString Serial = QStringLiteral("11912290007");

// Whether anything beyond reading identity reached the chassis: the mark, the reset, a record.
bool chassisTouched(const QStringList& recorded)
{
    // The space after the number keeps a longer one apart: "#21 " does not match a line that
    // begins with #210. Other usb lines are accepted, as the tool has to read the identity before
    // it can refuse a file.
    for (const QString& line : recorded)
        if (line.startsWith(QLatin1String("usb\t#21 ")) || line.startsWith(QLatin1String("usb\t#100 "))
            || line.startsWith(QLatin1String("boot\t")))
            return true;
    return false;
}
}

class Kvx2ctlFirmwareTest : public QObject {
    Q_OBJECT

private:
    struct Run {
        CtlProcess::Result result;
        QStringList recorded;
    };
    // Starts a simulator, writes the firmware file into its scratch directory and runs the tool on
    // it. A failed preparation returns a default Run, because QVERIFY cannot be used in a function
    // that returns a value.
    Run update(const QStringList& simOptions, const QString& fileName, const QByteArray& content)
    {
        SimulatorProcess sim;
        // The same path goes to the simulator as --hid-socket and to the tool as KVX2_HID_SIM,
        // which is how the two meet without a real USB device.
        const QString socket = sim.scratchPath(QStringLiteral("hid.sock"));
        if (!sim.start(QStringList{"--hid-socket", socket, "--usb-serials", Serial, "--model", "KV-X2-24",
                                   "--boot-away-ms", "100", "--exit-on-stdin-eof"}
                       + simOptions))
            return {};
        const QString path = sim.scratchPath(fileName);
        // Null contents mean that no file is created, while the path is still passed to the tool;
        // the "no such file" row relies on this.
        if (!content.isNull()) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
                return {};
        }
        CtlProcess ctl;
        Run run;
        run.result = ctl.run({"--usb", Serial, "firmware", path}, {QStringLiteral("KVX2_HID_SIM=") + socket});
        // Taken while the simulator is still alive, since it is destroyed when this function
        // returns.
        run.recorded = sim.recordedCommands();
        return run;
    }

private slots:
    void updatesAndShowsProgress()
    {
        // One boot line per record is expected, the end record included. The percentages are
        // rounded to the nearest whole: 46/103 is 44.7 and shows as 45%, 91/103 is 88.3 and shows
        // as 88%.
        const Run run = update({"--no-id101"}, QStringLiteral("KV-X2-24_B1.hex"), ThreeRecords);
        QVERIFY2(run.result.exitCode == 0, qPrintable(run.result.err));
        QCOMPARE(run.recorded.filter(QRegularExpression(QStringLiteral("^boot\t"))).size(), 3);
        // 46 and 91 of 103 characters walked, then the whole file.
        QCOMPARE(run.result.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts), (QStringList{"45%", "88%", "100%"}));
    }

    void refusesBeforeTouchingTheChassis_data()
    {
        QTest::addColumn<QStringList>("simOptions");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("exitCode");  // 4: the file was refused; 1: the chassis takes no file of ours
        // The simulated model is KV-X2-24, so a name containing KV-X2-12 is refused although the
        // records are good.
        QTest::newRow("name without the model")
            << QStringList{"--no-id101"} << "KV-X2-12_B1.hex" << ThreeRecords << "Ilegal Firmware file" << 4;
        QTest::newRow("not .hex") << QStringList{"--no-id101"} << "KV-X2-24_B1.bin" << ThreeRecords
                                  << "Ilegal Firmware file" << 4;
        QTest::newRow("no such file") << QStringList{"--no-id101"} << "KV-X2-24_B1.hex" << QByteArray()
                                      << "Illegal File Name" << 4;
        // Cuts the final "F" and line end and puts "E" in its place, so the last record ends in
        // FE. Its bytes add up to 1, and the checksum that brings the sum to zero modulo 256 is
        // FF. The error sits in the last line, so passing means the whole file is checked before
        // the first record is sent.
        QTest::newRow("bad checksum in the last record")
            << QStringList{"--no-id101"} << "KV-X2-24_B1.hex" << ThreeRecords.left(ThreeRecords.size() - 3) + "E\r\n"
            << "line 3: checksum 0xFE, expected 0xFF" << 4;
        // The one row without --no-id101: the file is good and the chassis itself is the reason
        // for the refusal, hence status 1 instead of 4.
        QTest::newRow("chassis of the external updater")
            << QStringList{} << "KV-X2-24_B1.hex" << ThreeRecords << "external updater" << 1;
    }
    void refusesBeforeTouchingTheChassis()
    {
        QFETCH(QStringList, simOptions);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFETCH(int, exitCode);
        const Run run = update(simOptions, fileName, content);
        QCOMPARE(run.result.exitCode, exitCode);
        QVERIFY2(run.result.err.contains(message), qPrintable(run.result.err));
        QVERIFY2(!chassisTouched(run.recorded), qPrintable(run.recorded.join(QLatin1Char('\n'))));
    }

    void failureStatusFails()
    {
        // The file is the one that succeeds above, so the failure comes from the boot loader's
        // answer. The message names record 1 of 3, the first one sent.
        const Run run = update({"--no-id101", "--boot-status", "E"}, QStringLiteral("KV-X2-24_B1.hex"), ThreeRecords);
        QCOMPARE(run.result.exitCode, 1);
        QVERIFY2(run.result.err.contains(QStringLiteral("Error while trying to update firmware: record 1 of 3")),
                 qPrintable(run.result.err));
    }

    // No simulator is started for these rows: the arguments are wrong by themselves, and status 2
    // is expected whether or not a chassis named SN1 exists.
    void badUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("not over USB") << QStringList{"--demo", "firmware", "KV-X2-24.hex"};
        QTest::newRow("no chassis") << QStringList{"firmware", "KV-X2-24.hex"};
        QTest::newRow("no file") << QStringList{"--usb", "SN1", "firmware"};
        QTest::newRow("two files") << QStringList{"--usb", "SN1", "firmware", "a.hex", "b.hex"};
    }
    void badUsage()
    {
        QFETCH(QStringList, arguments);
        const CtlProcess::Result result = CtlProcess().run(arguments);
        QCOMPARE(result.exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(Kvx2ctlFirmwareTest)
#include "tst_kvx2ctl_firmware.moc"
