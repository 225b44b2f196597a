#pragma once

#include <QString>

// The single-byte code page in which commands, passwords and files reach the chassis
// (Latin-1). A character outside it would go out as "?", so that the chassis receives or
// stores another text than the one typed: such a text is refused instead, naming the character.
namespace CodePage {

// The first character of `text` the code page cannot hold, as it is shown (both halves of a
// character outside the basic plane); empty when every character fits.
QString firstForeignCharacter(const QString& text);

// Why `text` cannot be sent: "<subject> holds the character "€" (U+20AC), which the chassis
// cannot receive: only Latin-1 characters can be sent."; empty when it can. `subject` starts
// the sentence, e.g. "The password".
QString refusal(const QString& subject, const QString& text);

// `text` upper-cased one character at a time, as the USB link sends it: a character whose
// capital lies outside the code page (µ, ÿ) or is more than one character (ß) keeps its case.
QString toUpperWithin(const QString& text);

}
