#pragma once

#include <QString>

// A password kept in a file of its own instead of on a command line, where every
// process listing would show it. Such a file must be readable by its owner alone.
namespace SecretFile {

struct Read {
    QString secret;
    QString problem;  // why the file was refused; empty when `secret` holds its first line
};

// The first line of `path` without its line end. Refused: a file that is missing,
// not a regular file, or readable by its group or by others.
Read firstLine(const QString& path);

}
