/*
 * Feeds made-up chassis readings into a TemperatureHistory and checks the points, fan stretches,
 * CSV text and signals that come out. A settable clock stands in for real time, so two days of
 * readings pass in one loop. Tests with a _data partner run once per row, and QFETCH finds a value
 * by its column name, so the two must match. A chassis loss is passed in with markGap between two
 * readings; its effect is then read from the stored points or from where the fan stretches end.
 */
#include "engine/trends/TemperatureHistory.h"

#include <QSignalSpy>
#include <QtTest>

// The trend window's record of the poll's readings: bounded over a day, breaks where the
// chassis was lost, and what it writes as CSV.
namespace {

const QDateTime Start = QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);

// Sensor i gets base + i, so sensor 0 holds the base itself and a base of 30 gives 30 to 35. The
// fans are set as answered and on, which the history counts as On.
ChassisReading readingAt(const QDateTime& time, double base = 30.0, bool alarm = false)
{
    ChassisReading reading;
    reading.time = time;
    for (int i = 0; i < 6; ++i)
        reading.temperatures[static_cast<std::size_t>(i)] = base + i;
    reading.heatAlarm = alarm;
    reading.fansAnswered = true;
    reading.fansOn = true;
    return reading;
}

// The function handed out keeps a pointer to this object, so the clock must outlive the history
// and must not move. The tests declare it before the history, so it is destroyed after it.
struct TestClock {
    QDateTime now = Start;
    TemperatureHistory::Clock clock()
    {
        return [this] { return now; };
    }
};

}

class TestTemperatureHistory : public QObject {
    Q_OBJECT
private slots:
    void staysBoundedOverADay_data()
    {
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("lossEverySeconds");  // 0: never lost
        QTest::newRow("every second, two days") << 1000 << 48 << 0;
        QTest::newRow("every second, a loss each hour") << 1000 << 24 << 3600;
        QTest::newRow("every five seconds, thirty hours") << 5000 << 30 << 0;
        QTest::newRow("lost every other reading") << 1000 << 25 << 2;
    }
    void staysBoundedOverADay()
    {
        QFETCH(int, intervalMs);
        QFETCH(int, hours);
        QFETCH(int, lossEverySeconds);
        TestClock clock;
        TemperatureHistory history(clock.clock(), 1000);

        // At one reading a second, 48 hours make 172800 steps; at one every five seconds, 30 hours
        // make 21600.
        const qint64 steps = qint64(hours) * 3600 * 1000 / intervalMs;
        int largest = 0;
        for (qint64 step = 0; step < steps; ++step) {
            clock.now = Start.addMSecs(step * intervalMs);
            // A peak with the alarm at the second hour: thinned, but never lost while in the day.
            const bool peak = step == 2LL * 3600 * 1000 / intervalMs;
            history.add(readingAt(clock.now, peak ? 80.0 : 30.0, peak));
            // The zero test comes first because it also keeps the modulo from dividing by zero.
            // Step 0 counts as a loss too. With a period of 2 a gap follows each even second, so
            // after the first reading the segments hold only two readings each.
            if (lossEverySeconds && (step * intervalMs / 1000) % lossEverySeconds == 0)
                history.markGap();
            // Measured after each reading, so a size above the capacity shows up even if a later
            // thinning brings it down again.
            largest = std::max(largest, history.size());
        }
        QVERIFY2(largest <= history.capacity(), qPrintable(QString::number(largest)));
        const auto& points = history.points();
        QCOMPARE(points.back().time, clock.now);
        QVERIFY(points.front().time >= clock.now.addMSecs(-TemperatureHistory::SpanMs));
        // Old readings are thinned, not dropped: the record still reaches back most of a day
        // (unless breaks everywhere leave nothing to thin).
        if (lossEverySeconds != 2 && hours >= 24)
            QVERIFY(points.front().time <= clock.now.addSecs(-23 * 3600));
        // The latest readings keep their full resolution.
        for (std::size_t i = points.size() - 50; i + 1 < points.size(); ++i)
            QCOMPARE(points[i].time.msecsTo(points[i + 1].time), qint64(intervalMs));
        // The peak comes at hour 2 and the record spans a day, so it drops out once a run passes
        // hour 26: the 24-hour run still holds it, the 30-hour and 48-hour runs do not.
        const bool peakInDay = hours < 26;
        bool sawAlarm = false;
        double warmest = 0;
        for (const auto& p : points) {
            sawAlarm = sawAlarm || p.heatAlarm;
            warmest = std::max(warmest, p.temperatures[0].value_or(0));
        }
        if (lossEverySeconds != 2) {
            QCOMPARE(sawAlarm, peakInDay);
            // The exact value matters: thinning has to keep the peak itself, as averaging 80 with
            // neighbours at 30 would fail here.
            QCOMPARE(warmest, peakInDay ? 80.0 : 30.0);
        }
    }

    void breaksWhereNothingWasRead_data()
    {
        QTest::addColumn<QString>("events");  // r: a reading a second on, L: chassis lost, s: a minute of silence
        QTest::addColumn<QList<bool>>("breaks");
        QTest::newRow("steady") << "rrr" << QList<bool>{false, false, false};
        QTest::newRow("lost between") << "rrLrr" << QList<bool>{false, false, true, false};
        QTest::newRow("lost before the first") << "Lrr" << QList<bool>{false, false};
        // The second loss comes before any new reading, so both fall on the same next point and
        // make one break.
        QTest::newRow("lost twice, one break") << "rLLr" << QList<bool>{false, true};
        // The readings come at 1 s and 62 s with no markGap between them: the 61 s of silence
        // alone has to start a new segment.
        QTest::newRow("silent a minute") << "rsr" << QList<bool>{false, true};
    }
    void breaksWhereNothingWasRead()
    {
        QFETCH(QString, events);
        QFETCH(QList<bool>, breaks);
        TestClock clock;
        TemperatureHistory history(clock.clock());
        for (const QChar event : events) {
            if (event == QLatin1Char('L')) {
                history.markGap();
            } else if (event == QLatin1Char('s')) {
                clock.now = clock.now.addSecs(60);
            } else {
                clock.now = clock.now.addSecs(1);
                history.add(readingAt(clock.now));
            }
        }
        QList<bool> got;
        for (const auto& p : history.points())
            got << p.startsSegment;
        QCOMPARE(got, breaks);
    }

