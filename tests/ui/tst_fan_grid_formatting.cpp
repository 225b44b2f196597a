/*
 * Writes chassis readings as short words and numbers, passes them to a FanGridFormatting bound to
 * a fresh FanGridModel, and compares the texts, colours and layout left in the model. readingOf()
 * fills the sensors and the heat flag, withFans() adds what the fans answered, and texts() and
 * colors() read a column back. The formatting and the grid keep state from one show() to the next,
 * so the tests that show several readings depend on their order. The signals for the window around
 * the grid are watched with spies.
 */
#include "engine/ChassisReading.h"
#include "model/FanGridModel.h"
#include "model/Palette.h"
#include "ui/main/FanGridFormatting.h"

#include <QSignalSpy>
#include <QtTest>

// What the main window's temperature and fans grid shows of one reading.
namespace {

// Red and black are spelled out, while green and blue come from the palette, so a change of the
// palette moves those two expectations along with the program.
const QColor Red{255, 0, 0};
const QColor Black{0, 0, 0};
const QColor Green = Palette::OkColor;
const QColor Blue = Palette::ConnectedColor;

// Sensors as the table writes them: "silent" (no number), "none" (a number no sensor gives),
// else the value.
ChassisReading readingOf(const QStringList& sensors, bool heat)
{
    // Fields that are not set below keep the defaults of ChassisReading; "none" relies on this, as
    // it writes neither a temperature nor the silent flag.
    ChassisReading reading;
    reading.time = QDateTime::currentDateTimeUtc();
    // The list must hold at least six entries, because at() asserts on an index past the end.
    for (int i = 0; i < 6; ++i) {
        if (sensors.at(i) == QLatin1String("silent"))
            reading.sensorSilent[i] = true;
        else if (sensors.at(i) != QLatin1String("none"))
            reading.temperatures[i] = sensors.at(i).toDouble();
    }
    // The fan part is left alone here: a reading that does not pass through withFans() stands for
    // fans that gave no numbers.
    reading.heatAlarm = heat;
    return reading;
}

// A fan as the table writes it: "absent", "ok", "failed" or "unknown".
void setFan(const QString& fan, bool& fitted, std::optional<bool>& failed)
{
    // Any word but "absent" counts as fitted. For "absent" and "unknown" the optional is not
    // written, so it stays empty and says nothing about failure.
    fitted = fan != QLatin1String("absent");
    if (fan == QLatin1String("ok") || fan == QLatin1String("failed"))
        failed = fan == QLatin1String("failed");
}

// Takes the reading by value and returns the changed copy, so calls can be nested around
// readingOf().
ChassisReading withFans(ChassisReading reading, const QString& fans, const QString& fan1, const QString& fan2)
{
    reading.fansAnswered = true;
    // Any other text, the null string included, leaves fansOn as it was, which is how a test says
    // that the state of the fans was not told.
    if (fans == QLatin1String("on") || fans == QLatin1String("off"))
        reading.fansOn = fans == QLatin1String("on");
    setFan(fan1, reading.fan1Fitted, reading.fan1Failed);
    setFan(fan2, reading.fan2Fitted, reading.fan2Failed);
    return reading;
}

// The highest value comes first, so a grid fed with this list shows 30.50.
const QStringList Warm{"30.5", "29", "28.25", "27", "26.5", "25"};

// Goes through the rows from top to bottom. value() gives a default cell where a row is too short,
// so a column that is not there shows up as an empty text in the comparison instead of an
// assertion.
QStringList texts(const FanGridModel& grid, int column)
{
    QStringList out;
    for (const auto& row : grid.cells())
        out << row.value(column).text;
    return out;
}

// Reads column 1, the values; the headings in column 0 are checked separately for having no
// colour.
QList<QColor> colors(const FanGridModel& grid)
{
    QList<QColor> out;
    for (const auto& row : grid.cells())
        out << row.value(1).color;
    return out;
}

}

