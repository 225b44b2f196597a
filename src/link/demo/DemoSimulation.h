#pragma once

#include <QString>
#include <array>

class ChassisModel;

// The simulated switch states of demo mode.
class DemoSimulation {
public:
    static constexpr const char* Reply = " 1 - Success      (! Demo Mode )";

    std::array<qint16, 25> DemoStates{};

    // Applies one state-setting command (":TYPE:slot:WORD:state") to the
    // simulation; returns the slot it set. Throws std::runtime_error for any
    // command of another form or a slot outside 1..24.
    int apply(const QString& command, ChassisModel& chassis);
};
