#pragma once

#include <QString>
#include <optional>

// The one reading of a TCP port typed by the operator or given on a command line,
// shared by the start checks, the command-line options and the links that open it,
// so that a port the checks accept is a port the links can open.
namespace PortNumber {

// The port `text` names: a whole number 1..65535 in ASCII digits, with an optional
// "+" and blanks around it. Anything else (no digits, "0", "65536", "23abc", "1e3",
// "0x17", other scripts' digits) is no port.
std::optional<quint16> read(const QString& text);

}
