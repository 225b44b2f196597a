/*
 * Opens a session over USB, Ethernet or the demo and turns front-end requests into commands for
 * the chassis. Each request, even one already refused for its arguments, goes through enqueue()
 * and a posted runNext(), which makes at most one exchange, judges the outcome and emits the
 * answer. scheduled_ keeps a single run posted, and exchanging_ marks the queue's own wait. Slot
 * values travel separately: readStatus() stores them in lastSlots_, and the constructor's handler
 * adds them to each poll reading before passing it on.
 */
#include "engine/service/ChassisService.h"

#include "engine/AppCore.h"
#include "engine/ChassisConfigReader.h"
#include "engine/ConnectionManager.h"
#include "engine/ConnectionOptions.h"
#include "engine/StartChecks.h"
#include "engine/StatusPoll.h"
#include "engine/StatusRefresh.h"
#include "engine/SwitchPanelRules.h"
#include "model/Palette.h"

using namespace SwitchPanelRules;

namespace {

// Demo is tested first, so it wins whatever the Ethernet flag says. A protocol other than HTTP or
// SSH reads as Telnet.
LinkKind linkOf(const ConnectionState& conn)
{
    if (isSet(conn.DemoMode))
        return LinkKind::Demo;
    if (!isSet(conn.EthernetMode))
        return LinkKind::Usb;
    switch (conn.EthProtocol) {
    case ProtocolHttp: return LinkKind::Http;
    case ProtocolSsh: return LinkKind::Ssh;
    default: return LinkKind::Telnet;
    }
}

bool connectDemo(AppCore& core)
{
    StartChecks::commonReset(core);
    StartChecks::acceptDemo(core);
    // What the main window does when the demo entry is selected.
    core.display.setModelName(QStringLiteral("KVX2"));
    core.display.setConnectionStatus(QStringLiteral("Demo Mode"), Palette::DemoColor);
    core.chassis.SwitchCount = 24;
    return true;
}

bool connectUsb(AppCore& core, ConnectionManager& manager, const QString& serial)
{
    StartChecks::commonReset(core);
    if (!StartChecks::acceptUsb(core, serial.trimmed()))
        return false;
    // As the main window does when the chassis' USB entry is selected.
    core.conn.CurrentSN = core.conn.StartUSBSN;
    manager.Connect_USB(core.conn.CurrentSN);
    return isSet(core.conn.IsConnected);
}

// `refused` is handed only to the acceptance check, so a session that passes the check but then
// fails to connect returns false with `refused` untouched. That difference is what
// connectRefused() reports.
bool connectEthernet(AppCore& core, ConnectionManager& manager, const StartChoice& choice, bool& refused)
{
    StartChecks::commonReset(core);
    EthernetChoiceInput input = ConnectionOptions::ethernetInput(choice);
    if (!StartChecks::acceptEthernet(core, input, &refused))
        return false;
    // As the main window does on its first showing after an Ethernet start.
    QString serial = core.conn.StartEthernetSN;
    manager.Connect_Ethernet(serial);
    return isSet(core.conn.IsConnected);
}

}

// The AppCore is built first because the manager and the poll are constructed on a reference to
// it; core_ must therefore stay declared before both, which also makes it the last of the three to
// be destroyed.
ChassisService::ChassisService(OperatorPrompt& prompt, ApplicationExit& exit, QObject* parent)
    : QObject(parent), core_(std::make_unique<AppCore>(prompt, exit)),
      manager_(std::make_unique<ConnectionManager>(*core_)), poll_(std::make_unique<StatusPoll>(*core_))
{
    qRegisterMetaType<CommandResult>();
    QObject::connect(poll_.get(), &StatusPoll::sampled, this, [this](const ChassisReading& polled) {
        ChassisReading reading = polled;
        reading.slotStates = lastSlots_;
        emit sampled(reading);
    });
    QObject::connect(&core_->engine, &CommandEngine::exchanged, this, &ChassisService::exchanged);
    // An exchange that held the queue back has ended: the next request may go.
    QObject::connect(&core_->engine, &CommandEngine::exchangesEnded, this, [this] {
        if (!queue_.isEmpty())
            schedule();
    });
}

ChassisService::~ChassisService()
{
    poll_->stop();
}

