/*
 * Clears both rights in the log-in state, then walks the slots through MaxSlot, marking each
 * switch inactive with InitialState -1.
 */
#include "users/ProfileRightsReset.h"

#include "model/ChassisModel.h"
#include "users/LogInState.h"

void ResetProfileRights(LogInState& login, ChassisModel& chassis)
{
    login.ManualCommandsAllowed = False;
    login.AdditionalBoxAllowed = False;
    for (int slot = 1; slot <= ChassisModel::MaxSlot; ++slot) {
        RFSwitch& record = chassis.Switches(slot);
        record.SwitchActive = False;
        record.InitialState = -1;
    }
}
