// The in-application firmware update against kvx2-sim's USB chassis and its boot loader.
#include "engine/firmware/InApplicationUpdate.h"
#include "fixtures/UsbSimulator.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// An Intel HEX record: 10 is the count of 16 data bytes, 0100 the address, 00 the type for data
// and the final 40 the checksum. With the colon that makes 43 characters.
const QByteArray Data1 = ":10010000214601360121470136007EFE09D2190140";
const QByteArray Data2 = ":100110002146017E17C20001FF5F16002148011928";
const QByteArray End = ":00000001FF";
// 43 + 2 + 43 + 2 + 11 + 2 gives 103 bytes, the length that the progress values below are measured
// against.
const QByteArray ThreeRecords = Data1 + "\r\n" + Data2 + "\r\n" + End + "\r\n";
// Entries in the simulator's log start with the channel and a tab: "usb" for commands to the
// running firmware, "boot" for records taken by the boot loader.
const QString MarkForBootLoader = QStringLiteral("usb\t#21 122 255 1 89");
const QString CpuReset = QStringLiteral("usb\t#100 101 102 103");

// Waits cut down for tests. Ten tries 100 ms apart give the chassis about a second to return, well
// above the 150 ms it is told to stay away.
FirmwareUpdateTimings shortTimings()
{
    FirmwareUpdateTimings t;
    t.reopenTries = 10;
    t.reopenIntervalMs = 100;
    // This number comes back in the failure text "no answer within 500 ms", so the two have to
    // change together.
    t.recordEchoTimeoutMs = 500;
    t.finishWaitMs = 0;
    return t;
}

// Keeps the log's order, which lets the callers compare the records and their sequence in one
// step.
QStringList bootRecords(const QStringList& recorded)
{
    return recorded.filter(QRegularExpression(QStringLiteral("^boot\t")));
}
}

class TestInApplicationUpdate : public QObject {
    Q_OBJECT
private slots:
    void init();
    void threeRecordsReachTheBootLoader();
    void failsWhenTheBootLoaderRefuses_data();
    void failsWhenTheBootLoaderRefuses();
    void failsWhenTheChassisDoesNotComeBack();
    void corruptFileTouchesNothing();

private:
    QString writeFile(const QByteArray& content);
    QTemporaryDir dir_;
};

void TestInApplicationUpdate::init()
{
    QVERIFY(dir_.isValid());
}

