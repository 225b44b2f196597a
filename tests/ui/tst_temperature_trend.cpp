/*
 * Checks the temperature trend window at two levels. Some cases run the whole main window against
 * a scripted chassis, open the trend with a key or a double-click and feed it through pollOnce().
 * Others build TemperatureTrendForm directly on a TemperatureHistory filled by hand, which lets
 * them choose the times and the fan state. Both ways give sensor i the value base + i, so the
 * expected lines and marks follow from a single number.
 */
#include "MainFormBench.h"
#include "engine/StatusPoll.h"
#include "engine/trends/TemperatureHistory.h"
#include "ui/main/FanGridView.h"
#include "ui/main/StatusColumn.h"
#include "ui/trends/FanBandView.h"
#include "ui/trends/TemperatureTrendForm.h"

#include <QChart>
#include <QFile>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTemporaryDir>

// The temperature trend window: how the main window opens and closes it, and what it draws of
// the poll's readings.
namespace {

// Each sensor lies one degree above the one before: a base of 31.5 makes TS0 answer 31.50 and TS5
// answer 36.50. TS5 is therefore the warmest every time.
void scriptSensors(MainFormBench& bench, double base, bool alarm)
{
    bench.chassis.replies.insert(QStringLiteral("HeatAlarm?"), alarm ? QStringLiteral("1") : QStringLiteral("0"));
    for (int i = 0; i < 6; ++i)
        bench.chassis.replies.insert(QStringLiteral("TS%1?").arg(i), QString::number(base + i, 'f', 2));
    bench.chassis.replies.insert(QStringLiteral("FanAlarm?"), QStringLiteral("0"));
}

// One poll second with these replies, the timer's own ticks held back.
void pollOnce(MainFormBench& bench, double base, bool alarm = false)
{
    scriptSensors(bench, base, alarm);
    // Stopped before the manual tick, so that no tick of the timer can add a reading and upset the
    // exact lists of values compared later.
    bench.form->poll().stop();
    bench.form->poll().tick();
}

// Takes just the y values; the x values depend on the time of the run and cannot be compared with
// fixed numbers.
QList<qreal> valuesOf(const QLineSeries* series)
{
    QList<qreal> values;
    for (const QPointF& p : series->points())
        values << p.y();
    return values;
}

// Builds a reading without any poll. An empty fansOn stands for a fan state that is not known,
// even though fansAnswered is true.
ChassisReading readingAt(const QDateTime& time, double base, std::optional<bool> fansOn)
{
    ChassisReading r;
    r.time = time;
    for (std::size_t i = 0; i < 6; ++i)
        r.temperatures[i] = base + static_cast<double>(i);
    r.heatAlarm = false;
    r.fansAnswered = true;
    r.fansOn = fansOn;
    return r;
}

}

