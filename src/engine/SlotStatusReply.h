#pragma once

#include "model/SwitchTypes.h"

#include <QString>
#include <optional>

// What a chassis' replies about one slot say. Every number is range-checked before it is
// converted: a reply that does not hold a value the slot can have is no usable reply.
namespace SlotStatusReply {

// The attenuation an attenuator can be set to, and so report, in dB.
inline constexpr qint16 HighestAttenuation = 200;

// The state in a state or attenuation reply: the text after its last ":" (the whole text when it has none).
QString stateText(const QString& reply);

// The state `stateText` reports for a slot of `type` (nullptr: a slot of no known type):
// one number, rounded to a whole one, from 0 to the type's highest state (an attenuator:
// 0 to HighestAttenuation dB; a slot of no known type: any 16-bit state from 0). Nullopt
// for any other text.
std::optional<qint16> stateNumber(const SwitchType* type, const QString& stateText);

// The count shown for `state` from a counter reply: the field of that state (counting from 1)
// for the switches that count per port, the whole reply otherwise, blanks trimmed. Empty when
// that text is not a whole count.
QString countFor(CounterReply kind, const QString& reply, qint16 state);

}
