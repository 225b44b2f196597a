#include "engine/StatusPoll.h"
#include "fixtures/CoreFixture.h"
#include "fixtures/FakeChassis.h"
#include "model/Palette.h"

#include <QSignalSpy>
#include <QtTest>

// The poll without any window: what a tick hands on is the numbers the chassis replied.
namespace {

// A core connected over HTTP to a chassis whose replies each case sets.
struct ReadingBench {
    CoreFixture fx;
    FakeChassis chassis;
    StatusPoll poll{fx.core};
    QSignalSpy sampled{&poll, &StatusPoll::sampled};

    ReadingBench()
    {
        chassis.otherwise = QStringLiteral("Unrecognized");
        chassis.attachTo(fx.core.links);
        fx.core.conn.EthernetMode = True;
        fx.core.conn.IsConnected = True;
        fx.core.display.setConnectionStatus(QStringLiteral("Connected"), Palette::ConnectedColor);
    }
    void answer(const char* command, const QString& reply)
    {
        chassis.replies.insert(QString::fromLatin1(command), reply);
    }
    ChassisReading last() const { return sampled.last().at(0).value<ChassisReading>(); }
};

// A sensor as the test table writes it: "silent" (no number), "none" (a number no sensor gives),
// else its value.
QString sensorText(const ChassisReading& reading, int i)
{
    if (reading.temperatures[i])
        return QString::number(*reading.temperatures[i]);
    return reading.sensorSilent[i] ? QStringLiteral("silent") : QStringLiteral("none");
}

// A fan as the test table writes it: "absent" (not fitted), "ok", "failed", or "unknown".
QString fanText(bool fitted, const std::optional<bool>& failed)
{
    if (!fitted)
        return QStringLiteral("absent");
    if (!failed)
        return QStringLiteral("unknown");
    return *failed ? QStringLiteral("failed") : QStringLiteral("ok");
}

QString onOff(const std::optional<bool>& on)
{
    if (!on)
        return QString();
    return *on ? QStringLiteral("on") : QStringLiteral("off");
}

const QStringList FullTick{":SN?",
                           "HeatAlarm?",
                           "TS0?",
                           "TS1?",
                           "TS2?",
                           "TS3?",
                           "TS4?",
                           "TS5?",
                           "FanState?",
                           "FanAlarm?",
                           ":FANS:FAN1EXIST?",
                           ":FANS:FAN2EXIST?"};

}

