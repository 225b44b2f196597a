#include "model/ChassisModel.h"

#include <QStringList>
#include <stdexcept>

RFSwitch& ChassisModel::Switches(int slot)
{
    if (slot < 1 || slot > MaxSlot)
        throw std::out_of_range("switch slot out of range");
    auto& record = switches_[static_cast<size_t>(slot)];
    if (!record)
        record.emplace();
    return *record;
}

bool ChassisModel::hasSwitch(int slot) const
{
    return slot >= 1 && slot <= MaxSlot && switches_[static_cast<size_t>(slot)].has_value();
}

QString ChassisModel::typeOf(int slot) const
{
    if (slot < 1 || slot > SlotRows)
        return {};
    return SlotTable[static_cast<size_t>(slot - 1)].typeName;
}

QString ChassisModel::SwitchDisplayLabel(int slot, const QString& modelName)
{
    const QString plain = QStringLiteral("Switch ") + QString::number(slot);
    QString label;
    const QString& profileName = Switches(slot).Name;
    if (!profileName.isEmpty())
        label = profileName;
    else if (modelName != QLatin1String(TwoGroupModel))
        label = plain;
    else if (slot <= 7)
        label = QStringLiteral("Switch A") + QString::number(slot);
    else
        label = QStringLiteral("Switch B") + QString::number(slot - 7);

    if (label != plain)
        return label;
    const QString type = typeOf(slot);
    const QString number = QString::number(slot);
    if (type == QLatin1String("SP8T"))
        return QStringLiteral("SP8T :") + number;
    if (type == QLatin1String("PELLAN") || type == QLatin1String("SPDT") || type == QLatin1String("SP4T")
        || type == QLatin1String("SP6T") || type == QLatin1String("MTS") || type == QLatin1String("AMP"))
        return type + QStringLiteral(" : ") + number;
    return label;
}

QString ChassisModel::PortLabel(int slot, const QString& state)
{
    const QString type = typeOf(slot);
    const qint16 code = (slot >= 1 && slot <= SlotRows) ? TypeCodes[static_cast<size_t>(slot - 1)] : 0;
    const RFSwitch& sw = Switches(slot);
    const auto orDefault = [](const QString& name, const char* fallback) {
        return name.isEmpty() ? QString::fromLatin1(fallback) : name;
    };
    const bool amp = type == QLatin1String("AMP");
    const bool mts = type == QLatin1String("MTS");

    if (state == QLatin1String("0"))
        return amp ? orDefault(sw.PortName[0], "OFF") : QStringLiteral("Disconnected");
    if (state == QLatin1String("1")) {
        if (amp)
            return orDefault(sw.PortName[1], "ON");
        if (mts && code == 5)
            return orDefault(sw.PortName[0], "1<>3 / 2<>4");
        if (mts && code == 55)
            return orDefault(sw.PortName[0], "1<>2 / 3<>4");
        return orDefault(sw.PortName[0], "Port 1");
    }
    if (state == QLatin1String("2")) {
        if (mts && code == 5)
            return orDefault(sw.PortName[1], "1<>2 / 3<>4");
        if (mts && code == 55)
            return orDefault(sw.PortName[1], "1<>3 / 2<>4");
        return orDefault(sw.PortName[1], "Port 2");
    }
    static const QStringList higher = {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                       QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
    const qsizetype index = higher.indexOf(state);
    if (index >= 0) {
        const QString& name = sw.PortName[static_cast<size_t>(index + 2)];
        return name.isEmpty() ? QStringLiteral("Port ") + state : name;
    }
    return {};
}

QString SlotAddressText(int slot, const QString& modelName)
{
    if (modelName != QLatin1String(TwoGroupModel))
        return QString::number(slot);
    return slot <= 7 ? QStringLiteral("A") + QString::number(slot) : QStringLiteral("B") + QString::number(slot - 7);
}

QString TypeNameOfCode(const QString& codeText)
{
    static const struct { const char* code; const char* type; } codes[] = {
        {"1", "SPDT"}, {"4", "SP4T"}, {"44", "SP4T"}, {"5", "MTS"}, {"55", "MTS"}, {"8", "PELLAN"},
        {"11", "SP6T"}, {"13", "SP6T"}, {"12", "SP8T"}, {"20", "AMP"},
    };
    for (const auto& entry : codes) {
        if (codeText == QLatin1String(entry.code))
            return QString::fromLatin1(entry.type);
    }
    return {};
}
