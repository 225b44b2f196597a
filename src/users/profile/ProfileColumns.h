#pragma once

#include <array>

// The thirteen columns of a profile's per-switch table, as the profile editor shows them.
namespace ProfileColumns {

enum Column : int {
    Number = 0,        // "Switch Number", not saved
    Label = 1,         // SwitchLabel
    Active = 2,        // SwitchActive
    InitialState = 3,  // InitialState
    StateZero = 4,     // name of state 0, not saved
    FirstPort = 5,     // Port1Label
    LastPort = 12,     // Port8Label
    Count = 13
};

inline constexpr std::array<const char*, Count> Headers{
    "Switch Number", "Switch Label", "Switch Active?", "Initial State **", "State 0", "Port 1", "Port 2",
    "Port 3",        "Port 4",       "Port 5",         "Port 6",           "Port 7",  "Port 8"};

inline constexpr std::array<int, Count> WidthTwips{800,  1800, 800,  800,  1500, 1500, 1500,
                                                   1500, 1500, 1500, 1500, 1500, 1500};
inline constexpr int HeaderHeightTwips = 500;

// Labels are typed into an editor of this many characters at most (the database holds 30).
inline constexpr int EditorMaxLength = 25;

// The light grey (14737632) of port columns that a slot's module does not have.
inline constexpr unsigned ShadeRgb = 0xE0E0E0;

constexpr bool isPort(int column)
{
    return column >= FirstPort && column <= LastPort;
}

}
