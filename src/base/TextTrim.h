#pragma once

#include <QString>

// Blanks (only blanks, not tabs or line ends) removed from both ends: what the
// operator typed around a command or password, without touching the rest.
QString TrimSpaces(const QString& text);

// The first line of `text` (up to CR, LF, vertical tab, form feed, NEL or a Unicode
// line or paragraph separator), without the characters that show nothing (control
// characters; a tab becomes a blank), trimmed: a name from outside shown on one line.
QString OnePrintableLine(const QString& text);
