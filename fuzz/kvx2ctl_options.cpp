// kvx2ctl's command line: the arguments are the input split at NUL bytes.
#include "CtlOptions.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CtlOptions options;
    parseCtlOptions(FuzzInput::arguments(data, size), options);
    return 0;
}