// The poll is stopped before the session changes under it and restarts only after success. A
// failed attempt leaves pollingWanted_ alone, so a later successful one starts the poll without
// another startPolling(). Kind::None attempts no connection and returns true.
bool ChassisService::connectChassis(const StartChoice& choice)
{
    poll_->stop();
    bool reached = true;
    connectRefused_ = false;
    lastSlots_.clear();  // another chassis' slots are never this one's
    switch (choice.kind) {
    case StartChoice::Kind::Demo: reached = connectDemo(*core_); break;
    case StartChoice::Kind::Usb: reached = connectUsb(*core_, *manager_, choice.usbSerial); break;
    case StartChoice::Kind::Ethernet: reached = connectEthernet(*core_, *manager_, choice, connectRefused_); break;
    case StartChoice::Kind::None: break;
    }
    if (reached && pollingWanted_)
        poll_->start();
    return reached;
}

void ChassisService::disconnectChassis()
{
    poll_->stop();
    lastSlots_.clear();
    StartChecks::commonReset(*core_);
    // The queue is emptied before the first answer goes out: a slot that calls send() while
    // handling `answered` then fills the new queue, and its request is not reported lost by this
    // loop. A request already being exchanged has left the queue and still gets its answer from
    // runNext().
    const QQueue<Request> waiting = std::exchange(queue_, {});
    for (const Request& request : waiting)
        emit answered(request.id,
                      {request.command, {}, CommandOutcome::Lost, QStringLiteral("the chassis was disconnected")});
}

void ChassisService::startPolling()
{
    // The wish is kept even with nothing connected; connectChassis() acts on it later.
    pollingWanted_ = true;
    if (isSet(core_->conn.IsConnected) || isSet(core_->conn.DemoMode))
        poll_->start();
}

void ChassisService::stopPolling()
{
    pollingWanted_ = false;
    poll_->stop();
}

int ChassisService::pollIntervalMs() const
{
    return poll_->timer().interval();
}

void ChassisService::setPollInterval(int ms)
{
    poll_->timer().setInterval(ms);
}

void ChassisService::pollNow()
{
    // Demo mode alone is not enough here, unlike in startPolling().
    if (isSet(core_->conn.IsConnected))
        poll_->tick();
}

quint64 ChassisService::send(const QString& text)
{
    return enqueue({0, text, Source::Typed, {}});
}

QString ChassisService::slotAddress(int slot) const
{
    return SlotAddressText(slot, core_->display.modelName());
}

// A slot outside 1 to MaxSlot is never looked up and counts as having an empty type. Problems are
// not returned but stored in the request, so the caller gets an id in either case and hears of the
// refusal through `answered`, in its turn.
quint64 ChassisService::setState(int slot, int state)
{
    const QString type = slot >= 1 && slot <= ChassisModel::MaxSlot ? core_->chassis.typeOf(slot) : QString();
    const PanelKind kind = panelFor(type);
    Request request{0, {}, Source::Switching, {}};
    if (kind == PanelKind::None || kind == PanelKind::Pellan) {
        request.problem = QStringLiteral("slot %1 has no switch states").arg(slot);
    } else {
        const StatePanelLayout& shape = panelShape(kind);
        if (state < shape.lowestState || state > shape.highestState)
            request.problem = QStringLiteral("a %1 has no state %2").arg(type).arg(state);
        else
            request.command = stateCommand(type, elementOfState(shape, state), slotAddress(slot));
    }
    return enqueue(request);
}

quint64 ChassisService::setAttenuation(int slot, double dB)
{
    const QString type = slot >= 1 && slot <= ChassisModel::MaxSlot ? core_->chassis.typeOf(slot) : QString();
    Request request{0, {}, Source::Switching, {}};
    // The value is turned into text with two decimals before it is judged, so 12.5 is passed on as
    // "12.50" and it is the rounded figure that is accepted or refused.
    const PellanSetting setting = pellanSetting(slotAddress(slot), QString::number(dB, 'f', 2));
    if (panelFor(type) != PanelKind::Pellan)
        request.problem = QStringLiteral("slot %1 is no attenuator").arg(slot);
    else if (!setting.accepted)
        request.problem = QStringLiteral("the attenuation lies outside ") + attenuationRange();
    else
        request.command = setting.command;
    return enqueue(request);
}

quint64 ChassisService::enqueue(Request request)
{
    // Ids start at 1, so 0 never names a queued request. As runNext() is only posted, the caller
    // has its id before the answer can be emitted.
    request.id = ++lastId_;
    queue_.enqueue(request);
    schedule();
    return request.id;
}

void ChassisService::schedule()
{
    // One posted run is enough for several requests: with two sent in a row, the second finds
    // scheduled_ set, and runNext() posts the next run itself after taking the first.
    if (scheduled_)
        return;
    scheduled_ = true;
    QMetaObject::invokeMethod(this, &ChassisService::runNext, Qt::QueuedConnection);
}

