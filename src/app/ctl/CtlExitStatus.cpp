/*
 * Asks the service why connecting failed: refused gives 1, otherwise 3.
 */
#include "CtlExitStatus.h"

#include "engine/service/ChassisService.h"

int CtlExit::ofConnectFailure(const ChassisService& service)
{
    return service.connectRefused() ? CommandFailed : ChassisUnreachable;
}
