#pragma once

#include "engine/ConnectionOptions.h"

#include <QString>
#include <optional>

// kvx2's answer to its command line before Qt starts: the usage for --help, the
// version for --version, the reason and the usage for a line it cannot read.
// Returns the exit status when the program should end there, nothing when the
// line chooses a chassis (or none) and the windows should open; `read` then holds
// what the line chose. Either way the secrets on the line are hidden in argv, before
// QApplication takes its copy of the arguments (ConnectionOptions::hideSecrets).
std::optional<int> answerCommandLineBeforeQt(int argc, char** argv, ConnectionOptions::Result& read);

// The text --help prints.
QString kvx2Usage();
