#pragma once

#include <QString>
#include <optional>

// kvx2's answer to its command line before Qt starts: the usage for --help, the
// version for --version, the reason and the usage for a line it cannot read.
// Returns the exit status when the program should end there, nothing when the
// line chooses a chassis (or none) and the windows should open.
std::optional<int> answerCommandLineBeforeQt(int argc, char** argv);

// The text --help prints.
QString kvx2Usage();