void ChassisService::runNext()
{
    // Cleared before the early return below; otherwise schedule() would take a run to be still
    // posted and the queue would never move again.
    scheduled_ = false;
    // Inside a wait (ours or another's): the end of that exchange schedules the queue again.
    if (exchanging_ || core_->engine.exchangeUnderWay() || queue_.isEmpty())
        return;
    const Request request = queue_.dequeue();
    CommandResult result;
    if (!request.problem.isEmpty()) {
        result = CommandResult::badInput(request.command, request.problem);
    } else {
        // Set for the whole exchange, because events can run during its wait and bring another
        // runNext() here; that one must leave the queue as it is.
        exchanging_ = true;
        const qint16 source = request.source == Source::Typed ? CommandEngine::ManualCommandSource : qint16(0);
        result = exchange(request.command, CommandEngine::MainChannel, true, source);
        exchanging_ = false;
    }
    // The next run is posted before the answer is emitted, so a slot that stays long in an event
    // loop of its own does not hold up the queue. Emitting last also means that no member is read
    // after a slot may have changed the state.
    if (!queue_.isEmpty())
        schedule();
    emit answered(request.id, result);
}

// Runs the command under the given source and then restores the previous one, so that later
// exchanges are not taken for this one's kind. The history counter is read before and after: if it
// has not moved, the last line belongs to an earlier command and must not be used to judge this
// one.
CommandResult ChassisService::exchange(const QString& command, qint16 channel, bool show, qint16 commandSource)
{
    const qint16 previousSource = core_->engine.CommandSource;
    core_->engine.CommandSource = commandSource;
    const quint64 linesBefore = core_->history.updateCount();
    const QString reply = core_->RunCommand(channel, command, show);
    core_->engine.CommandSource = previousSource;
    // The last history line, when the exchange wrote one.
    const bool wroteOne = core_->history.updateCount() != linesBefore;
    const QString written = wroteOne ? core_->history.lastLine().trimmed() : QString();
    return CommandResult::of(*core_, command, reply, written);
}

// Keeps the command source already in force and does not set exchanging_. The queue is held back
// by the engine's exchangeUnderWay() instead, and pendingCount() does not include this command.
CommandResult ChassisService::exchangeNow(qint16 channel, const QString& text, bool show)
{
    return exchange(text, channel, show, core_->engine.CommandSource);
}

bool ChassisService::readConfiguration(bool& answered)
{
    return ReadChassisConfig(*core_, answered);
}

StatusRefreshOutcome ChassisService::readStatus()
{
    core_->statusGrid.redraw({});
    const StatusRefreshOutcome outcome = UpdateStatusGrid(*core_);
    // Rebuilt from this outcome alone, so a slot that gave neither state nor count this time drops
    // out of later poll readings instead of keeping an old value.
    lastSlots_.clear();
    for (const SlotRefresh& slot : outcome.bySlot)
        if (slot.state || slot.count)
            lastSlots_.append({slot.slot, slot.state, slot.count});
    return outcome;
}

QString ChassisService::refreshProblem() const
{
    return core_->activity.refreshProblem();
}

void ChassisService::setReplyWaitMs(int ms)
{
    core_->links.setReplyWaitMs(ms);
}

ChassisSnapshot ChassisService::snapshot() const
{
    const AppCore& core = *core_;
    ChassisSnapshot shot;
    shot.model = core.display.modelName();
    // Over Ethernet the connection state keeps the chassis' reply as it came ("SN=<serial>" after
    // each poll); a front end names the chassis by its bare serial number, as the USB side does.
    shot.serial = core.conn.CurrentSN.trimmed();
    if (shot.serial.startsWith(QLatin1String("SN=")))
        shot.serial = shot.serial.mid(3);
    shot.slotCount = core.chassis.SwitchCount;
    shot.link = linkOf(core.conn);
    shot.connected = isSet(core.conn.IsConnected) || isSet(core.conn.DemoMode);
    // The list stops at MaxSlot even if the chassis reports more slots, while slotCount keeps the
    // reported number; the two can differ.
    for (int slot = 1; slot <= std::min<int>(shot.slotCount, ChassisModel::MaxSlot); ++slot) {
        ChassisSnapshot::Slot entry;
        entry.slot = slot;
        entry.type = core.chassis.typeOf(slot);
        entry.label = core.chassis.SwitchDisplayLabel(slot, shot.model);
        entry.state = core.chassis.currentState(slot);
        shot.slotList.append(entry);
    }
    return shot;
}
