#pragma once

#include <QString>

class OperatorPrompt;

// Opens local documents (the manual, block diagrams) with the program the desktop associates
// with their type.
namespace DesktopDocument {

// Hands the file at `path` to the desktop, whether or not it exists (a missing file is the
// viewer's to report). When the desktop cannot open documents of its type, or has no way to open
// documents at all, the operator is told where the file is, to open it by hand. False then.
bool open(const QString& path, OperatorPrompt& prompt);

}
