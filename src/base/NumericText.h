#pragma once

#include <QString>

// Numbers read from chassis replies and files the way the chassis tools always did.
namespace NumericText {
// The value of the number that `text` starts with (blanks skipped); 0 when it starts with none.
double leadingNumber(const QString& text);
// Rounds to a whole number, halves to the even neighbour; throws std::overflow_error outside 16 bits.
qint16 toInt16(double value);
}
