// KeyConfig.txt as the start-up reads the key names (ChassisConfigText::keyToolTips).
#include "model/ChassisConfigText.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList tips = ChassisConfigText::keyToolTips(FuzzInput::latin1(data, size));
    if (tips.size() > ChassisModel::MaxSlot)
        __builtin_trap();
    return 0;
}
