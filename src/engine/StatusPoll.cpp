#include "engine/StatusPoll.h"

#include "base/NumericText.h"
#include "engine/AppCore.h"
#include "engine/ChassisLoss.h"
#include "engine/FanStatusRules.h"
#include "engine/LogInDecision.h"
#include "link/LinkContract.h"

using namespace FanStatusRules;

namespace {

const QString NotConnected = QStringLiteral("Not Connected");
const char* const SensorQueries[6] = {"TS0?", "TS1?", "TS2?", "TS3?", "TS4?", "TS5?"};

// Runs `fn` unless a tick is already running: a message box shown inside a
// tick lets the timer fire again, and ticks must not nest.
class TickGuard {
public:
    // entered_ records the old flag before the body sets it. In a nested tick the flag is already
    // true, so entered_ is false and the destructor leaves the flag for the outer tick to clear.
    explicit TickGuard(bool& running) : running_(running), entered_(!running) { running_ = true; }
    ~TickGuard()
    {
        if (entered_)
            running_ = false;
    }
    bool entered() const { return entered_; }

private:
    bool& running_;
    bool entered_;
};

double valueOf(const QString& reply)
{
    return NumericText::leadingNumber(reply);
}

}

StatusPoll::StatusPoll(AppCore& core, QObject* parent) : QObject(parent), core_(core)
{
    timer_.setObjectName(QStringLiteral("Timer1"));
    timer_.setInterval(IntervalMs);
    // Only connects the timer; ticks begin when start() is called.
    connect(&timer_, &QTimer::timeout, this, &StatusPoll::tick);
}

void StatusPoll::tick()
{
    TickGuard guard(running_);
    if (!guard.entered())
        return;

    applyButtonRules();
    recheckedLink_ = false;
    ConnectionState& conn = core_.conn;
    if (isSet(conn.DemoMode) || !isSet(conn.IsConnected))
        return;
    // The operator's exchange (or a refresh) holds the poll's link: try again next second.
    if (core_.router.linkBusy(CommandEngine::PollChannel))
        return;
    if (!linkStillThere())
        return;

    ChassisReading reading;
    reading.time = QDateTime::currentDateTimeUtc();
    const QString heat = query("HeatAlarm?");
    for (int i = 0; i < 6; ++i) {
        const SensorReply sensor = readSensor(query(SensorQueries[i]));
        reading.temperatures[i] = sensor.celsius;
        reading.sensorSilent[i] = sensor.silent;
    }

    reading.noFans = isSet(core_.chassis.NoFans);
    QString fanState;
    QString fanAlarm;
    if (reading.noFans) {
        reading.fan1Fitted = false;
        reading.fan2Fitted = false;
        emit chassisWithoutFans();
    } else {
        fanState = query("FanState?");
        fanAlarm = query("FanAlarm?");
    }

    // Lost during this tick: the empty replies say nothing of the chassis, so no reading (the window
    // keeps its last values).
    if (!isSet(conn.IsConnected))
        return;
    // An Ethernet chassis that answers its link check but not the heat alarm: no reading either
    // (not -1 °C).
    if (isSet(conn.EthernetMode) && heat == QLatin1String(EthernetNoAnswer))
        return;
    if (!isNumeric(heat)) {
        if (!answersWithoutSupporting())
            return;
        core_.log.WriteLog(QStringLiteral("Error: HeatAlarm function is not supported"), true);
        emit heatAlarmUnsupported();
        return;
    }
    reading.heatAlarm = valueOf(heat) == 1;
    if (!reading.noFans) {
        if (!isNumeric(fanState)) {
            if (answersWithoutSupporting())
                core_.log.WriteLog(QStringLiteral("Error: StateAlarm function is not supported"), true);
        } else if (!isNumeric(fanAlarm)) {
            if (answersWithoutSupporting())
                core_.log.WriteLog(QStringLiteral("Error: FanAlarm function is not supported"), true);
        } else {
            readFans(reading, fanState, fanAlarm);
        }
    }
    emit sampled(reading);
}

void StatusPoll::readFans(ChassisReading& reading, const QString& fanState, const QString& fanAlarm)
{
    reading.fansAnswered = true;
    const double state = valueOf(fanState);
    if (state == 1)
        reading.fansOn = true;
    else if (state == 0)
        reading.fansOn = false;
    const FanAlarm alarm = decodeFanAlarm(fanAlarm);
    if (!alarm.known())
        return;  // which fans are fitted is not asked either
    reading.fan1Fitted = !query(":FANS:FAN1EXIST?").startsWith(QLatin1Char('0'));
    reading.fan2Fitted = !query(":FANS:FAN2EXIST?").startsWith(QLatin1Char('0'));
    if (reading.fan1Fitted)
        reading.fan1Failed = alarm.fan1 == FanReport::Failed;
    if (reading.fan2Fitted)
        reading.fan2Failed = alarm.fan2 == FanReport::Failed;
}

bool StatusPoll::answersWithoutSupporting()
{
    // A reply that is no number comes from a chassis that does not know the query, or from a
    // link that has no chassis behind it any more (a closed or refused session gives an empty
    // reply, not "-1"). Only a chassis that still answers its link check is "Not Supported".
    return linkStillThere();
}

void StatusPoll::applyButtonRules()
{
    const bool notConnected = core_.display.connectionStatus() == NotConnected;
    // Profile management needs both a connection and the right given by the login.
    emit buttonsUpdated(notConnected, !notConnected && MayManageProfile(core_.login));
}

bool StatusPoll::linkStillThere()
{
    ConnectionState& conn = core_.conn;
    if (isSet(conn.EthernetMode)) {
        conn.CurrentSN = core_.router.ethernetLinkFor(CommandEngine::PollChannel).GetSN();
        if (conn.CurrentSN.isEmpty() || conn.CurrentSN == QLatin1String(EthernetNoAnswer)
            || ChassisLoss::sshSessionBroke(core_)) {
            // The window shows the chassis gone before the message waits for the operator.
            conn.EthernetMode = False;
            core_.showDisconnect();
            applyButtonRules();
            core_.prompt.ask(QStringLiteral("Device is not found!"), PromptIcon::None, PromptButtons::Ok);
            return false;
        }
        return true;
    }
    if (isSet(conn.UniversalFirmware))
        return false;  // this firmware is never polled
    if (!core_.links.usb().Check_Connection()) {
        core_.showDisconnect();
        applyButtonRules();
        core_.prompt.ask(QStringLiteral("Device is not found!"), PromptIcon::None, PromptButtons::Ok);
        return false;
    }
    return true;
}

QString StatusPoll::query(const char* command)
{
    // Once the link dropped during this tick, the remaining queries are not sent.
    if (!isSet(core_.conn.IsConnected))
        return {};
    const QString reply = core_.RunCommand(CommandEngine::PollChannel, QString::fromLatin1(command), false);
    // A chassis that stopped answering after the link check is found gone now, not after every
    // remaining query has waited out its own time-out; one that answers the check goes on.
    if (!recheckedLink_ && ChassisLoss::unanswered(core_, reply)) {
        recheckedLink_ = true;
        linkStillThere();
    }
    return reply;
}
