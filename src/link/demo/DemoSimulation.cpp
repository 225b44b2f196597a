#include "link/demo/DemoSimulation.h"

#include "base/NumericText.h"
#include "model/ChassisModel.h"

#include <QStringList>
#include <stdexcept>

int DemoSimulation::apply(const QString& command, ChassisModel& chassis)
{
    const QString upper = command.toUpper();
    if (upper.contains(QLatin1String("CLEARALL")))
        DemoStates.fill(1);

    const QStringList fields = upper.split(QLatin1Char(':'));
    if (fields.size() < 5)
        throw std::runtime_error("not a state-setting command");
    const qint16 slot = NumericText::toInt16(NumericText::leadingNumber(fields.at(2)));
    const qint16 state = NumericText::toInt16(NumericText::leadingNumber(fields.at(4)));
    if (slot < 1 || slot > ChassisModel::MaxSlot)
        throw std::runtime_error("slot out of range");

    DemoStates[static_cast<size_t>(slot - 1)] = state;
    chassis.Switches(slot).CurrentState = state;
    return slot;
}