// Every case writes to the same path, so the content is truncated first. An empty path is returned
// if the file can't be opened or written in full.
QString TestInApplicationUpdate::writeFile(const QByteArray& content)
{
    const QString path = dir_.filePath(QStringLiteral("KV-X2-24_B1.hex"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
        return QString();
    return path;
}

void TestInApplicationUpdate::threeRecordsReachTheBootLoader()
{
    UsbSimulator bus;
    QVERIFY(bus.start({QStringLiteral("--boot-away-ms"), QStringLiteral("150")}));
    // Declared after the simulator and before the update, so the update is destroyed first, then
    // the link, then the bus.
    const auto usb = UsbSimulator::link();
    InApplicationUpdate update(*usb, shortTimings());
    QList<double> progress;
    int entered = 0;
    update.onProgress = [&progress](double f) { progress.append(f); };
    update.onBootLoaderEntered = [&entered] { ++entered; };

    QCOMPARE(update.run(QStringLiteral("SN1"), writeFile(ThreeRecords)), InApplicationUpdate::Outcome::Finished);
    QCOMPARE(update.failureDetail(), QString());
    QCOMPARE(entered, 1);

    const QStringList recorded = bus.sim.recordedCommands();
    QCOMPARE(bootRecords(recorded),
             (QStringList{"boot\t" + QString::fromLatin1(Data1), "boot\t" + QString::fromLatin1(Data2),
                          "boot\t" + QString::fromLatin1(End)}));
    // Marked, then reset, then the records.
    const qsizetype mark = recorded.indexOf(MarkForBootLoader);
    // indexOf gives -1 for a missing entry. The condition below therefore also fails if the mark,
    // the reset or the first record is absent, not just when they are out of order.
    const qsizetype reset = recorded.indexOf(CpuReset);
    QVERIFY2(mark >= 0 && reset > mark && reset < recorded.indexOf("boot\t" + QString::fromLatin1(Data1)),
             qPrintable(recorded.join(QLatin1Char('\n'))));

    const double length = ThreeRecords.size();
    // A record is reported once the ":" of the next one has been reached: 43 + 2 + 1 = 46 of 103,
    // then 90 + 1 = 91 of 103. The end record gives 1.0, and one more 1.0 follows it.
    QCOMPARE(progress, (QList<double>{(Data1.size() + 3) / length, (2 * Data1.size() + 5) / length, 1.0, 1.0}));

    // The chassis runs its firmware again.
    QCOMPARE(usb->Connect(QStringLiteral("SN1")), 1);
    QString reply;
    QCOMPARE(usb->Send_SCPI(QStringLiteral(":SN?"), reply), 1);
    QCOMPARE(reply, QStringLiteral("SN=SN1"));
}

// Both rows fail at the first record and differ in the reason: one boot loader answers with a
// failure status, the other does not answer at all.
void TestInApplicationUpdate::failsWhenTheBootLoaderRefuses_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("detail");
    QTest::newRow("failure status") << QStringList{QStringLiteral("--boot-status"), QStringLiteral("E")}
                                    << "status \"E\"";
    QTest::newRow("silent boot loader") << QStringList{QStringLiteral("--boot-silent")} << "no answer within 500 ms";
}

void TestInApplicationUpdate::failsWhenTheBootLoaderRefuses()
{
    QFETCH(QStringList, options);
    QFETCH(QString, detail);
    UsbSimulator bus;
    QVERIFY(bus.start(options + QStringList{QStringLiteral("--boot-away-ms"), QStringLiteral("150")}));
    const auto usb = UsbSimulator::link();
    InApplicationUpdate update(*usb, shortTimings());
    QCOMPARE(update.run(QStringLiteral("SN1"), writeFile(ThreeRecords)), InApplicationUpdate::Outcome::Failed);
    // The detail must name the record's place and the total as well as the reason, since it is all
    // a reader has to go by.
    QVERIFY2(update.failureDetail().contains(QStringLiteral("record 1 of 3"))
                 && update.failureDetail().contains(detail),
             qPrintable(update.failureDetail()));
    // Nothing follows the record the boot loader did not take.
    QCOMPARE(bootRecords(bus.sim.recordedCommands()), QStringList{"boot\t" + QString::fromLatin1(Data1)});
}

void TestInApplicationUpdate::failsWhenTheChassisDoesNotComeBack()
{
    UsbSimulator bus;
    QVERIFY(bus.start({QStringLiteral("--boot-no-return")}));
    const auto usb = UsbSimulator::link();
    FirmwareUpdateTimings timings = shortTimings();
    // Three tries keep the case short, and the count must appear in the failure text.
    timings.reopenTries = 3;
    InApplicationUpdate update(*usb, timings);
    QCOMPARE(update.run(QStringLiteral("SN1"), writeFile(ThreeRecords)), InApplicationUpdate::Outcome::Failed);
    QVERIFY2(update.failureDetail().contains(QStringLiteral("sim:SN1 after 3 tries")),
             qPrintable(update.failureDetail()));
    const QStringList recorded = bus.sim.recordedCommands();
    // The reset did go out, so the failure comes from the reopening that follows it, before any
    // record could be sent.
    QVERIFY(recorded.contains(CpuReset));
    QCOMPARE(bootRecords(recorded), QStringList());
}

void TestInApplicationUpdate::corruptFileTouchesNothing()
{
    UsbSimulator bus;
    QVERIFY(bus.start());
    const auto usb = UsbSimulator::link();
    InApplicationUpdate update(*usb, shortTimings());
    // Starts as false and is set by the callback alone, so it tells whether the update got as far
    // as the boot loader.
    bool entered = false;
    update.onBootLoaderEntered = [&entered] { entered = true; };
    // The last record's checksum is wrong: found only once the whole file has been read.
    const QByteArray corrupt = Data1 + "\r\n" + Data2 + "\r\n:00000001FE\r\n";
    QCOMPARE(update.run(QStringLiteral("SN1"), writeFile(corrupt)), InApplicationUpdate::Outcome::FileRefused);
    // The bytes 00 00 00 01 add up to 1, so the checksum must be FF; the file has FE. Lines are
    // counted from 1.
    QVERIFY2(update.failureDetail().startsWith(QStringLiteral("line 3: checksum")), qPrintable(update.failureDetail()));
    QVERIFY(!entered);
    const QStringList recorded = bus.sim.recordedCommands();
    // Neither the mark nor the reset may be sent for a bad file: the check has to cover all lines
    // before the first command leaves, or the chassis would be left in its boot loader with
    // nothing to load.
    QVERIFY2(!recorded.contains(MarkForBootLoader) && !recorded.contains(CpuReset) && bootRecords(recorded).isEmpty(),
             qPrintable(recorded.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestInApplicationUpdate)
#include "tst_in_application_update.moc"
