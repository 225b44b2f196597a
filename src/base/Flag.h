#pragma once

#include <QtGlobal>

// Flags of this system are 16-bit integers: -1 true, 0 false.
using Flag = qint16;
constexpr Flag True = -1;
constexpr Flag False = 0;
inline bool isSet(Flag f) { return f != 0; }
inline Flag toFlag(bool b) { return b ? True : False; }
