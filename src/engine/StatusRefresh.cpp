/*
 * Reads the state and counter of each slot and fills the status grid, either from a chassis over
 * the main channel or from the demo table. UpdateStatusGrid() holds an activity scope and the
 * link's protocol for the whole refresh, while refreshRows() reads slot by slot, shows each row
 * and counts the slots that failed. Those counts become the problem text for the operator. Slot
 * numbers count from 1, whereas the tables and grid rows count from 0, hence the many r - 1
 * indexes.
 */
#include "engine/StatusRefresh.h"

#include "engine/AppCore.h"
#include "engine/SlotStatusReply.h"
#include "model/Palette.h"
#include "model/SwitchTypes.h"

#include <QRandomGenerator>

namespace {

// Compared before any parsing: for a slot of no known type, 999 would otherwise pass as a valid
// 16-bit state.
const QString NoReply = QStringLiteral("999");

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

// One slot's reading; `usable` is false when the chassis gave no usable reply for it.
struct SlotReading {
    bool usable = false;
    QString state;
    qint16 stateNumber = 0;
    // Stays "-" when no counter is asked for, such as at state 0 of a type whose state 0 is not a
    // port.
    QString counter = QStringLiteral("-");
};

SlotReading readDemoSlot(AppCore& core, int slot, const QString& typeName)
{
    SlotReading reading;
    // Demo slots are always usable, even without a state, so they never count as unread.
    reading.usable = true;
    const qint16 state = demoStateOf(core, slot, typeName);
    if (state >= 0) {
        reading.state = QString::number(state);
        reading.stateNumber = state;
    }
    return reading;
}

SlotReading readChassisSlot(AppCore& core, int slot, const QString& typeName)
{
    SlotReading reading;
    // A slot of no known type is still asked, as a plain switch.
    const SwitchType* type = SwitchTypes::byName(typeName);
    const QString prefix = CommandPrefix(typeName, SlotAddressText(slot, core.display.modelName()));
    const QString stateReply = core.RunCommand(
        CommandEngine::MainChannel, prefix + (type ? tableText(type->stateQuery) : QStringLiteral(":STATE?")), false);
    if (stateReply == NoReply)
        return reading;
    const QString state = SlotStatusReply::stateText(stateReply);
    const std::optional<qint16> number = SlotStatusReply::stateNumber(type, state);
    if (!number)
        return reading;  // silent, refused, or a value this slot cannot have

    reading.state = state;
    reading.stateNumber = *number;
    const CounterReply counter = type ? type->counter : CounterReply::Whole;
    const bool stateZeroIsPort = type && type->stateZeroIsPort;
    // A counter belongs to a port. State 0 is therefore skipped unless the type counts it as one.
    if (counter != CounterReply::None && (stateZeroIsPort || *number != 0)) {
        // A counter reply of "999" makes the whole slot unusable, although its state was read,
        // because usable is set only after this block. A reply that is merely no whole count
        // leaves the slot usable with an empty counter.
        const QString counters = core.RunCommand(CommandEngine::MainChannel, prefix + tableText(CounterQuery), false);
        if (counters == NoReply)
            return reading;
        reading.counter = SlotStatusReply::countFor(counter, counters, *number);
    }
    reading.usable = true;
    return reading;
}

QStringList gridRow(const ChassisModel& chassis, const QString& model, int slot, const StatusRecord& record)
{
    return {record.slot,  chassis.SwitchDisplayLabel(slot, model), chassis.typeOf(slot),
            record.state, chassis.PortLabel(slot, record.state),   record.counter};
}

// Each row is shown as soon as its slot has been read, so that a slow chassis fills the
// grid row by row; rows not yet read show what the last refresh found.
StatusRefreshOutcome refreshRows(AppCore& core, ChassisActivity::Scope& busy)
{
    ChassisModel& chassis = core.chassis;
    const bool demo = isSet(core.conn.DemoMode);
    // Count and model are read once, so the table's size and the labels stay the same throughout
    // the refresh.
    const int count = chassis.SwitchCount;
    const QString model = core.display.modelName();
    QVector<StatusRecord> table(count);
    StatusRefreshOutcome outcome;

    core.activity.reportRefreshProgress(0, count);

    for (int r = 1; r <= count && r <= ChassisModel::SlotRows; ++r) {
        // Slots without a number are not asked; their record stays blank and their row is drawn
        // only by the final redraw.
        if (chassis.SlotTable[static_cast<size_t>(r - 1)].slotNumber.isEmpty())
            continue;
        busy.setText(QStringLiteral("Reading switch status %1 of %2...").arg(r).arg(count));
        const QString type = chassis.typeOf(r);
        const SlotReading reading = demo ? readDemoSlot(core, r, type) : readChassisSlot(core, r, type);
        // A slot without a type is asked as well, but one that gives no status is no fault.
        const bool counts = reading.usable || !type.isEmpty();
        if (counts)
            ++outcome.slotsAsked;
        StatusRecord& record = table[r - 1];
        if (reading.usable) {
            // Demo rows show "3" where a chassis row shows "03".
            record.slot = demo ? QString::number(r) : QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
            record.state = reading.state;
            record.counter = reading.counter;
            // Slots beyond the 24 a chassis holds have no switch record to keep a state in.
            if (r <= ChassisModel::MaxSlot)
                chassis.Switches(r).CurrentState = reading.stateNumber;
        } else if (counts) {
            ++outcome.slotsUnread;
        }
        // An unread slot still has its row set, with blank record fields, so an old state does not
        // remain on screen as if it were current.
        core.statusGrid.setRow(r - 1, gridRow(chassis, model, r, record));
        core.activity.reportRefreshProgress(r, count);
    }
    // Published once all slots are done. The redraw then covers every row, including those the
    // loop skipped.
    core.statusGrid.StatusTable = table;

    QVector<QStringList> rows;
    rows.reserve(count);
    for (int r = 1; r <= count; ++r)
        rows.append(gridRow(chassis, model, r, table.at(r - 1)));
    core.statusGrid.redraw(std::move(rows));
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

// An empty result means no problem and is passed on as such after a complete refresh. A partial
// failure reads, for example, "2 of 8 slots gave no usable status over USB."
QString problemOf(const StatusRefreshOutcome& outcome, const QString& linkText)
{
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
    // Blanked before the connection check, so a call without a chassis still leaves one empty
    // record per slot.
    core.statusGrid.StatusTable = QVector<StatusRecord>(core.chassis.SwitchCount);
    if (!isSet(core.conn.IsConnected) && !isSet(core.conn.DemoMode))
        return {};
    ChassisActivity::Scope busy(core.activity, QStringLiteral("Reading switch status..."));
    // Lives until this function returns, so refreshLinkText() below still sees HTTP and names the
    // port the queries really used. It is destroyed before the activity scope, which puts Telnet
    // back while the core still counts as busy.
    ProtocolRestorer restorer(core.links);
    const StatusRefreshOutcome outcome = refreshRows(core, busy);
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
