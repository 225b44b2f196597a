#include "CtlDiscovery.h"

#include "ConsoleOutput.h"

int printDiscoveredChassis(AppCore&)
{
    ConsoleOutput::error(QStringLiteral("Network discovery is not available in this build"));
    return 1;
}
