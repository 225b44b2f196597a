#pragma once

#include <QtGlobal>

// How a chassis of this family names itself: the answer to "ProductID?" (and,
// with a "?", the discovery query), and the model ID in its firmware record.
namespace ChassisFamily {
inline constexpr const char* ProductId = "KVX2-SERIES";
inline constexpr qint16 ModelId = 39;
}
