#pragma once

#include <QObject>
#include <QTimer>

#include "engine/ChassisReading.h"

class AppCore;

// The main window's once-a-second poll (Timer1): keeps the buttons in line with
// the connection, checks the link, and reads the heat alarm, temperatures and
// fans into the temperature and fans grid. Windows follow its signals.
class StatusPoll : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervalMs = 1000;

    explicit StatusPoll(AppCore& core, QObject* parent = nullptr);

    QTimer& timer() { return timer_; }
    void start() { timer_.start(); }
    void stop() { timer_.stop(); }
    bool isRunning() const { return timer_.isActive(); }
    // Before another chassis is chosen: the overheat warning of this one goes.
    // A new chassis: nothing of the old one's alarm, and the fan rows back with their
    // heading until the new one reports that it has no fans.
    void forgetChassis();

    // One tick; the timer calls it, tests call it directly.
    void tick();
    // The buttons' part of a tick alone: after a log-in they follow the new profile at once.
    void applyButtonRules();

    bool alarmVisible() const { return alarmVisible_; }
    bool temperatureLabelVisible() const { return temperatureLabelVisible_; }

signals:
    // Each tick's readings as numbers, whatever the window makes of them.
    void sampled(const ChassisReading& reading);
    // notConnected: the status shows "Not Connected" (keys read "No Switch",
    // the chassis buttons are off); profileManagement: "Profile Management" may be used.
    void buttonsUpdated(bool notConnected, bool profileManagement);
    void alarmVisibilityChanged(bool visible);
    void fanGridRestored();
    void temperatureLabelVisibilityChanged(bool visible);
    // The grid's height and first row's height in twips (a chassis without fans).
    void gridHeightRequested(int gridTwips, int firstRowTwips);

private:
    bool linkStillThere();
    // After a reply that is no number: whether the chassis still answers (else it is lost now).
    bool answersWithoutSupporting();
    QString query(const char* command);
    void showNotSupported();
    void setAlarmVisible(bool visible);
    void setTemperatureLabelVisible(bool visible);
    void drawGrid(const QString& heat, float temperature, const QString& fanState, const QString& fanAlarm);

    AppCore& core_;
    QTimer timer_;
    bool running_ = false;
    bool recheckedLink_ = false;  // a query of this tick went unanswered and the link was checked again
    bool alarmVisible_ = false;
    bool temperatureLabelVisible_ = true;
};
