// UPerm.dat, the pointer to the permission database, as the log-in reads it (PointerFile::parse).
#include "users/PointerFile.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)PointerFile::parse(FuzzInput::bytes(data, size));
    return 0;
}
