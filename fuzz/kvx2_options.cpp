// kvx2's command line (ConnectionOptions::parse, then the checks made before any chassis is
// asked): the arguments are the input split at NUL bytes.
#include "engine/ConnectionOptions.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ConnectionOptions::Result result = ConnectionOptions::parse(FuzzInput::arguments(data, size));
    if (result.error.isEmpty() && result.choice.kind == StartChoice::Kind::Ethernet) {
        (void)ConnectionOptions::checkChoice(result.choice);
        (void)ConnectionOptions::ethernetInput(result.choice);
    }
    return 0;
}
