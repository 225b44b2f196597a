#pragma once

#include "users/profile/ProfileColumns.h"

#include <QList>
#include <QString>
#include <array>

class ChassisModel;

// What a profile's table offers for one slot before anything is loaded: the default
// texts of its row and the rules that follow from the slot's module type.
struct ProfileSlotDefaults {
    std::array<QString, ProfileColumns::Count> texts;
    // Port columns the module has (from "Port 1" on): only these take a label.
    int portCount = 0;
    // A module with states shades the port columns it does not have.
    bool shadesUnusedPorts = false;
    // The initial states that follow -1 when "Initial State **" is clicked.
    QList<int> initialStates;
};

// The defaults of slot `slot` of `chassis` (type from SlotTable, code from TypeCodes). The row
// shows `shownNumber` in "Switch Number"; the label follows the slot's address on `modelName`.
ProfileSlotDefaults profileSlotDefaults(const ChassisModel& chassis, int slot, int shownNumber,
                                        const QString& modelName);

// The next value of "Initial State **" after `current` in the cycle -1, `states`..., -1.
// A value that is not in the cycle (another tool may store one) starts it again at -1.
QString nextInitialState(const QList<int>& states, const QString& current);

// "Switch Active?" after the "Admin" profile clicks it: "Yes" becomes "NO", anything else "Yes".
QString toggledActive(const QString& current);
