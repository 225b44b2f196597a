/*
 * Passes on only what was asked for: without a positive wait the service keeps its own.
 */
#include "CtlServiceSetup.h"

#include "CtlOptions.h"
#include "CtlTrace.h"
#include "engine/service/ChassisService.h"

void setUpService(ChassisService& service, const CtlOptions& options)
{
    if (options.replyWaitMs > 0)
        service.setReplyWaitMs(options.replyWaitMs);
    if (options.verbose)
        traceExchanges(service);
}
