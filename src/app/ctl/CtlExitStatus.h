#pragma once

#include <algorithm>

class ChassisService;

// kvx2ctl's exit status, the same for every action, so that a script can tell a chassis it
// could not reach from a command the chassis refused.
namespace CtlExit {

inline constexpr int Success = 0;
// A command failed, was refused or got no reply.
inline constexpr int CommandFailed = 1;
inline constexpr int BadUsage = 2;
// The chassis could not be reached, or was lost on the way.
inline constexpr int ChassisUnreachable = 3;
// A sequence, script or firmware file was refused.
inline constexpr int FileRefused = 4;

// The status of a run in which both happened: a lost chassis outweighs a failed command, and
// the run's status is its worst step's.
inline int worse(int a, int b)
{
    return std::max(a, b);
}

// The status of a connection that failed: a chassis that kept the session from starting
// (password or host key refused) refused a command of its own; one that never answered could
// not be reached.
int ofConnectFailure(const ChassisService& service);

}
