#pragma once

#include <QObject>

#include "model/FanGridModel.h"

struct ChassisReading;
class StatusPoll;

// What the temperature and fans grid and the overheat warning make of the poll's readings: the
// cells' texts and colours, the grid's layout, the warning's blink, and the heading and height of
// the grid for a chassis without fans. Holds no widget; the status column follows its signals.
class FanGridFormatting : public QObject {
    Q_OBJECT
public:
    explicit FanGridFormatting(FanGridModel& grid, QObject* parent = nullptr);

    // Shows what `poll` reads from now on.
    void follow(const StatusPoll& poll);

    // One reading into the grid; cells the reading does not speak about keep what they showed.
    void show(const ChassisReading& reading);
    // The chassis does not know the heat alarm: one cell, "Not Supported".
    void showNotSupported();
    // The heading goes and the grid shrinks to its temperature row.
    void showChassisWithoutFans();
    // Before another chassis is chosen: nothing of this one's alarm, and the fan rows back with
    // their heading until the new one reports that it has no fans.
    void forgetChassis();

    bool alarmVisible() const { return alarmVisible_; }
    bool temperatureLabelVisible() const { return temperatureLabelVisible_; }

    // The highest temperature as the grid shows it: sensors reading exactly 25 (not fitted) and
    // impossible numbers are left out, a sensor that gave no number counts as 0; 25 when every
    // sensor was left out.
    static float shownTemperature(const ChassisReading& reading);
    static QString temperatureText(float temperature, bool overheat);

signals:
    void alarmVisibilityChanged(bool visible);
    void temperatureLabelVisibilityChanged(bool visible);
    // The grid's height and first row's height in twips.
    void gridHeightRequested(int gridTwips, int firstRowTwips);
    void fanGridRestored();

private:
    void setAlarmVisible(bool visible);
    void setTemperatureLabelVisible(bool visible);

    FanGridModel& grid_;
    bool alarmVisible_ = false;
    bool temperatureLabelVisible_ = true;
};
