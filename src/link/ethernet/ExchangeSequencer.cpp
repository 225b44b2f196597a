#include "link/ethernet/ExchangeSequencer.h"

#include "link/ethernet/LinkWait.h"
#include "link/ethernet/WireStep.h"

void ExchangeSequencer::run(WireStep& step)
{
    // A step below us on the stack cannot resume until we return: finish it here.
    while (active_) {
        WireStep* running = active_;
        if (running->advance()) {
            if (active_ == running)
                active_ = nullptr;
            break;
        }
        LinkWait::slice();
    }
    active_ = &step;
    step.begin();
    while (!step.advance())
        LinkWait::slice();
    if (active_ == &step)
        active_ = nullptr;
}