class TestPollReadings : public QObject {
    Q_OBJECT
private slots:
    void repliesBecomeNumbers_data()
    {
        QTest::addColumn<QStringList>("sensorReplies");
        QTest::addColumn<QString>("heat");
        QTest::addColumn<QString>("fanState");
        QTest::addColumn<QString>("fanAlarm");
        QTest::addColumn<QString>("fan1Exists");
        QTest::addColumn<QString>("fan2Exists");
        QTest::addColumn<QStringList>("sensors");
        QTest::addColumn<bool>("heatAlarm");
        QTest::addColumn<bool>("fansAnswered");
        QTest::addColumn<QString>("fans");
        QTest::addColumn<QString>("fan1");
        QTest::addColumn<QString>("fan2");

        const QStringList warm{"30.5", "29", "28.25", "27", "26.5", "25"};
        const QStringList warmRead{"30.5", "29", "28.25", "27", "26.5", "25"};
        QTest::newRow("all well") << warm << "0"
                                  << "1"
                                  << "0"
                                  << "1"
                                  << "1" << warmRead << false << true << "on"
                                  << "ok"
                                  << "ok";
        QTest::newRow("a sensor that does not answer")
            << QStringList{"31", "", "Unrecognized", "27", "26", "-4.5"} << "0"
            << "1"
            << "0"
            << "1"
            << "1" << QStringList{"31", "silent", "silent", "27", "26", "-4.5"} << false << true << "on"
            << "ok"
            << "ok";
        QTest::newRow("numbers no sensor gives")
            << QStringList{"1e9", "-273", "30abc", "200", "-100", "200.5"} << "0"
            << "1"
            << "0"
            << "1"
            << "1" << QStringList{"none", "none", "30", "200", "-100", "none"} << false << true << "on"
            << "ok"
            << "ok";
        QTest::newRow("overheating") << warm << "1"
                                     << "1"
                                     << "0"
                                     << "1"
                                     << "1" << warmRead << true << true << "on"
                                     << "ok"
                                     << "ok";
        QTest::newRow("fans off") << warm << "0"
                                  << "0"
                                  << "0"
                                  << "1"
                                  << "1" << warmRead << false << true << "off"
                                  << "ok"
                                  << "ok";
        QTest::newRow("a fan state other than on and off") << warm << "0"
                                                           << "5"
                                                           << "0"
                                                           << "1"
                                                           << "1" << warmRead << false << true << ""
                                                           << "ok"
                                                           << "ok";
        QTest::newRow("fan 1 failed") << warm << "0"
                                      << "1"
                                      << "1"
                                      << "1"
                                      << "1" << warmRead << false << true << "on"
                                      << "failed"
                                      << "ok";
        QTest::newRow("fan 2 failed") << warm << "0"
                                      << "1"
                                      << "254"
                                      << "1"
                                      << "1" << warmRead << false << true << "on"
                                      << "ok"
                                      << "failed";
        QTest::newRow("both failed") << warm << "0"
                                     << "1"
                                     << "15"
                                     << "1"
                                     << "1" << warmRead << false << true << "on"
                                     << "failed"
                                     << "failed";
        QTest::newRow("fans not fitted") << warm << "0"
                                         << "1"
                                         << "255"
                                         << "0"
                                         << "0" << warmRead << false << true << "on"
                                         << "absent"
                                         << "absent";
        QTest::newRow("fan 2 not fitted") << warm << "0"
                                          << "1"
                                          << "253"
                                          << "1"
                                          << "0" << warmRead << false << true << "on"
                                          << "failed"
                                          << "absent";
        QTest::newRow("an alarm code that says nothing of the fans") << warm << "0"
                                                                     << "1"
                                                                     << "7"
                                                                     << "0"
                                                                     << "0" << warmRead << false << true << "on"
                                                                     << "unknown"
                                                                     << "unknown";
        QTest::newRow("fan state not known") << warm << "0"
                                             << "Unrecognized"
                                             << "0"
                                             << "1"
                                             << "1" << warmRead << false << false << ""
                                             << "unknown"
                                             << "unknown";
        QTest::newRow("fan alarm not known") << warm << "0"
                                             << "1"
                                             << "Unrecognized"
                                             << "1"
                                             << "1" << warmRead << false << false << ""
                                             << "unknown"
                                             << "unknown";
    }
    void repliesBecomeNumbers()
    {
        QFETCH(QStringList, sensorReplies);
        QFETCH(QString, heat);
        QFETCH(QString, fanState);
        QFETCH(QString, fanAlarm);
        QFETCH(QString, fan1Exists);
        QFETCH(QString, fan2Exists);
        ReadingBench bench;
        for (int i = 0; i < 6; ++i)
            bench.chassis.replies.insert(QStringLiteral("TS%1?").arg(i), sensorReplies.at(i));
        bench.answer("HeatAlarm?", heat);
        bench.answer("FanState?", fanState);
        bench.answer("FanAlarm?", fanAlarm);
        bench.answer(":FANS:FAN1EXIST?", fan1Exists);
        bench.answer(":FANS:FAN2EXIST?", fan2Exists);

        const QDateTime before = QDateTime::currentDateTimeUtc();
        bench.poll.tick();
        QCOMPARE(bench.sampled.count(), 1);
        const ChassisReading reading = bench.last();
        QVERIFY(reading.time >= before && reading.time <= QDateTime::currentDateTimeUtc());

        QFETCH(QStringList, sensors);
        QStringList read;
        for (int i = 0; i < 6; ++i)
            read << sensorText(reading, i);
        QCOMPARE(read, sensors);
        QFETCH(bool, heatAlarm);
        QCOMPARE(reading.heatAlarm, std::optional<bool>(heatAlarm));
        QFETCH(bool, fansAnswered);
        QCOMPARE(reading.fansAnswered, fansAnswered);
        QFETCH(QString, fans);
        QCOMPARE(onOff(reading.fansOn), fans);
        QFETCH(QString, fan1);
        QCOMPARE(fanText(reading.fan1Fitted, reading.fan1Failed), fan1);
        QFETCH(QString, fan2);
        QCOMPARE(fanText(reading.fan2Fitted, reading.fan2Failed), fan2);
        QVERIFY(!reading.noFans);
    }

