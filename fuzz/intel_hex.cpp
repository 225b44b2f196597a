// A firmware file as the firmware update checks it before anything is sent (IntelHexFile::fromContent).
#include "model/firmware/IntelHexFile.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IntelHexFile file = IntelHexFile::fromContent(FuzzInput::bytes(data, size));
    if (file.isValid() == !file.problem().isEmpty())
        __builtin_trap();
    return 0;
}
