#pragma once

#include <QString>

class AppCore;

// The slot codes of the demo chassis: SPDT, SP4T, MTS, SP6T, SP8T repeated.
inline constexpr const char* DemoConfiguration = "1;4;5;11;12;1;4;5;11;12;1;4;5;11;12;1;4;5;11;12;1;4;5;11";

// Reads the key names, checks the switch types file, decodes the chassis'
// slot configuration and whether it has fans. False means the application
// cannot go on (the operator has been told).
bool ReadChassisConfig(AppCore& core);
