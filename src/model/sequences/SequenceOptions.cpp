/*
 * Reduces three independent direction flags to one; the last set flag wins, so reverse with
 * biDirectional gives BiDirectional, and none gives Forward.
 */
#include "model/sequences/SequenceOptions.h"

RunDirection SequenceRunOptions::direction() const
{
    RunDirection direction = RunDirection::Forward;
    if (forward)
        direction = RunDirection::Forward;
    if (reverse)
        direction = RunDirection::Reverse;
    if (biDirectional)
        direction = RunDirection::BiDirectional;
    return direction;
}
