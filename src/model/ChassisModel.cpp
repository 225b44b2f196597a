#include "model/ChassisModel.h"

#include "model/SwitchTypes.h"

#include <QStringList>
#include <stdexcept>

RFSwitch& ChassisModel::Switches(int slot)
{
    if (slot < 1 || slot > MaxSlot)
        throw std::out_of_range("switch slot out of range");
    // Records are indexed by the slot number itself, so element 0 stays empty, unlike SlotTable,
    // where slot 1 is element 0.
    auto& record = switches_[static_cast<size_t>(slot)];
    if (!record)
        record.emplace();
    return *record;
}

const RFSwitch& ChassisModel::recordOrFresh(int slot) const
{
    static const RFSwitch fresh;
    return hasSwitch(slot) ? *switches_[static_cast<size_t>(slot)] : fresh;
}

bool ChassisModel::hasSwitch(int slot) const
{
    return slot >= 1 && slot <= MaxSlot && switches_[static_cast<size_t>(slot)].has_value();
}

void ChassisModel::forgetChassis()
{
    SlotTable = {};
    TypeCodes = {};
    SwitchCount = 0;
    NoFans = False;
    for (auto& record : switches_)
        record.reset();
}

QString ChassisModel::typeOf(int slot) const
{
    if (slot < 1 || slot > SlotRows)
        return {};
    return SlotTable[static_cast<size_t>(slot - 1)].typeName;
}

QString ChassisModel::SwitchDisplayLabel(int slot, const QString& modelName) const
{
    const QString plain = QStringLiteral("Switch ") + QString::number(slot);
    QString label;
    const QString& profileName = recordOrFresh(slot).Name;
    if (!profileName.isEmpty())
        label = profileName;
    else if (modelName != QLatin1String(TwoGroupModel))
        label = plain;
    else if (slot <= 7)
        label = QStringLiteral("Switch A") + QString::number(slot);
    else
        label = QStringLiteral("Switch B") + QString::number(slot - 7);

    // Slot 3 without a name starts as "Switch 3" and becomes "SP4T : 3" once its type is known; on
    // the two-group model it is "Switch A3", which differs from the plain text and so is kept.
    if (label != plain)
        return label;
    const SwitchType* type = SwitchTypes::byName(typeOf(slot));
    return type ? TypeLabel(*type, slot) : label;
}

QString ChassisModel::PortLabel(int slot, const QString& state) const
{
    const qint16 code = (slot >= 1 && slot <= SlotRows) ? TypeCodes[static_cast<size_t>(slot - 1)] : 0;
    const RFSwitch& sw = recordOrFresh(slot);
    // Only the exact texts "0" ... "8" are states; "01" or " 1" label nothing.
    static const QStringList states = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                       QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                       QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
    const qsizetype number = states.indexOf(state);
    if (number < 0)
        return {};
    // State "3" on an SP4T gives port 2: PortName[2] if filled, otherwise "Port 3".
    const StateLabelRule rule = StateLabelOf(SwitchTypes::byName(typeOf(slot)), code, static_cast<int>(number));
    if (rule.port >= 0 && !sw.PortName[static_cast<size_t>(rule.port)].isEmpty())
        return sw.PortName[static_cast<size_t>(rule.port)];
    return rule.fallback;
}

QString SlotAddressText(int slot, const QString& modelName)
{
    if (modelName != QLatin1String(TwoGroupModel))
        return QString::number(slot);
    return slot <= 7 ? QStringLiteral("A") + QString::number(slot) : QStringLiteral("B") + QString::number(slot - 7);
}
