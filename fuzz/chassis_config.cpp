// The slot codes of a ":Config:App?" reply as the start-up reads them
// (ChassisConfigText::decodeSlotCodes, after the reply's 4-character prefix).
#include "model/ChassisConfigText.h"

#include "FuzzInput.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ChassisModel chassis;
    try {
        ChassisConfigText::decodeSlotCodes(chassis, FuzzInput::latin1(data, size).mid(4));
    } catch (const std::exception&) {
        return 0;  // refused, as the start-up refuses it
    }
    if (chassis.SwitchCount < 0 || chassis.SwitchCount > ChassisModel::SlotRows)
        __builtin_trap();
    for (int slot = 1; slot <= ChassisModel::MaxSlot; ++slot)
        (void)chassis.typeOf(slot);
    return 0;
}
