#pragma once

#include "base/ApplicationRestart.h"

// Counts the requests to start the application again instead of starting it.
class RecordingRestart final : public ApplicationRestart {
public:
    int calls = 0;
    bool succeeds = true;
    bool startNewInstance() override
    {
        ++calls;
        return succeeds;
    }
};
