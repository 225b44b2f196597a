#pragma once

#include "engine/CommandLists.h"
#include "model/ButtonConfigFile.h"

// What the operator sends by hand: the pick lists and recent lines of the
// manual command box, and the custom buttons of the current button file.
struct ManualCommands {
    CommandLists lists;
    CustomButtonSet buttons;
};