// The slots share no fixture: each builds its own grid and formatting, so no reading carries over
// from one test or data row to another.
class TestFanGridFormatting : public QObject {
    Q_OBJECT
private slots:
    // One row is one complete reading and the four value cells expected from it, in the order
    // temperature, fan 1, fan 2, fans state.
    void readingIntoCells_data()
    {
        QTest::addColumn<QStringList>("sensors");
        QTest::addColumn<bool>("heat");
        QTest::addColumn<QString>("fans");
        QTest::addColumn<QString>("fan1");
        QTest::addColumn<QString>("fan2");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<QColor>>("shownColors");

        // The spaces around the number belong to the expected text; the overheat text in the next
        // row is built differently and has none at its ends.
        const QString warm = QString::fromUtf8(" 30.50\u00B0C ");
        QTest::newRow("all well") << Warm << false << "on"
                                  << "ok"
                                  << "ok" << QStringList{warm, "OK", "OK", "ON"}
                                  << QList<QColor>{Green, Green, Green, Blue};
        // The five sensors at 25 do not matter, so 71.5 is the value named in the warning.
        QTest::newRow("overheat in red") << QStringList{"25", "71.5", "25", "25", "25", "25"} << true << "on"
                                         << "ok"
                                         << "ok"
                                         << QStringList{QString::fromUtf8("Overheat ( 71.50\u00B0C )"), "OK", "OK",
                                                        "ON"}
                                         << QList<QColor>{Red, Green, Green, Blue};
        // Leaving out the 25s keeps 31.5 and 28, and the higher one is shown.
        QTest::newRow("sensors at 25 are left out")
            << QStringList{"25", "31.5", "25", "28", "25", "25"} << false << "on"
            << "ok"
            << "ok" << QStringList{QString::fromUtf8(" 31.50\u00B0C "), "OK", "OK", "ON"}
            << QList<QColor>{Green, Green, Green, Blue};
        // With each sensor at 25 nothing would be left to choose from, so 25 itself has to be
        // shown.
        QTest::newRow("all at 25 reads 25")
            << QStringList{"25", "25", "25", "25", "25", "25"} << false << "on"
            << "ok"
            << "ok" << QStringList{QString::fromUtf8(" 25.00\u00B0C "), "OK", "OK", "ON"}
            << QList<QColor>{Green, Green, Green, Blue};
        // The silent sensor counts as 0 and the five 25s are left out, so 0.00 is shown although
        // 25 is the larger number.
        QTest::newRow("a silent sensor reads 0")
            << QStringList{"silent", "25", "25", "25", "25", "25"} << false << "on"
            << "ok"
            << "ok" << QStringList{QString::fromUtf8(" 0.00\u00B0C "), "OK", "OK", "ON"}
            << QList<QColor>{Green, Green, Green, Blue};
        // Sensor 1 has no usable number and four others are at 25, which leaves -5. A plain
        // maximum would show 25.00, and one that starts from 0 would show 0.00.
        QTest::newRow("a number no sensor gives is left out")
            << QStringList{"none", "25", "25", "-5", "25", "25"} << false << "on"
            << "ok"
            << "ok" << QStringList{QString::fromUtf8(" -5.00\u00B0C "), "OK", "OK", "ON"}
            << QList<QColor>{Green, Green, Green, Blue};
        // 40.125 has an exact binary form, so this is a true tie: it must go up to 40.13, where
        // rounding half to even would give 40.12.
        QTest::newRow("rounded to two places")
            << QStringList{"26", "24.25", "40.125", "25", "12", "39"} << false << "on"
            << "ok"
            << "ok" << QStringList{QString::fromUtf8(" 40.13\u00B0C "), "OK", "OK", "ON"}
            << QList<QColor>{Green, Green, Green, Blue};
        // Only the word changes when the fans are off; the colour of that cell stays blue.
        QTest::newRow("fans off") << Warm << false << "off"
                                  << "ok"
                                  << "ok" << QStringList{warm, "OK", "OK", "OFF"}
                                  << QList<QColor>{Green, Green, Green, Blue};
        QTest::newRow("fan 1 failed") << Warm << false << "on"
                                      << "failed"
                                      << "ok" << QStringList{warm, "Failed", "OK", "ON"}
                                      << QList<QColor>{Green, Red, Green, Blue};
        // The two fans are not treated alike: a failed fan 1 reads "Failed" in red, a failed fan 2
        // "Failed/Not available" in black.
        QTest::newRow("fan 2 failed") << Warm << false << "on"
                                      << "ok"
                                      << "failed" << QStringList{warm, "OK", "Failed/Not available", "ON"}
                                      << QList<QColor>{Green, Green, Black, Blue};
        QTest::newRow("fans not fitted") << Warm << false << "on"
                                         << "absent"
                                         << "absent" << QStringList{warm, "Not available", "Not available", "ON"}
                                         << QList<QColor>{Green, Black, Black, Blue};
    }
    void readingIntoCells()
    {
        QFETCH(QStringList, sensors);
        QFETCH(bool, heat);
        QFETCH(QString, fans);
        QFETCH(QString, fan1);
        QFETCH(QString, fan2);
        // The grid comes first because the formatting writes into it on later calls, and locals
        // are destroyed in reverse order.
        FanGridModel grid;
        FanGridFormatting formatting(grid);
        formatting.show(withFans(readingOf(sensors, heat), fans, fan1, fan2));

        // The layout and the headings do not depend on the reading, so the same values are
        // expected for each data row.
        QCOMPARE(grid.layout().rows, 4);
        QCOMPARE(grid.layout().columns, 2);
        QCOMPARE(grid.layout().columnAlignment,
                 (QVector<CellAlignment>{CellAlignment::LeftBottom, CellAlignment::CenterCenter}));
        QCOMPARE(grid.layout().columnShares, (QVector<double>{0.5, 0.5}));
        QCOMPARE(grid.layout().columnExtraTwips, (QVector<int>{130, -230}));
        QCOMPARE(texts(grid, 0), (QStringList{"Temperature", "Fan1 operation", "Fan2 operation", "Fans state"}));
        // A default QColor is invalid, which here means that the heading has no colour of its own.
        for (const auto& row : grid.cells())
            QVERIFY(!row.at(0).color.isValid());
        QFETCH(QStringList, shown);
        QCOMPARE(texts(grid, 1), shown);
        QFETCH(QList<QColor>, shownColors);
        QCOMPARE(colors(grid), shownColors);
    }

