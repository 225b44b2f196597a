#include "model/ChassisConfigText.h"

#include "base/NumericText.h"
#include "model/SwitchTypes.h"

#include <stdexcept>

namespace ChassisConfigText {

void decodeSlotCodes(ChassisModel& chassis, const QString& codesText)
{
    const QStringList fields = codesText.isEmpty() ? QStringList() : codesText.split(QLatin1Char(';'));
    if (fields.size() > ChassisModel::SlotRows)
        throw std::out_of_range("more slots than a chassis holds");
    chassis.SwitchCount = static_cast<qint16>(fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        chassis.TypeCodes[static_cast<size_t>(i)] = NumericText::toInt16(NumericText::leadingNumber(fields.at(i)));
        SlotRow& row = chassis.SlotTable[static_cast<size_t>(i)];
        row.slotNumber = QString::number(i + 1);
        // A code of no known type leaves the slot without one: keeping the type an
        // earlier configuration gave it would show, and address, a switch of
        // another chassis.
        row.typeName = TypeNameOfCode(fields.at(i));
    }
}

QStringList keyToolTips(const QString& keyConfigText)
{
    const QStringList lines = keyConfigText.split(QStringLiteral("\r\n"));
    QStringList tips;
    for (int k = 2; k <= 25 && k < lines.size(); ++k) {
        const QString& line = lines.at(k);
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        const QString name = comma >= 0 ? line.mid(comma + 1) : line;
        tips.append(QStringLiteral("SW") + QString::number(k - 1) + QStringLiteral(": ") + name);
    }
    return tips;
}

}
