/*
 * Turns chassis readings into the contents and layout of the temperature and fans grid, and into
 * signals for the overheat warning, the heading and the grid's height. follow() wires the poll's
 * signals to three handlers; two of them push a layout with its cells into the FanGridModel, while
 * the third only emits signals. The alarm and heading flags are kept here and announced when they
 * change. forgetChassis() puts them back before another chassis is chosen.
 */
#include "ui/main/FanGridFormatting.h"

#include "engine/ChassisReading.h"
#include "engine/StatusPoll.h"
#include "model/Palette.h"

namespace {

const QColor Red{255, 0, 0};
const QColor Black{0, 0, 0};
const char* const RowTitles[4] = {"Temperature", "Fan1 operation", "Fan2 operation", "Fans state"};

// Whether the fan is fitted is decided first, so an unfitted fan reads "Not available" whatever
// its failure flag holds.
FanGridCell fanCell(bool fitted, const std::optional<bool>& failed, const FanGridCell& kept,
                    const FanGridCell& failedCell)
{
    if (!fitted)
        return {QStringLiteral("Not available"), Black};
    if (!failed)
        return kept;  // an alarm code that says nothing of the fans
    return *failed ? failedCell : FanGridCell{QStringLiteral("OK"), Palette::OkColor};
}

}

FanGridFormatting::FanGridFormatting(FanGridModel& grid, QObject* parent) : QObject(parent), grid_(grid) {}

void FanGridFormatting::follow(const StatusPoll& poll)
{
    connect(&poll, &StatusPoll::sampled, this, &FanGridFormatting::show);
    connect(&poll, &StatusPoll::heatAlarmUnsupported, this, &FanGridFormatting::showNotSupported);
    connect(&poll, &StatusPoll::chassisWithoutFans, this, &FanGridFormatting::showChassisWithoutFans);
}

float FanGridFormatting::shownTemperature(const ChassisReading& reading)
{
    // -99 is both the starting floor and the mark for "no sensor counted". Readings of 25, 31.5
    // and a silent sensor give 31.5: the 25 is skipped and the silent one enters as 0. If all
    // sensors are silent the result is 0, not 25.
    float highest = -99.0f;
    for (std::size_t i = 0; i < reading.temperatures.size(); ++i) {
        double celsius = 0.0;
        if (reading.temperatures[i])
            celsius = *reading.temperatures[i];
        else if (!reading.sensorSilent[i])
            continue;
        const float value = static_cast<float>(celsius);
        if (value == 25.0f)
            continue;
        if (value > highest)
            highest = value;
    }
    return highest == -99.0f ? 25.0f : highest;
}

QString FanGridFormatting::temperatureText(float temperature, bool overheat)
{
    const QString value = QString::number(static_cast<double>(temperature), 'f', 2);
    if (overheat)
        return QStringLiteral("Overheat ( ") + value + QStringLiteral("\u00B0C )");
    return QLatin1Char(' ') + value + QStringLiteral("\u00B0C ");
}

void FanGridFormatting::show(const ChassisReading& reading)
{
    // A missing alarm answer counts as no overheat. The warning is handled before the early return
    // below, so it goes on blinking when the fans do not answer.
    const bool overheat = reading.heatAlarm.value_or(false);
    // While the chassis reports overheating the warning blinks, one second on, one off.
    setAlarmVisible(overheat ? !alarmVisible_ : false);
    // Fans that did not answer with numbers: the grid stays as it was.
    if (!reading.noFans && !reading.fansAnswered)
        return;

    FanGridModel::Layout layout;
    layout.rows = reading.noFans ? 1 : 4;
    layout.columns = 2;
    layout.columnAlignment = {CellAlignment::LeftBottom, CellAlignment::CenterCenter};
    layout.columnShares = {0.5, 0.5};
    layout.columnExtraTwips = {130, -230};

    // Cells the reading does not speak about keep what they showed last second.
    QVector<QVector<FanGridCell>> cells = grid_.cells();
    // The model may hold fewer rows, such as the single "Not Supported" cell; resizing adds
    // default cells, so the indexing below stays in range.
    cells.resize(layout.rows);
    for (int r = 0; r < layout.rows; ++r) {
        cells[r].resize(2);
        cells[r][0] = FanGridCell{QString::fromLatin1(RowTitles[r]), {}};
    }
    cells[0][1] = FanGridCell{temperatureText(shownTemperature(reading), overheat), overheat ? Red : Palette::OkColor};

    if (!reading.noFans) {
        cells[1][1] = fanCell(reading.fan1Fitted, reading.fan1Failed, cells[1][1], {QStringLiteral("Failed"), Red});
        cells[2][1] = fanCell(reading.fan2Fitted, reading.fan2Failed, cells[2][1],
                              {QStringLiteral("Failed/Not available"), Black});
        // An unknown state leaves the old ON or OFF text in place.
        if (reading.fansOn)
            cells[3][1].text = *reading.fansOn ? QStringLiteral("ON") : QStringLiteral("OFF");
        cells[3][1].color = Palette::ConnectedColor;
    }
    grid_.show(layout, cells);
}

void FanGridFormatting::showNotSupported()
{
    FanGridModel::Layout layout;
    layout.rows = 1;
    layout.columns = 1;
    layout.columnAlignment = {CellAlignment::CenterCenter};
    layout.columnShares = {1.0};
    layout.columnExtraTwips = {-100};
    grid_.show(layout, {{FanGridCell{QStringLiteral("Not Supported"), {}}}});
}

void FanGridFormatting::showChassisWithoutFans()
{
    setTemperatureLabelVisible(false);
    emit gridHeightRequested(400, 300);
}

void FanGridFormatting::forgetChassis()
{
    setAlarmVisible(false);
    setTemperatureLabelVisible(true);
    emit fanGridRestored();
}

void FanGridFormatting::setAlarmVisible(bool visible)
{
    // Repeated calls with the same value emit nothing, so listeners hear only real changes.
    if (alarmVisible_ == visible)
        return;
    alarmVisible_ = visible;
    emit alarmVisibilityChanged(visible);
}

void FanGridFormatting::setTemperatureLabelVisible(bool visible)
{
    if (temperatureLabelVisible_ == visible)
        return;
    temperatureLabelVisible_ = visible;
    emit temperatureLabelVisibilityChanged(visible);
}
