#include "engine/StatusRefresh.h"

#include "base/NumericText.h"
#include "engine/AppCore.h"
#include "model/Palette.h"
#include "model/SwitchTypes.h"

#include <QRandomGenerator>
#include <stdexcept>

namespace {

const QString NoReply = QStringLiteral("999");

// Puts the main link back on the protocol it had, whatever way the refresh ends.
class ProtocolRestorer {
public:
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
    ProtocolRestorer(const ProtocolRestorer&) = delete;
    ProtocolRestorer& operator=(const ProtocolRestorer&) = delete;

private:
    EthernetLink* link_ = nullptr;
};

qint16 demoStateOf(AppCore& core, int slot, const QString& typeName)
{
    const SwitchType* type = SwitchTypes::byName(typeName);
    if (!type || !type->hasStates)
        return -1;
    qint16& demoState = core.engine.demo.DemoStates[static_cast<size_t>(slot - 1)];
    if (demoState == 0 && type->demoStartsOnAPort)
        demoState = static_cast<qint16>(QRandomGenerator::global()->bounded(1, type->highestState + 1));
    return demoState;
}

// The state in a reply: the text after its last ":" (the whole text when it has none).
QString stateText(const QString& reply)
{
    const qsizetype colon = reply.lastIndexOf(QLatin1Char(':'));
    return colon >= 0 ? reply.mid(colon + 1) : reply;
}

struct RawStatus {
    QString state;
    QString counter = QStringLiteral("-");
};

RawStatus queryChassis(AppCore& core, int slot, const QString& typeName)
{
    RawStatus raw;
    // A slot of no known type is still asked, as a plain switch.
    const SwitchType* type = SwitchTypes::byName(typeName);
    const QString prefix = CommandPrefix(typeName, SlotAddressText(slot, core.display.modelName()));
    raw.state = core.RunCommand(CommandEngine::MainChannel, prefix + (type ? tableText(type->stateQuery) : QStringLiteral(":STATE?")), false);
    const CounterReply counter = type ? type->counter : CounterReply::Whole;
    const bool stateZeroIsPort = type && type->stateZeroIsPort;
    if (counter == CounterReply::None || (!stateZeroIsPort && raw.state == QLatin1String("0")))
        return raw;

    const QString counters = core.RunCommand(CommandEngine::MainChannel, prefix + tableText(CounterQuery), false);
    if (counter == CounterReply::FieldOfState) {
        const QStringList fields = counters.split(QLatin1Char(';'));
        // The state may come after text ending in ":"; the counter of that state is wanted.
        const qsizetype field = static_cast<qsizetype>(NumericText::leadingNumber(stateText(raw.state))) - 1;
        if (field < 0 || field >= fields.size())
            throw std::out_of_range("counter reply has no field for this state");
        raw.counter = fields.at(field);
    } else {
        raw.counter = counters;
    }
    return raw;
}

void refreshRows(AppCore& core)
{
    ChassisModel& chassis = core.chassis;
    const bool demo = isSet(core.conn.DemoMode);
    const int count = chassis.SwitchCount;
    QVector<StatusRecord> table(count);

    for (int r = 1; r <= count && r <= ChassisModel::SlotRows; ++r) {
        if (chassis.SlotTable[static_cast<size_t>(r - 1)].slotNumber.isEmpty())
            continue;
        const QString type = chassis.typeOf(r);
        RawStatus raw;
        if (demo) {
            const qint16 state = demoStateOf(core, r, type);
            if (state >= 0)
                raw.state = QString::number(state);
        } else {
            raw = queryChassis(core, r, type);
        }
        if (raw.state == NoReply || raw.counter == NoReply)
            continue;
        StatusRecord& record = table[r - 1];
        record.slot = demo ? QString::number(r) : QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
        record.state = stateText(raw.state);
        chassis.Switches(r).CurrentState = NumericText::toInt16(NumericText::leadingNumber(record.state));
        record.counter = raw.counter;
    }
    core.statusGrid.StatusTable = table;

    QVector<QStringList> rows;
    rows.reserve(count);
    const QString model = core.display.modelName();
    for (int r = 1; r <= count; ++r) {
        const StatusRecord& record = table.at(r - 1);
        rows.append({record.slot, chassis.SwitchDisplayLabel(r, model), chassis.typeOf(r), record.state,
                     chassis.PortLabel(r, record.state), record.counter});
    }
    core.statusGrid.redraw(std::move(rows));
}

}

void UpdateStatusGrid(AppCore& core)
{
    core.statusGrid.StatusTable = QVector<StatusRecord>(core.chassis.SwitchCount);
    if (!isSet(core.conn.IsConnected) && !isSet(core.conn.DemoMode))
        return;
    ProtocolRestorer restorer(core.links);
    try {
        refreshRows(core);
    } catch (const std::exception&) {
        // The grid keeps its previous content.
    }
}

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
    core.fanGrid.show(layout, {row("Temperature", "Normal", Palette::OkColor),
                               row("Fan1 operation", "OK", Palette::OkColor),
                               row("Fan2 operation", "OK", Palette::OkColor),
                               row("Fans state", "OFF", Palette::ConnectedColor)});
}