class TestTemperatureTrend : public QObject {
    Q_OBJECT
private slots:
    void opensFromTheMainWindow_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Ctrl+T") << true;
        QTest::newRow("double-click on the temperature and fans grid") << false;
    }
    void opensFromTheMainWindow()
    {
        QFETCH(bool, byKey);
        MainFormBench bench;
        bench.startEthernet();
        QVERIFY(!bench.form->trendWindow());
        // The same gesture is made twice: first to open the window, then to check that no second
        // one is made.
        const auto open = [&] {
            if (byKey) {
                QTest::keyClick(bench.form.get(), Qt::Key_T, Qt::ControlModifier);
            } else {
                QTableWidget* grid = bench.form->statusColumn().fanGrid();
                // The click goes to the viewport because a scroll area such as QTableWidget
                // receives its mouse events there, not on the outer widget.
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->rect().center());
            }
        };
        open();
        // A QPointer turns null if the window is deleted, so the comparison at the end cannot
        // succeed on a stale address.
        QPointer<TemperatureTrendForm> trend = bench.form->trendWindow();
        QVERIFY(trend);
        QVERIFY(trend->isVisible());
        QCOMPARE(trend->windowTitle(), QStringLiteral("Temperature Trend"));
        // The window stands on its own and does not block the main window, which the next checks
        // confirm from both sides.
        QVERIFY(!trend->isModal());
        QVERIFY(trend->isWindow());
        QVERIFY(bench.form->isEnabled());
        // Asked again: the same window.
        open();
        QCOMPARE(bench.form->trendWindow(), trend.data());
    }

    void followsThePollLive()
    {
        MainFormBench bench;
        bench.startEthernet();
        // Read before the window opens: the plot shows the whole session.
        pollOnce(bench, 30.0);
        QTest::keyClick(bench.form.get(), Qt::Key_T, Qt::ControlModifier);
        TemperatureTrendForm* trend = bench.form->trendWindow();
        QVERIFY(trend);
        pollOnce(bench, 31.5, true);
        pollOnce(bench, 32.0);
        for (int sensor = 0; sensor < 6; ++sensor) {
            const auto segments = trend->sensorSegments(sensor);
            // One unbroken segment per sensor, as the chassis was never lost. Sensor 2, for
            // example, must hold 32, 33.5 and 34, the first of these read before the window
            // existed.
            QCOMPARE(segments.size(), 1);
            QCOMPARE(segments[0]->name(), QStringLiteral("TS%1").arg(sensor));
            QCOMPARE(valuesOf(segments[0]), (QList<qreal>{30.0 + sensor, 31.5 + sensor, 32.0 + sensor}));
        }
        // The alarm's moment is marked at the warmest sensor.
        QCOMPARE(trend->alarmMarks()->count(), 1);
        // The alarm came with the base at 31.5, so the warmest sensor, TS5, stood at 31.5 + 5 =
        // 36.5.
        QCOMPARE(trend->alarmMarks()->at(0).y(), 36.5);
        QCOMPARE(trend->alarmMarks()->name(), QStringLiteral("Heat alarm"));
    }

    void aLostChassisIsAGap()
    {
        MainFormBench bench;
        bench.startEthernet();
        QTest::keyClick(bench.form.get(), Qt::Key_T, Qt::ControlModifier);
        TemperatureTrendForm* trend = bench.form->trendWindow();
        QVERIFY(trend);
        pollOnce(bench, 30.0);
        pollOnce(bench, 31.0);
        // Ends the connection between two pairs of readings. The flag is set back by hand below,
        // because nothing here goes through connecting again.
        bench.fx.core.showDisconnect();
        QVERIFY(!isSet(bench.fx.core.conn.IsConnected));
        bench.fx.core.conn.IsConnected = True;  // found again
        pollOnce(bench, 40.0);
        pollOnce(bench, 41.0);
        for (int sensor = 0; sensor < 6; ++sensor) {
            const auto segments = trend->sensorSegments(sensor);
            // The loss splits each line in two, so that no stroke joins 31 to 40 across the time
            // without readings.
            QCOMPARE(segments.size(), 2);
            QCOMPARE(valuesOf(segments[0]), (QList<qreal>{30.0 + sensor, 31.0 + sensor}));
            QCOMPARE(valuesOf(segments[1]), (QList<qreal>{40.0 + sensor, 41.0 + sensor}));
            // Both parts keep one colour, so they can still be recognised as the same sensor.
            QCOMPARE(segments[0]->color(), segments[1]->color());
        }
    }

    void closesWithTheMainWindow()
    {
        MainFormBench bench;
        bench.startEthernet();
        QTest::keyClick(bench.form.get(), Qt::Key_T, Qt::ControlModifier);
        QPointer<TemperatureTrendForm> trend = bench.form->trendWindow();
        QVERIFY(trend);
        QVERIFY(bench.form->close());
        // Waits while events are processed, since the trend window need not be deleted by the time
        // close() returns. The QPointer becomes null once it is.
        QTRY_VERIFY(!trend);
    }

    void fansShowAsABandUnderThePlot_data()
    {
        QTest::addColumn<int>("fansOn");  // -1: not known
        QTest::addColumn<QColor>("expected");
        QTest::newRow("on") << 1 << FanBandView::colorOf(TemperatureHistory::Fans::On);
        QTest::newRow("off") << 0 << FanBandView::colorOf(TemperatureHistory::Fans::Off);
        // An invalid colour stands for "nothing drawn": the test then expects the window's own
        // background in the middle of the band.
        QTest::newRow("unknown") << -1 << QColor();
    }
    void fansShowAsABandUnderThePlot()
    {
        QFETCH(int, fansOn);
        QFETCH(QColor, expected);
        CoreFixture fx;
        TemperatureHistory history;
        TemperatureTrendForm trend(fx.core, history);
        trend.show();
        QVERIFY(QTest::qWaitForWindowExposed(&trend));
        const QDateTime start = QDateTime::currentDateTimeUtc();
        // Sixty-one readings a second apart, all with the same fan state, so the middle of the
        // band lies well inside that state and away from its edges.
        for (int s = 0; s <= 60; ++s)
            history.add(
                readingAt(start.addSecs(s), 30.0, fansOn < 0 ? std::nullopt : std::optional<bool>(fansOn == 1)));
        // Lets pending updates from the added readings run before the band is captured.
        QCoreApplication::processEvents();
        auto* band = trend.findChild<FanBandView*>(QStringLiteral("FanBand"));
        QVERIFY(band);
        QVERIFY(!band->accessibleName().isEmpty());
        const QImage image = band->grab().toImage();
        const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
        if (expected.isValid())
            QCOMPARE(middle.rgb(), expected.rgb());
        else
            QCOMPARE(middle.rgb(), trend.palette().color(QPalette::Window).rgb());
    }

    void savesTheReadingsAsCsv_data()
    {
        QTest::addColumn<QString>("name");  // "" cancelled; "missing/" a folder that is not there
        QTest::addColumn<bool>("written");
        QTest::newRow("chosen") << "trend.csv" << true;
        QTest::newRow("cancelled") << "" << false;
        QTest::newRow("a folder that is not there") << "missing/trend.csv" << false;
    }
    void savesTheReadingsAsCsv()
    {
        QFETCH(QString, name);
        QFETCH(bool, written);
        CoreFixture fx;
        QTemporaryDir dir;
        TemperatureHistory history;
        const QDateTime start = QDateTime::currentDateTimeUtc();
        history.add(readingAt(start, 30.0, true));
        history.add(readingAt(start.addSecs(1), 31.0, true));
        QString caption;
        const QString path = name.isEmpty() ? QString() : dir.filePath(name);
        // The third argument takes the place of the file dialog: it notes the caption it was given
        // and returns the prepared path, so no dialog has to be operated. An empty path stands for
        // a cancel.
        TemperatureTrendForm trend(fx.core, history, [&](QWidget*, const QString& asked) {
            caption = asked;
            return path;
        });
        trend.show();
        QTest::mouseClick(trend.findChild<QPushButton*>(QStringLiteral("CommandSaveCsv")), Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Save as CSV"));
        QFile file(path);
        // For a cancel both sides are false. The missing folder gives a path, but no file appears
        // there.
        QCOMPARE(!path.isEmpty() && file.exists(), written);
        if (written) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The file is opened without text translation, so the comparison is byte for byte and
            // includes the CRLF line ends.
            QCOMPARE(file.readAll(), history.csv());
            QVERIFY(history.csv().startsWith("Time,TS0,TS1,TS2,TS3,TS4,TS5\r\n"));
        }
        // A file that could not be made is told; a cancel is not.
        QCOMPARE(fx.prompt.shown.size(), !written && !path.isEmpty() ? 1 : 0);
    }
};

QTEST_MAIN(TestTemperatureTrend)
#include "tst_temperature_trend.moc"
