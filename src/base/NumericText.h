#pragma once

#include <QString>
#include <optional>

// Numbers read from chassis replies and files the way the chassis tools always did.
namespace NumericText {
// The value of the number that `text` starts with (blanks skipped); 0 when it starts with none.
double leadingNumber(const QString& text);
// The same number, or nullopt when `text` starts with none (where leadingNumber gives 0).
std::optional<double> leadingNumberIfAny(const QString& text);
// The value of `text` when it is one decimal number and nothing else (blanks around it allowed)
// and that number is finite; nullopt for anything else ("nan", "inf", "12abc", "", "1e999").
std::optional<double> wholeNumber(const QString& text);
// Rounds to a whole number, halves to the even neighbour; throws std::overflow_error outside 16 bits.
qint16 toInt16(double value);
// `value` rounded as toInt16 does when the result lies in [lowest, highest]; nullopt otherwise.
std::optional<qint16> roundedWithin(double value, qint16 lowest, qint16 highest);
// The value of `text` when it is one to `maxDigits` ASCII decimal digits and nothing else (no
// sign, no blanks, no letters, no other script's digits); nullopt for anything else, "" included.
std::optional<int> plainDigits(const QString& text, int maxDigits);
}
