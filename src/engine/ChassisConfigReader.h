#pragma once

#include <QString>

class AppCore;

// The slot codes of the demo chassis: SPDT, SP4T, MTS, SP6T, SP8T repeated.
inline constexpr const char* DemoConfiguration = "1;4;5;11;12;1;4;5;11;12;1;4;5;11;12;1;4;5;11;12;1;4;5;11";

// Reads the key names, checks the switch types file, decodes the chassis'
// slot configuration and whether it has fans. False means the application
// cannot go on (the operator has been told).
bool ReadChassisConfig(AppCore& core);

// As above; `answered` tells whether the chassis answered ":Config:App?" (always
// true in demo mode), so that a silent chassis is not taken for one that reports no
// slots. One that did not answer is not asked about its fans either.
bool ReadChassisConfig(AppCore& core, bool& answered);
