#include "model/sequences/CycleCheck.h"

#include "base/NumericText.h"
#include "model/ChassisModel.h"
#include "model/SwitchTypes.h"

#include <cmath>

namespace {

// The states a cycle check steps a module through: its ports from 1 up, then 0 where 0 is
// "Disconnected" (on the amplifier 0 is "off", a port of its own, and is not visited).
QList<int> CheckedStates(const SwitchType& type)
{
    QList<int> states;
    if (!type.hasStates)
        return states;
    for (int state = std::max(type.lowestState, 1); state <= type.highestState; ++state)
        states.append(state);
    if (type.lowestState == 0 && !type.stateZeroIsPort)
        states.append(0);
    return states;
}

// The dwell box's value rounded to a whole number, halves away from zero.
QString WholeDwellText(const QString& dwellText)
{
    return QString::number(std::round(NumericText::leadingNumber(dwellText)), 'f', 0);
}

}

void BuildCycleCheck(SequenceTable& table, const ChassisModel& chassis, const QString& dwellText)
{
    const QString dwell = WholeDwellText(dwellText);
    QList<SequenceTable::Cells> rows;
    for (int slot = 1; slot <= chassis.SwitchCount; ++slot) {
        const SwitchType* type = SwitchTypes::byName(chassis.typeOf(slot));
        if (!type)
            continue;
        const QString prefix = CommandPrefix(tableText(type->name), QString::number(slot)) + QStringLiteral(":State:");
        for (int state : CheckedStates(*type))
            rows.append(
                {QString::number(rows.size() + 1), prefix + QString::number(state), dwell, QStringLiteral("msec")});
    }
    rows.append({QString::number(rows.size() + 1), {}, {}, {}});
    table.setSteps(rows);
}
