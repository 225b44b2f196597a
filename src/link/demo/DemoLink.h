#pragma once

#include "link/ChassisLink.h"
#include "link/demo/DemoSimulation.h"

class ChassisModel;

// The demo chassis behind ChassisLink: a state-setting command updates the simulation, the
// switch's state in `chassis` and the selected slot, and is answered with the fixed demo
// reply; any other command throws, as DemoSimulation::apply does. It has no status code to
// report, never opens and is never busy.
class DemoLink final : public ChassisLink {
public:
    DemoLink(DemoSimulation& simulation, ChassisModel& chassis, qint16& selectedSlot)
        : simulation_(simulation), chassis_(chassis), selectedSlot_(selectedSlot)
    {
    }

    LinkCapabilities capabilities() const override;
    LinkExchange send(const QString& command) override;
    bool isBusy() const override { return false; }

private:
    DemoSimulation& simulation_;
    ChassisModel& chassis_;
    qint16& selectedSlot_;
};
