#include "engine/StatusPoll.h"

#include "base/NumericText.h"
#include "engine/AppCore.h"
#include "engine/ChassisLoss.h"
#include "engine/FanStatusRules.h"
#include "engine/LogInDecision.h"
#include "link/LinkContract.h"
#include "model/Palette.h"

using namespace FanStatusRules;

namespace {

const QString NotConnected = QStringLiteral("Not Connected");
const QColor Red{255, 0, 0};
const QColor Black{0, 0, 0};
const char* const SensorQueries[6] = {"TS0?", "TS1?", "TS2?", "TS3?", "TS4?", "TS5?"};
const char* const RowTitles[4] = {"Temperature", "Fan1 operation", "Fan2 operation", "Fans state"};

// Runs `fn` unless a tick is already running: a message box shown inside a
// tick lets the timer fire again, and ticks must not nest.
class TickGuard {
public:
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

    const QString heat = query("HeatAlarm?");
    QString sensors[6];
    for (int i = 0; i < 6; ++i)
        sensors[i] = query(SensorQueries[i]);
    const float temperature = highestTemperature(sensors);

    QString fanState;
    QString fanAlarm;
    if (isSet(core_.chassis.NoFans)) {
        fanState = QStringLiteral("1");
        fanAlarm = QStringLiteral("0");
        setTemperatureLabelVisible(false);
        emit gridHeightRequested(400, 300);
    } else {
        fanState = query("FanState?");
        fanAlarm = query("FanAlarm?");
    }

    // Lost during this tick: the empty replies say nothing of the chassis, whose grid keeps its last values.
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
        showNotSupported();
        return;
    }
    setAlarmVisible(valueOf(heat) == 1 ? !alarmVisible_ : false);
    if (!isNumeric(fanState)) {
        if (answersWithoutSupporting())
            core_.log.WriteLog(QStringLiteral("Error: StateAlarm function is not supported"), true);
        return;
    }
    if (!isNumeric(fanAlarm)) {
        if (answersWithoutSupporting())
            core_.log.WriteLog(QStringLiteral("Error: FanAlarm function is not supported"), true);
        return;
    }
    drawGrid(heat, temperature, fanState, fanAlarm);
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

void StatusPoll::showNotSupported()
{
    FanGridModel::Layout layout;
    layout.rows = 1;
    layout.columns = 1;
    layout.columnAlignment = {CellAlignment::CenterCenter};
    layout.columnShares = {1.0};
    layout.columnExtraTwips = {-100};
    core_.fanGrid.show(layout, {{FanGridCell{QStringLiteral("Not Supported"), {}}}});
}

void StatusPoll::drawGrid(const QString& heat, float temperature, const QString& fanState, const QString& fanAlarm)
{
    const bool noFans = isSet(core_.chassis.NoFans);
    FanGridModel::Layout layout;
    layout.rows = noFans ? 1 : 4;
    layout.columns = 2;
    layout.columnAlignment = {CellAlignment::LeftBottom, CellAlignment::CenterCenter};
    layout.columnShares = {0.5, 0.5};
    layout.columnExtraTwips = {130, -230};

    // Cells the replies do not speak about keep what they showed last second.
    QVector<QVector<FanGridCell>> cells = core_.fanGrid.cells();
    cells.resize(layout.rows);
    for (int r = 0; r < layout.rows; ++r) {
        cells[r].resize(2);
        cells[r][0] = FanGridCell{QString::fromLatin1(RowTitles[r]), {}};
    }

    const bool overheat = valueOf(heat) == 1;
    cells[0][1] = FanGridCell{temperatureText(temperature, overheat), overheat ? Red : Palette::OkColor};

    if (!noFans) {
        const FanAlarm alarm = decodeFanAlarm(fanAlarm);
        if (alarm.known()) {
            const bool fan1Fitted = !query(":FANS:FAN1EXIST?").startsWith(QLatin1Char('0'));
            const bool fan2Fitted = !query(":FANS:FAN2EXIST?").startsWith(QLatin1Char('0'));
            if (!fan1Fitted)
                cells[1][1] = {QStringLiteral("Not available"), Black};
            else if (alarm.fan1 == FanReport::Ok)
                cells[1][1] = {QStringLiteral("OK"), Palette::OkColor};
            else
                cells[1][1] = {QStringLiteral("Failed"), Red};
            if (!fan2Fitted)
                cells[2][1] = {QStringLiteral("Not available"), Black};
            else if (alarm.fan2 == FanReport::Ok)
                cells[2][1] = {QStringLiteral("OK"), Palette::OkColor};
            else
                cells[2][1] = {QStringLiteral("Failed/Not available"), Black};
        }
        const double state = valueOf(fanState);
        if (state == 1)
            cells[3][1].text = QStringLiteral("ON");
        else if (state == 0)
            cells[3][1].text = QStringLiteral("OFF");
        cells[3][1].color = Palette::ConnectedColor;
    }
    core_.fanGrid.show(layout, cells);
}

void StatusPoll::forgetChassis()
{
    setAlarmVisible(false);
    setTemperatureLabelVisible(true);
    emit fanGridRestored();
}

void StatusPoll::setAlarmVisible(bool visible)
{
    if (alarmVisible_ == visible)
        return;
    alarmVisible_ = visible;
    emit alarmVisibilityChanged(visible);
}

void StatusPoll::setTemperatureLabelVisible(bool visible)
{
    if (temperatureLabelVisible_ == visible)
        return;
    temperatureLabelVisible_ = visible;
    emit temperatureLabelVisibilityChanged(visible);
}