    void fansAsStretches()
    {
        TestClock clock;
        TemperatureHistory history(clock.clock());
        // The clock stays at Start in this test; the stretches take their times from the readings,
        // which run up to 11 s later.
        const auto add = [&](int second, std::optional<bool> on, bool failed = false) {
            ChassisReading r = readingAt(Start.addSecs(second));
            r.fansOn = on;
            r.fan1Failed = failed;
            history.add(r);
        };
        add(0, true);
        add(1, true);
        add(2, false);
        add(3, true, true);
        history.markGap();
        add(10, true);
        add(11, true);
        const auto spans = history.fanSpans();
        using F = TemperatureHistory::Fans;
        // A failed comparison leaves the test function, so the indexing below is reached only with
        // four stretches: on from 0 to 2 s, off from 2 to 3, failed from 3 to 3, on from 10 to 11.
        QCOMPARE(spans.size(), 4);
        QCOMPARE(spans[0].fans, F::On);
        QCOMPARE(spans[0].from, Start);
        // With no loss between, a stretch runs on to the first reading of the next one: the last
        // On reading is at 1 s, yet the end is at 2 s.
        QCOMPARE(spans[0].to, Start.addSecs(2));
        QCOMPARE(spans[1].fans, F::Off);
        QCOMPARE(spans[2].fans, F::Failed);
        // The stretch before the loss ends at its last reading, not at the next one.
        QCOMPARE(spans[2].to, Start.addSecs(3));
        QCOMPARE(spans[3].from, Start.addSecs(10));
        QCOMPARE(spans[3].to, Start.addSecs(11));
    }

    void fansOfAReading_data()
    {
        QTest::addColumn<bool>("noFans");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("on");  // -1 unknown
        QTest::addColumn<bool>("failed");
        QTest::addColumn<int>("expected");
        using F = TemperatureHistory::Fans;
        QTest::newRow("no fans") << true << false << -1 << false << int(F::NotFitted);
        // The on value is set here, but without an answer from the fans it does not count.
        QTest::newRow("not answered") << false << false << 1 << false << int(F::Unknown);
        QTest::newRow("on") << false << true << 1 << false << int(F::On);
        QTest::newRow("off") << false << true << 0 << false << int(F::Off);
        QTest::newRow("failed while on") << false << true << 1 << true << int(F::Failed);
        QTest::newRow("state unknown") << false << true << -1 << false << int(F::Unknown);
    }
    void fansOfAReading()
    {
        QFETCH(bool, noFans);
        QFETCH(bool, answered);
        QFETCH(int, on);
        QFETCH(bool, failed);
        QFETCH(int, expected);
        ChassisReading r;
        r.noFans = noFans;
        r.fansAnswered = answered;
        // For -1 the field is left as constructed, which stands for a state that was not read.
        if (on >= 0)
            r.fansOn = on == 1;
        // The second fan's flag is used here and the first fan's in fansAsStretches, so either one
        // alone has to give Failed.
        r.fan2Failed = failed;
        QCOMPARE(int(TemperatureHistory::fansOf(r)), expected);
    }

    void csvHoldsTimeAndTheSixSensors()
    {
        TestClock clock;
        TemperatureHistory history(clock.clock());
        ChassisReading first = readingAt(Start, 30.0);
        // A sensor without a value becomes an empty field, seen as two commas in a row, so the
        // later sensors keep their columns.
        first.temperatures[2].reset();
        history.add(first);
        history.add(readingAt(Start.addMSecs(1500), 31.25));
        QCOMPARE(history.csv(),
                 QByteArray("Time,TS0,TS1,TS2,TS3,TS4,TS5\r\n"
                            "2026-03-01T08:00:00.000Z,30.00,31.00,,33.00,34.00,35.00\r\n"
                            "2026-03-01T08:00:01.500Z,31.25,32.25,33.25,34.25,35.25,36.25\r\n"));
    }

    void tellsWhatChanged()
    {
        TestClock clock;
        TemperatureHistory history(clock.clock(), 16);
        QSignalSpy added(&history, &TemperatureHistory::pointAdded);
        QSignalSpy reset(&history, &TemperatureHistory::pointsReset);
        for (int i = 0; i < 100; ++i)
            history.add(readingAt(Start.addSecs(i)));
        // Each reading is told once: appended alone, or with older points thinned.
        QCOMPARE(added.size() + reset.size(), 100);
        QVERIFY(reset.size() > 0);
        // Thinning has to free several places at a time. If it freed just one, a full record of 16
        // would be reset by each of the other 84 readings, and resets would outnumber appends.
        QVERIFY(added.size() > reset.size());
        QVERIFY(history.size() <= 16);
        // A clock set back starts the record again rather than drawing time backwards.
        reset.clear();
        // The last reading was at 99 s, so this one lies 199 s before it; it has to be the only
        // point left.
        history.add(readingAt(Start.addSecs(-100)));
        QCOMPARE(history.size(), 1);
        QCOMPARE(reset.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTemperatureHistory)
#include "tst_temperature_history.moc"
