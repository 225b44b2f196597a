#pragma once

#include "engine/service/SessionView.h"

#include <QString>

struct LogInState;

// What the logged-in profile may change besides switching: the manual-command right also
// governs every window that writes the chassis' settings or what is sent on its behalf later.
// Without it the custom buttons and a recalled sequence still run as their files give them.
namespace ChassisRights {

enum class Change { CustomButtons, SequenceTable, EthernetSettings, PowerUpStates, Firmware };

// Whether the profile holds the right `change` needs (Admin and no profile control always do).
bool allows(const LogInState& login, Change change);

// What the operator is told when `change` is refused.
QString refusalText(const LogInState& login, Change change);

// True when the profile may make `change`; otherwise the operator is told why and the refusal
// is written to the log.
bool allowChange(AppCore& core, Change change);
inline bool allowChange(SessionView core, Change change)
{
    return allowChange(core.session(), change);
}

}