    // What a reading does not speak about keeps what the grid showed the second before.
    void cellsTheReadingDoesNotSpeakAboutStay()
    {
        FanGridModel grid;
        FanGridFormatting formatting(grid);
        formatting.show(
            withFans(readingOf(Warm, false), QStringLiteral("off"), QStringLiteral("failed"), QStringLiteral("ok")));
        // The null string and the two "unknown" words speak about no fan cell, so only the
        // temperature may move, from 30.50 to 41.00.
        formatting.show(withFans(readingOf({"41", "25", "25", "25", "25", "25"}, false), QString(),
                                 QStringLiteral("unknown"), QStringLiteral("unknown")));
        QCOMPARE(texts(grid, 1), (QStringList{QString::fromUtf8(" 41.00\u00B0C "), "Failed", "OK", "OFF"}));
        QCOMPARE(colors(grid), (QList<QColor>{Green, Red, Green, Blue}));

        // Fans that gave no numbers: nothing of the grid changes, the temperature neither.
        ChassisReading unanswered = readingOf({"50", "25", "25", "25", "25", "25"}, false);
        // Shown without withFans(), so the 50 must not replace the 41.00 from the reading before.
        formatting.show(unanswered);
        QCOMPARE(texts(grid, 1).first(), QString::fromUtf8(" 41.00\u00B0C "));
    }

    void chassisWithoutFans()
    {
        FanGridModel grid;
        FanGridFormatting formatting(grid);
        // Both spies have to exist before showChassisWithoutFans(), since a spy records only what
        // is emitted after it was made.
        QSignalSpy height(&formatting, &FanGridFormatting::gridHeightRequested);
        QSignalSpy heading(&formatting, &FanGridFormatting::temperatureLabelVisibilityChanged);
        formatting.showChassisWithoutFans();
        ChassisReading reading = readingOf(Warm, false);
        // With noFans set the temperature is shown even though the fans did not answer, unlike the
        // unanswered reading in the test above.
        reading.noFans = true;
        formatting.show(reading);
        QCOMPARE(grid.layout().rows, 1);
        QCOMPARE(texts(grid, 0), QStringList{"Temperature"});
        QCOMPARE(texts(grid, 1), QStringList{QString::fromUtf8(" 30.50\u00B0C ")});
        QCOMPARE(height.count(), 1);
        QCOMPARE(height.first(), (QVariantList{400, 300}));
        QCOMPARE(heading.count(), 1);
        QVERIFY(!formatting.temperatureLabelVisible());

        QSignalSpy restored(&formatting, &FanGridFormatting::fanGridRestored);
        formatting.forgetChassis();
        QCOMPARE(restored.count(), 1);
        QVERIFY(formatting.temperatureLabelVisible());
    }

    void notSupported()
    {
        FanGridModel grid;
        FanGridFormatting formatting(grid);
        formatting.show(
            withFans(readingOf(Warm, false), QStringLiteral("on"), QStringLiteral("ok"), QStringLiteral("ok")));
        // The grid already has four rows and two columns here, so the checks below prove that it
        // shrinks to one cell.
        formatting.showNotSupported();
        QCOMPARE(grid.layout().rows, 1);
        QCOMPARE(grid.layout().columns, 1);
        QCOMPARE(grid.layout().columnAlignment, QVector<CellAlignment>{CellAlignment::CenterCenter});
        QCOMPARE(grid.layout().columnShares, QVector<double>{1.0});
        QCOMPARE(grid.layout().columnExtraTwips, QVector<int>{-100});
        QCOMPARE(grid.cells().size(), 1);
        QCOMPARE(grid.cell(0, 0).text, QStringLiteral("Not Supported"));
        QVERIFY(!grid.cell(0, 0).color.isValid());
    }

    // The overheat warning blinks with the readings, also those whose fans gave no numbers.
    void warningBlinksWhileOverheating()
    {
        FanGridModel grid;
        FanGridFormatting formatting(grid);
        QList<bool> seen;
        // While heat lasts the warning toggles: shown, hidden, shown. The reading without heat
        // hides it, and the next one with heat starts at shown again.
        for (bool heat : {true, true, true, false, true}) {
            ChassisReading reading = readingOf(Warm, heat);
            formatting.show(reading);
            seen << formatting.alarmVisible();
        }
        QCOMPARE(seen, (QList<bool>{true, false, true, false, true}));
        formatting.forgetChassis();
        QVERIFY(!formatting.alarmVisible());
        QVERIFY(grid.cells().isEmpty());
    }
};

// No QGuiApplication is made, so nothing tested here may create a widget or a window.
QTEST_GUILESS_MAIN(TestFanGridFormatting)
#include "tst_fan_grid_formatting.moc"
