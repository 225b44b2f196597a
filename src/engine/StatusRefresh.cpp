#include "engine/StatusRefresh.h"

#include "engine/AppCore.h"
#include "engine/SlotStatusReply.h"
#include "model/Palette.h"
#include "model/SwitchTypes.h"

#include <QRandomGenerator>

namespace {

const QString NoAnswer = QString::fromLatin1(EthernetNoAnswer);

// Puts the main link back on the protocol it had, whatever way the refresh ends.
class ProtocolRestorer {
public:
    // Only a Telnet link is switched. For HTTP, SSH or no Ethernet link, link_ stays null and the
    // destructor changes nothing.
    explicit ProtocolRestorer(LinkSet& links)
    {
        if (links.hasEth() && links.eth().PreferedProtocol == ProtocolTelnet) {
            link_ = &links.eth();
            link_->PreferedProtocol = ProtocolHttp;  // the refresh's queries travel over HTTP
        }
    }
    ~ProtocolRestorer()
    {
        if (link_)
            link_->PreferedProtocol = ProtocolTelnet;
    }
    // Not copyable, because the destructor of a copy would put Telnet back while the refresh is
    // still running.
    ProtocolRestorer(const ProtocolRestorer&) = delete;
    ProtocolRestorer& operator=(const ProtocolRestorer&) = delete;

private:
    EthernetLink* link_ = nullptr;
};

qint16 demoStateOf(AppCore& core, int slot, const QString& typeName)
{
    const SwitchType* type = SwitchTypes::byName(typeName);
    // -1 tells readDemoSlot() to leave the state text empty.
    if (!type || !type->hasStates)
        return -1;
    // A reference into the stored table, so a port drawn below is kept and later refreshes show
    // the same one. The slot must be at least 1.
    qint16& demoState = core.engine.demo.DemoStates[static_cast<size_t>(slot - 1)];
    // The upper bound of bounded() is exclusive, hence the + 1: a highestState of 8 draws from 1
    // to 8.
    if (demoState == 0 && type->demoStartsOnAPort)
        demoState = static_cast<qint16>(QRandomGenerator::global()->bounded(1, type->highestState + 1));
    return demoState;
}

// Whether the chassis answered an exchange at all. It did not when the link reports no answer
// ("-1" from the network, "Failed"), when the exchange found the link lost, or when an SSH
// session could not be opened again. An empty reply from a chassis still connected is an
// answer: the one it gives to a query it does not recognise.
bool chassisAnswered(AppCore& core, const QString& reply)
{
    if (reply == QLatin1String("Failed"))
        return false;
    if (!isSet(core.conn.IsConnected))
        return false;
    if (!isSet(core.conn.EthernetMode))
        return true;
    if (reply == NoAnswer)
        return false;
    const EthernetLink& eth = core.links.eth();
    return !(reply.isEmpty() && eth.PreferedProtocol == ProtocolSsh && !isSet(eth.SshIsOpen));
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// One slot's reading.
struct SlotReading {
    SlotRefresh::Result result = SlotRefresh::Result::Read;
    QString reason;
    bool stateUsable = false;
    QString state;
    qint16 stateNumber = 0;
    QString counter = QStringLiteral("-");
    // A switch counted per port gave no state: its counter field cannot be chosen, and the
    // refresh ends here, as a run-time error in the loop would end it.
    bool endsRefresh = false;
    // The chassis did not answer one of the slot's queries: the refresh gives it up here.
    bool chassisSilent = false;
};

SlotReading readDemoSlot(AppCore& core, int slot, const QString& typeName)
{
    SlotReading reading;
    reading.stateUsable = true;
    const qint16 state = demoStateOf(core, slot, typeName);
    if (state >= 0) {
        reading.state = QString::number(state);
        reading.stateNumber = state;
    }
    return reading;
}

SlotReading notAnswered(const QString& query)
{
    SlotReading reading;
    reading.result = SlotRefresh::Result::NotAnswered;
    reading.reason = QStringLiteral("the chassis did not answer ") + quoted(query);
    reading.chassisSilent = true;
    return reading;
}

SlotReading readChassisSlot(AppCore& core, int slot, const QString& typeName)
{
    // A slot of no known type is still asked, as a plain switch.
    const SwitchType* type = SwitchTypes::byName(typeName);
    const QString prefix = CommandPrefix(typeName, SlotAddressText(slot, core.display.modelName()));
    const QString stateQuery = prefix + (type ? tableText(type->stateQuery) : QStringLiteral(":STATE?"));
    const QString stateReply = core.RunCommand(CommandEngine::MainChannel, stateQuery, false);
    if (!chassisAnswered(core, stateReply))
        return notAnswered(stateQuery);

    SlotReading reading;
    const QString state = SlotStatusReply::stateText(stateReply);
    const std::optional<qint16> number = SlotStatusReply::stateNumber(type, state);
    if (number) {
        reading.stateUsable = true;
        reading.state = state;
        reading.stateNumber = *number;
    } else {
        reading.result = SlotRefresh::Result::NoState;
        reading.reason = quoted(stateQuery)
            + (stateReply.isEmpty() ? QStringLiteral(" got an empty or \"Unrecognized\" reply")
                                    : QStringLiteral(" got no valid ")
                       + (typeName.isEmpty() ? QString() : typeName + QLatin1Char(' ')) + QStringLiteral("state"));
    }

    // A reply that gives no state is not a state 0: the counter is asked all the same.
    const CounterReply counter = type ? type->counter : CounterReply::Whole;
    const bool stateZeroIsPort = type && type->stateZeroIsPort;
    if (counter == CounterReply::None || (number && *number == 0 && !stateZeroIsPort))
        return reading;
    if (core.activity.refreshCancelRequested()) {
        reading.result = SlotRefresh::Result::NotAsked;
        reading.reason = QStringLiteral("not read: the refresh was cancelled");
        reading.endsRefresh = true;
        return reading;
    }
    const QString counterQuery = prefix + tableText(CounterQuery);
    const QString counters = core.RunCommand(CommandEngine::MainChannel, counterQuery, false);
    if (!chassisAnswered(core, counters)) {
        SlotReading silent = notAnswered(counterQuery);
        if (reading.stateUsable) {
            silent.result = SlotRefresh::Result::NoCounter;
            silent.stateUsable = true;
            silent.state = reading.state;
            silent.stateNumber = reading.stateNumber;
            silent.counter.clear();
        }
        return silent;
    }
    if (!number) {
        if (counter == CounterReply::FieldOfState)
            reading.endsRefresh = true;
        else
            reading.counter = SlotStatusReply::countFor(counter, counters, 0);
        return reading;
    }
    reading.counter = SlotStatusReply::countFor(counter, counters, *number);
    if (reading.counter.isEmpty()) {
        reading.result = SlotRefresh::Result::NoCounter;
        reading.reason = quoted(counterQuery) + QStringLiteral(" got no count for state ") + reading.state;
    }
    return reading;
}

QStringList gridRow(const ChassisModel& chassis, const QString& model, int slot, const StatusRecord& record)
{
    return {record.slot,  chassis.SwitchDisplayLabel(slot, model), chassis.typeOf(slot),
            record.state, chassis.PortLabel(slot, record.state),   record.counter};
}

QString slotText(bool demo, int slot)
{
    return demo ? QString::number(slot) : QStringLiteral("%1").arg(slot, 2, 10, QLatin1Char('0'));
}

QString notAskedReason(StatusRefreshOutcome::End end, int endSlot)
{
    switch (end) {
    case StatusRefreshOutcome::End::GaveUp:
        return QStringLiteral("not read: the chassis stopped answering at slot ") + slotText(false, endSlot);
    case StatusRefreshOutcome::End::EndedByRule:
        return QStringLiteral("not read: the refresh ended at slot ") + slotText(false, endSlot)
            + QStringLiteral(", which gave no state");
    case StatusRefreshOutcome::End::Cancelled: return QStringLiteral("not read: the refresh was cancelled");
    case StatusRefreshOutcome::End::Complete: break;
    }
    return {};
}

// Each row is shown as soon as its slot has been read, so that a slow chassis fills the
// grid row by row; rows not yet read show what the last refresh found. A refresh that ends
// early leaves the rows it did not read as they were, marked as not current.
StatusRefreshOutcome refreshRows(AppCore& core, ChassisActivity::Scope& busy)
{
    ChassisModel& chassis = core.chassis;
    const bool demo = isSet(core.conn.DemoMode);
    const int count = chassis.SwitchCount;
    const QString model = core.display.modelName();
    QVector<StatusRecord> table(count);
    StatusRefreshOutcome outcome;
    int endSlot = 0;

    core.activity.reportRefreshProgress(0, count);

    for (int r = 1; r <= count && r <= ChassisModel::SlotRows; ++r) {
        if (chassis.SlotTable[static_cast<size_t>(r - 1)].slotNumber.isEmpty())
            continue;
        const QString type = chassis.typeOf(r);
        SlotRefresh slot;
        slot.slot = r;
        slot.type = type;
        if (outcome.end == StatusRefreshOutcome::End::Complete && !demo && core.activity.refreshCancelRequested()) {
            outcome.end = StatusRefreshOutcome::End::Cancelled;
            endSlot = r;
        }
        if (outcome.end != StatusRefreshOutcome::End::Complete) {
            slot.reason = notAskedReason(outcome.end, endSlot);
            outcome.bySlot.append(slot);
            if (!type.isEmpty()) {
                ++outcome.slotsAsked;
                ++outcome.slotsUnread;
            }
            continue;
        }
        busy.setText(QStringLiteral("Reading switch status %1 of %2...").arg(r).arg(count));
        const SlotReading reading = demo ? readDemoSlot(core, r, type) : readChassisSlot(core, r, type);
        slot.result = reading.result;
        slot.reason = reading.reason;
        if (reading.stateUsable)
            slot.state = reading.stateNumber;
        bool whole = false;
        if (const qint64 count = reading.counter.toLongLong(&whole); whole)
            slot.count = count;
        // A slot without a type is asked as well, but one that gives no status is no fault.
        const bool counts = slot.stateRead() || !type.isEmpty();
        if (counts) {
            ++outcome.slotsAsked;
            if (!slot.stateRead())
                ++outcome.slotsUnread;
        }
        if (reading.endsRefresh) {
            outcome.end = reading.result == SlotRefresh::Result::NotAsked ? StatusRefreshOutcome::End::Cancelled
                                                                          : StatusRefreshOutcome::End::EndedByRule;
            endSlot = r;
            outcome.bySlot.append(slot);
            core.activity.reportRefreshProgress(r, count);
            continue;
        }
        if (reading.chassisSilent) {
            outcome.end = StatusRefreshOutcome::End::GaveUp;
            endSlot = r;
        }
        if (reading.result != SlotRefresh::Result::NotAnswered) {
            StatusRecord& record = table[r - 1];
            record.slot = slotText(demo, r);
            record.state = reading.stateUsable ? reading.state : QString();
            record.counter = reading.counter;
            // Slots beyond the 24 a chassis holds have no switch record to keep a state in; a slot
            // that gave no state keeps the one known before.
            if (reading.stateUsable && r <= ChassisModel::MaxSlot)
                chassis.Switches(r).CurrentState = reading.stateNumber;
            slot.row = gridRow(chassis, model, r, record);
            core.statusGrid.setRow(r - 1, slot.row);
        }
        outcome.bySlot.append(slot);
        core.activity.reportRefreshProgress(r, count);
    }
    core.statusGrid.StatusTable = table;

    if (outcome.end == StatusRefreshOutcome::End::Complete) {
        QVector<QStringList> rows;
        rows.reserve(count);
        for (int r = 1; r <= count; ++r)
            rows.append(gridRow(chassis, model, r, table.at(r - 1)));
        core.statusGrid.redraw(std::move(rows));
        return outcome;
    }
    // The grid is not redrawn: what this refresh did not read stays as it was, marked.
    for (const SlotRefresh& slot : std::as_const(outcome.bySlot)) {
        if (!slot.row.isEmpty())
            continue;
        StatusRecord placeholder;
        placeholder.slot = slotText(demo, slot.slot);
        placeholder.counter.clear();
        core.statusGrid.markNotCurrent(slot.slot - 1, gridRow(chassis, model, slot.slot, placeholder));
    }
    return outcome;
}

// Where the refresh's queries went, for the operator: the link and, on the network, the port.
QString refreshLinkText(AppCore& core)
{
    if (!isSet(core.conn.EthernetMode))
        return QStringLiteral("USB");
    const EthernetLink& eth = core.links.eth();
    switch (eth.PreferedProtocol) {
    case ProtocolSsh: return QStringLiteral("SSH port ") + QString::number(eth.DeviceSSHPort);
    case ProtocolTelnet: return QStringLiteral("Telnet port ") + eth.DeviceTelnetPort;
    default: return QStringLiteral("HTTP port ") + eth.DeviceHttpPort;
    }
}

QString problemOf(const StatusRefreshOutcome& outcome, const QString& linkText)
{
    if (outcome.end == StatusRefreshOutcome::End::Cancelled)
        return QStringLiteral("Status refresh cancelled: the greyed rows were not read again.");
    if (outcome.slotsUnread == 0)
        return {};
    if (outcome.nothingRead())
        return QStringLiteral("The switch status could not be read over ") + linkText + QLatin1Char('.');
    return QStringLiteral("%1 of %2 slots gave no usable status over %3.")
        .arg(outcome.slotsUnread)
        .arg(outcome.slotsAsked)
        .arg(linkText);
}

}

StatusRefreshOutcome UpdateStatusGrid(AppCore& core)
{
    core.statusGrid.StatusTable = QVector<StatusRecord>(core.chassis.SwitchCount);
    if (!isSet(core.conn.IsConnected) && !isSet(core.conn.DemoMode))
        return {};
    ChassisActivity::Scope busy(core.activity, QStringLiteral("Reading switch status..."));
    ProtocolRestorer restorer(core.links);
    // A refresh inside another one (events run during its waits) belongs to the one under way.
    const bool outermost = !core.activity.refreshRunning();
    if (outermost)
        core.activity.setRefreshRunning(true);
    const StatusRefreshOutcome outcome = refreshRows(core, busy);
    if (outermost)
        core.activity.setRefreshRunning(false);
    core.activity.setRefreshProblem(isSet(core.conn.DemoMode) ? QString() : problemOf(outcome, refreshLinkText(core)));
    return outcome;
}

// Fills the grid with fixed demo values in the same four-row layout that StatusPoll draws. The
// poll returns early in demo mode, so it does not overwrite them.
void InitFanGrid(AppCore& core)
{
    if (!isSet(core.conn.DemoMode))
        return;
    FanGridModel::Layout layout;
    layout.rows = 4;
    layout.columns = 2;
    layout.columnAlignment = {CellAlignment::LeftBottom, CellAlignment::CenterCenter};
    layout.columnShares = {0.5, 0.5};
    layout.columnExtraTwips = {130, -230};
    const auto row = [](const char* label, const char* value, const QColor& color) {
        return QVector<FanGridCell>{{QString::fromLatin1(label), {}}, {QString::fromLatin1(value), color}};
    };
    core.fanGrid.show(layout,
                      {row("Temperature", "Normal", Palette::OkColor), row("Fan1 operation", "OK", Palette::OkColor),
                       row("Fan2 operation", "OK", Palette::OkColor),
                       row("Fans state", "OFF", Palette::ConnectedColor)});
}
