#include "users/profile/ProfileSlotDefaults.h"

#include "base/NumericText.h"
#include "model/ChassisModel.h"
#include "model/SwitchTypes.h"

#include <algorithm>
#include <cmath>

namespace {

// Ports a module of `type` can be switched to: every state but a "Disconnected" 0.
int portCountOf(const SwitchType& type)
{
    if (!type.hasStates)
        return 0;
    const int lowestPort = type.stateZeroIsPort ? type.lowestState : std::max(type.lowestState, 1);
    return type.highestState - lowestPort + 1;
}

// The code whose port names apply: the slot's own when the type knows it, else the
// type's first code (a transfer switch of another code is named like code 5).
qint16 namingCode(const SwitchType& type, qint16 code)
{
    const QString text = QString::number(code);
    for (const SwitchTypeCode& entry : type.codes)
        if (!entry.text.empty() && text == tableText(entry.text))
            return code;
    return static_cast<qint16>(tableText(type.codes.front().text).toInt());
}

}

ProfileSlotDefaults profileSlotDefaults(const ChassisModel& chassis, int slot, int shownNumber,
                                        const QString& modelName)
{
    using namespace ProfileColumns;
    ProfileSlotDefaults row;
    row.texts[Number] = QString::number(shownNumber);
    row.texts[Label] = QStringLiteral("Switch ") + SlotAddressText(slot, modelName);
    row.texts[Active] = QStringLiteral("Yes");
    row.texts[InitialState] = QStringLiteral("-1");

    const SwitchType* type = SwitchTypes::byName(chassis.typeOf(slot));
    if (!type || !type->hasStates)
        return row;  // no state or port names, nothing shaded

    row.portCount = portCountOf(*type);
    row.shadesUnusedPorts = true;
    for (int state = type->lowestState; state <= type->highestState; ++state)
        row.initialStates.append(state);

    const bool zeroIsDisconnected = type->lowestState == 0 && !type->stateZeroIsPort;
    row.texts[StateZero] = zeroIsDisconnected ? QString::fromLatin1(DisconnectedText) : QStringLiteral(" ");
    const qint16 code = slot >= 1 && slot <= ChassisModel::SlotRows ? chassis.TypeCodes[size_t(slot - 1)] : 0;
    const qint16 naming = namingCode(*type, code);
    const int firstPortState = type->stateZeroIsPort ? type->lowestState : std::max(type->lowestState, 1);
    for (int port = 0; port < LastPort - FirstPort + 1; ++port) {
        const int column = FirstPort + port;
        QString& text = row.texts[size_t(column)];
        text = port < row.portCount ? StateLabelOf(type, naming, firstPortState + port).fallback : QStringLiteral(" ");
    }
    return row;
}

QString nextInitialState(const QList<int>& states, const QString& current)
{
    const std::optional<double> value = NumericText::wholeNumber(current);
    if (value == -1.0)
        return states.isEmpty() ? QStringLiteral("-1") : QString::number(states.front());
    // Only a whole number of the cycle moves on; any other value goes back to -1.
    if (value && std::floor(*value) == *value && std::abs(*value) <= 1000) {
        const qsizetype at = states.indexOf(static_cast<int>(*value));
        if (at >= 0 && at + 1 < states.size())
            return QString::number(states.at(at + 1));
    }
    return QStringLiteral("-1");
}

QString toggledActive(const QString& current)
{
    return current == QLatin1String("Yes") ? QStringLiteral("NO") : QStringLiteral("Yes");
}
