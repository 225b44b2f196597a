// A button configuration file as the main window's start reads it (ReadButtonFileText, with the
// template version the application is built for), and the remembered file name (DecodePathText).
#include "model/ButtonConfigFile.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CustomButtonSet set;
    (void)ReadButtonFileText(FuzzInput::latin1(data, size), QStringLiteral("1.0.0"), set);
    (void)DecodePathText(FuzzInput::bytes(data, size));
    return 0;
}
