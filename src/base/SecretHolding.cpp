/*
 * Clears the process's dumpable flag; prctl returns 0 on success.
 */
#include "base/SecretHolding.h"

#include <sys/prctl.h>

namespace SecretHolding {

bool holdSecret()
{
    return prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
}

}