    // The queries of a tick go out in the order they always did; which fans are fitted is asked
    // only when the alarm code speaks of them.
    void queriesKeepTheirOrder_data()
    {
        QTest::addColumn<QString>("fanAlarm");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("known alarm code") << "0" << FullTick;
        QTest::newRow("alarm code that says nothing") << "9" << FullTick.mid(0, 10);
    }
    void queriesKeepTheirOrder()
    {
        QFETCH(QString, fanAlarm);
        QFETCH(QStringList, sent);
        ReadingBench bench;
        for (int i = 0; i < 6; ++i)
            bench.chassis.replies.insert(QStringLiteral("TS%1?").arg(i), QStringLiteral("30"));
        bench.answer("HeatAlarm?", QStringLiteral("0"));
        bench.answer("FanState?", QStringLiteral("1"));
        bench.answer("FanAlarm?", fanAlarm);
        bench.poll.tick();
        QCOMPARE(bench.chassis.sent, sent);
        QCOMPARE(bench.sampled.count(), 1);
    }

    void chassisWithoutFansIsNotAskedAboutThem()
    {
        ReadingBench bench;
        bench.fx.core.chassis.NoFans = True;
        for (int i = 0; i < 6; ++i)
            bench.chassis.replies.insert(QStringLiteral("TS%1?").arg(i), QStringLiteral("%1").arg(40 + i));
        bench.answer("HeatAlarm?", QStringLiteral("0"));
        QSignalSpy withoutFans(&bench.poll, &StatusPoll::chassisWithoutFans);
        bench.poll.tick();
        QCOMPARE(bench.chassis.sent, FullTick.mid(0, 8));
        QCOMPARE(withoutFans.count(), 1);
        QCOMPARE(bench.sampled.count(), 1);
        const ChassisReading reading = bench.last();
        QVERIFY(reading.noFans);
        QVERIFY(!reading.fansAnswered);
        QVERIFY(!reading.fan1Fitted && !reading.fan2Fitted);
        QVERIFY(!reading.fansOn && !reading.fan1Failed && !reading.fan2Failed);
        QCOMPARE(reading.highestTemperature(), std::optional<double>(45));
    }

    // No numbers where the chassis gave none: a heat alarm it does not know is said as such,
    // and a chassis gone or silent gives no reading at all.
    void noReadingWithoutAHeatAlarm_data()
    {
        QTest::addColumn<QString>("heat");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<int>("unsupported");
        QTest::newRow("heat alarm not known") << "Unrecognized" << false << 1;
        QTest::newRow("heat alarm unanswered over Ethernet") << "-1" << false << 0;
        QTest::newRow("chassis gone") << "0" << true << 0;
    }
    void noReadingWithoutAHeatAlarm()
    {
        QFETCH(QString, heat);
        QFETCH(bool, lost);
        QFETCH(int, unsupported);
        ReadingBench bench;
        bench.answer("HeatAlarm?", heat);
        bench.chassis.lost = lost;
        QSignalSpy notSupported(&bench.poll, &StatusPoll::heatAlarmUnsupported);
        bench.poll.tick();
        QCOMPARE(bench.sampled.count(), 0);
        QCOMPARE(notSupported.count(), unsupported);
    }
};

QTEST_GUILESS_MAIN(TestPollReadings)
#include "tst_poll_readings.moc"
