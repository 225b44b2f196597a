#pragma once

#include <QObject>
#include <QTimer>

#include "engine/ChassisReading.h"
#include "engine/service/SessionView.h"

// The once-a-second poll (Timer1): keeps the buttons in line with the connection, checks the
// link, and reads the heat alarm, temperatures and fans as numbers. It needs no window: what a
// window shows of a reading, and how it blinks, is the window's own.
class StatusPoll : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervalMs = 1000;

    explicit StatusPoll(AppCore& core, QObject* parent = nullptr);
    explicit StatusPoll(SessionView core, QObject* parent = nullptr) : StatusPoll(core.session(), parent) {}

    QTimer& timer() { return timer_; }
    void start() { timer_.start(); }
    void stop() { timer_.stop(); }
    bool isRunning() const { return timer_.isActive(); }

    // One tick; the timer calls it, tests call it directly.
    void tick();
    // The buttons' part of a tick alone: after a log-in they follow the new profile at once.
    void applyButtonRules();

signals:
    // Each tick's readings as numbers, whatever the window makes of them: sent for every tick
    // whose heat alarm reads as a number, never for one that lost the chassis before that.
    void sampled(const ChassisReading& reading);
    // The chassis answers its link check but does not know the heat alarm query.
    void heatAlarmUnsupported();
    // A tick of a chassis that has no fans (it is not asked about them), before its replies.
    void chassisWithoutFans();
    // notConnected: the status shows "Not Connected" (keys read "No Switch",
    // the chassis buttons are off); profileManagement: "Profile Management" may be used.
    void buttonsUpdated(bool notConnected, bool profileManagement);

private:
    bool linkStillThere();
    // After a reply that is no number: whether the chassis still answers (else it is lost now).
    bool answersWithoutSupporting();
    QString query(const char* command);
    // FanState?, FanAlarm? and, for a known alarm code, which fans are fitted.
    void readFans(ChassisReading& reading, const QString& fanState, const QString& fanAlarm);

    AppCore& core_;
    QTimer timer_;
    bool running_ = false;
    bool recheckedLink_ = false;  // a query of this tick went unanswered and the link was checked again
};
