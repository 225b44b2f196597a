#pragma once

#include "engine/service/SessionView.h"

#include <QWidget>

class FanGridFormatting;
class FanGridView;
class QLabel;
class QPushButton;
class StatusGridView;
class StatusPoll;

// The right column of the main window: the status grid, the temperature and
// fans grid, and the overheat warning (LabelAlarm). The grid and the warning
// show what the status poll reads.
class StatusColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* AlarmText =
        "  The device temperature is too high !   Check fans and ambient temperature !";

    explicit StatusColumn(SessionView core, QWidget* parent = nullptr);

    StatusGridView* statusGrid() const { return statusGrid_; }
    // "Cancel" beside the activity text: shown while a status refresh runs (Escape does the same).
    QPushButton* cancelRefreshButton() const { return cancelRefresh_; }
    FanGridView* fanGrid() const { return fanGrid_; }

    // The temperature and fans grid and the warning show this poll's readings.
    void follow(const StatusPoll& poll);
    // Before another chassis is chosen: nothing of this one's alarm or fan layout stays.
    void forgetChassis();

    void setAlarmVisible(bool visible);
    // What the chassis is busy with, else why the last refresh could not read the switches.
    void showActivity();
    void setTemperatureLabelVisible(bool visible);
    void setFanGridHeight(int gridTwips, int firstRowTwips);
    // The fan grid's own height and row height, as before a chassis without fans shrank it.
    void restoreFanGrid();

private:
    SessionView core_;
    FanGridFormatting* formatting_;
    QLabel* activity_;
    QPushButton* cancelRefresh_;
    StatusGridView* statusGrid_;
    FanGridView* fanGrid_;
    QLabel* temperatureLabel_;
    QLabel* alarm_;
    int fanRowHeight_ = 0;  // the fan grid's row height before any chassis changed it
};
