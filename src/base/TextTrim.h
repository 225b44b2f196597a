#pragma once

#include <QString>

// Blanks (only blanks, not tabs or line ends) removed from both ends: what the
// operator typed around a command or password, without touching the rest.
QString TrimSpaces(const QString& text);
